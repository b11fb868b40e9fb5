#pragma once

#include "atf/ComponentValues.h"
#include "atf/ReferenceTable.h"
#include "atf/TokenValues.h"

#include <span>

namespace Kestrix {
class IEnumKx;
class ToChaHandleKx;
} // namespace Kestrix

namespace Kestrix::atf {

/// What a name on the left of an assignment means for one entity.
struct AssignedAttribute {
    /// In the store.
    StringBase name;
    int32_t index = 0;
    /// `Unknown` when the entity has no such attribute, or one that holds no values.
    DataTypeCode type = DataTypeCode::Unknown;
    bool isId = false;
    /// The `values` of a local column.
    bool isColumnValues = false;
    /// The attribute's own enumeration, which its texts must be items of.
    IEnumKx* enumeration = nullptr;
    /// The items it was declared with, which only give numbers their meaning.
    IEnumKx* declaredItems = nullptr;
};

/// Stores the values of one `name = values;` in an instance.
///
/// The values of a local column go into a value sequence, and typed values of an attribute that the entity lacks into
/// an instance attribute. The instance then refers to that carrier. A value that does not suit the type only takes up
/// its position. What cannot be read on throws `ParseStopped`.
class Assignment {
public:
    /// In a V1.3 file the values of a column need not begin with their type.
    enum class Dialect { V13, V14 };

    Assignment(ToInstKx& instance, const AssignedAttribute& attribute, Dialect dialect, ReferenceTable& references,
               ReadLog& log);

    void SetType(std::string_view typeName);
    void SetTarget(const ToEntityKx& target);

    void AddUndefined();
    void AddSpecial(SpecialReal special);
    void AddReal(double value);
    /// As `AddReal` for each, in one store where the type allows.
    void AddReals(std::span<const double> values);
    void AddBoolean(bool value);
    void AddCharacter(int32_t code);
    void AddInteger(int64_t value);
    /// A decimal literal that no 64-bit integer holds is the real it stands for; where the type is no real, it is
    /// logged and held to that range.
    void AddIntegerLiteral(std::string_view token);
    void AddString(const std::string& text);
    /// `path` is null when no such file exists. A component that is missing, short or unsupported is logged.
    void AddComponent(const StringBase& name, const StringBase* path, Component component);

    void End();
    void EndWithoutValues();

private:
    bool IsAbsent() const { return attribute_.type == DataTypeCode::Unknown; }
    bool HasCarrier() const { return cursor_.instance != &instance_; }
    bool AwaitsSequence() const { return attribute_.isColumnValues && !HasCarrier(); }
    bool TakesPlaceOfList() const;
    void OpenSequence();
    void OpenInstanceAttribute();
    void CarryIn(ToInstKx& carrier);
    std::string_view ReadComponent(const StringBase* path, const Component& component);

    /// `natural` is the type that suits the literal, for a column whose type was not named.
    void Advance(DataTypeCode natural);
    template <class T>
    void Store(const T& value);
    /// Stores values from `start` on, as `Store` would one by one.
    template <class T>
    void StoreRun(int32_t start, std::span<const T> values);
    void StoreInteger(int64_t value);
    /// After `Advance`: stores an integer literal as the type of the position takes it.
    void StoreIntegerLiteral(int64_t value);
    /// Logs an error of the value at the cursor.
    void LogValueError(std::string_view problem);
    /// Says, in the words of an ATFX load of a save, that the attribute holds the text that stands for no item.
    void LogUnnamedItem();
    void StoreReal(float single, double value);
    void TakeRealId(double value);
    /// Logs a time that no save could write again.
    void StoreTime(const std::string& text);
    /// An integer literal on a text attribute: an item's name where the attribute has items.
    void StoreNumberAsText(int64_t value);
    void StoreItemName(IEnumKx* items, int32_t value);
    void StoreText(const std::string& text);
    void StoreReferenceByName(const std::string& name);
    void DeferReference(int64_t id);

    ToInstKx& instance_;
    const AssignedAttribute& attribute_;
    Dialect dialect_;
    ReferenceTable& references_;
    ReadLog& log_;

    /// What the literals are read as. The store converts from there to the type of the channel.
    DataTypeCode type_;
    ValueCursor cursor_;
    ToChaHandleKx* channel_;
    const ToEntityKx* namedTarget_ = nullptr;
    std::vector<PendingReference> pending_;
};

} // namespace Kestrix::atf
