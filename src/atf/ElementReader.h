#pragma once

#include "atf/ElementMapping.h"
#include "atf/ItemLists.h"
#include "atf/ModelPasses.h"
#include "model/Structure.h"

#include <memory>
#include <unordered_set>

namespace Kestrix {
class IEnumKx;
class ToAttributeKx;
} // namespace Kestrix

namespace Kestrix::atf {

/// The upper bound of `CARDINALITY n, MANY`.
inline constexpr int32_t kMany = 0;

/// Builds the application model from the `APPLELEM` blocks. An illegal element throws `ParseStopped`.
class ElementReader {
public:
    ElementReader(ToStructureKx& model, ReadLog& log) : model_(model), log_(log), enumerations_(model) {}

    /// Puts in the base model of the file's version.
    void BeginModel(std::string_view version);
    void BeginElement(const StringBase& name, WideView baseName);
    void EndElement();
    /// Settles what had to wait for the last element.
    void EndModel();

    // The pieces of an attribute statement, in the order in which the parser finishes them.
    void SetType(std::string_view typeName);
    void SetTypeWithItems(std::string_view typeName, std::string items);
    void SetTarget(const StringBase& name);
    void SetBase(WideView name);
    void SetBaseAndItsType(WideView name);
    void SetName(const StringBase& name);
    void SetBounds(int64_t min, int64_t max);
    void TakeBoundsFromBase();
    void EndAttribute();

    // What the instances need to know of the declarations.
    /// An element that has the name of a base entity goes by another in the store.
    const StringBase& ElementName(const StringBase& written) const;
    const IdAttributes& idAttributes() const { return idAttributes_; }
    /// Those of the base model, which the file derives its elements from.
    const std::unordered_set<const ToEntityKx*>& baseEntities() const { return baseEntities_; }
    /// The items that the attribute was declared with, or null. The attribute itself takes any text.
    IEnumKx* ItemsOf(const ToAttributeKx* attribute) const;
    /// The element's declaration of that name was left out, so its values belong to no attribute.
    bool IsLeftOut(const ToEntityKx& element, WideView name) const;

private:
    struct Statement : AttributeDeclaration {
        bool isBoolean = false;
        bool namesBaseEntity = false;
        IEnumKx* items = nullptr;
    };

    const ToAttributeKx* BaseAttributeOf(const Statement& statement) const;
    const ToAttributeKx* DeclaredAbove(WideView baseName) const;
    bool CanHold(const Statement& statement);
    void CheckBaseRelations();
    /// Logs a relation below the element that declares it right below the base model where it leads elsewhere than
    /// below the target declared there.
    void CheckInheritedTarget(ToAttributeKx& relation, ToEntityKx& target, const ToEntityKx& baseElement);
    /// What the built-in base model of the file's version names as the target of that base relation: a file's own
    /// schema may give it another, which a reader of the saved document does not know.
    const ToEntityKx* BuiltInTarget(const ToEntityKx& baseElement, WideView relation);

    ToStructureKx& model_;
    ReadLog& log_;
    std::unordered_set<const ToEntityKx*> baseEntities_;
    ov::qkt::NoCaseMap<StringBase> renames_;
    /// By the name of a base that is yet to be declared, the elements that wait for it.
    ov::qkt::NoCaseMap<std::vector<ToEntityKx*>> deferred_;
    /// Their `REF_TO` names a base entity, and so means the element of that name if the file declares one.
    std::vector<ToAttributeKx*> baseReferences_;
    /// Each relation that a file derives from a base relation, with that one's target where the base is a relation.
    std::vector<std::pair<ToAttributeKx*, const ToEntityKx*>> baseRelations_;
    ListEnumerations enumerations_;
    std::unordered_map<const ToAttributeKx*, IEnumKx*> items_;
    /// Those that the file declares by a base attribute, also where it reads one as an attribute of its own.
    std::unordered_set<const ToAttributeKx*> declaredAsBase_;
    IdAttributes idAttributes_;
    std::unordered_map<const ToEntityKx*, std::unordered_set<StringBase, ov::qkt::NoCaseHash, ov::qkt::NoCaseEqual>>
        leftOut_;

    /// The version whose built-in base model the file's own schema stands in for; 0 when it has none.
    int32_t ownSchemaVersion_ = 0;
    std::unique_ptr<ToStructureKx> builtInBase_;

    ToEntityKx* element_ = nullptr;
    ToEntityKx* base_ = nullptr;
    Statement statement_;
};

} // namespace Kestrix::atf
