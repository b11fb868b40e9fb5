#pragma once

#include "atfx/DataTypeNames.h"
#include "atfx/ReadContext.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// A subtype that declares a name it inherits, in another form, takes its place only where the document's values are
/// in the form it declares. Files that say so in their values read back as they were saved; in others, the values
/// keep the form that they were read in before.
namespace ATFX {

/// How a declaration holds its values.
struct ValueForm {
    /// `Id` for a relation.
    DataType type = DataType::Unknown;
    bool single = true;
    /// Those of an enumeration or of booleans, else null.
    IEnumKx* items = nullptr;
};

/// The form of the values that a declaration without a base gives, or none for one that cannot take the place of
/// another: one with a base, or of a type that is not read.
std::optional<ValueForm> ownForm(const ReadContext& context, const DOMElement* declaration);

/// The application elements of one document and, once a redeclaration asks for them, the instances of each. The
/// context and the document must outlive it.
class DeclaredElements {
public:
    DeclaredElements(const ReadContext& context, const DOMElement* instanceData);

    void add(IEntityKx& entity, const DOMElement* node);
    /// Whether the document's element of the entity declares the name itself.
    bool declares(const IEntityKx& entity, WideView name) const;
    /// Whether an element above the entity in the document declares the name, or derives from a base attribute or
    /// relation of that name.
    bool declaredAbove(IEntityKx& entity, WideView name) const;
    /// The number of elements of the document above the entity.
    int32_t depth(IEntityKx& entity) const;

    /// Whether each value that the document gives the attribute `name`, in an instance of the entity or of a subtype
    /// that inherits the name from it, reads whole in `form`. An empty element fits any form.
    bool valuesFit(IEntityKx& entity, WideView name, const ValueForm& form) const;
    /// Whether the subtype's own declaration of the name stands, so that it holds the values of its instances.
    bool keepsOwn(IEntityKx& subtype, WideView name) const;

private:
    const std::vector<const DOMElement*>& instancesOf(const IEntityKx& entity) const;
    /// The elements in the entity's instances, by the names that their tags spell.
    const ov::qkt::NoCaseMap<std::vector<const DOMElement*>>& valuesOf(const IEntityKx& entity) const;
    bool fits(const DOMElement* value, const ValueForm& form) const;
    /// Whether the time format reads each time of the text, and one alone where `single` asks for it.
    bool timesFit(const char16_t* text, bool single) const;

    const ReadContext& context_;
    const DOMElement* instanceData_;
    /// What each element declares itself. The store that the reader fills tells names apart without regard to case.
    std::unordered_map<const IEntityKx*, ov::qkt::NoCaseMap<const DOMElement*>> names_;
    /// The base attributes and relations that each element's declarations derive from.
    std::unordered_map<const IEntityKx*, std::unordered_set<StringBase, ov::qkt::NoCaseHash, ov::qkt::NoCaseEqual>>
        bases_;
    mutable std::optional<std::unordered_map<const IEntityKx*, std::vector<const DOMElement*>>> instances_;
    /// Of each entity that a redeclaration has asked about.
    mutable std::unordered_map<const IEntityKx*, ov::qkt::NoCaseMap<std::vector<const DOMElement*>>> values_;
};

} // namespace ATFX
