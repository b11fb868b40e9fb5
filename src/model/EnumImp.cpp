/*
 * Keeps the items of an enumeration twice: `values_` finds a value by name, ignoring case, and
 * `items_` is sorted by value and points to the names in that map. AddItemWithValue is the one
 * place that fills both, and it keeps names and values unique. Reads that find nothing throw
 * EnumerationError.
 */
#include "model/EnumImp.h"

#include "model/InterfaceSupport.h"
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix {

ToIEnumImpKx::ToIEnumImpKx(ToStructureKx& store, WideView name, IModelNamespaceKx* space)
    : store_(store), name_(name), schemaName_(store.GetSchemaName()),
      space_(IntrusivePtr<IModelNamespaceKx>::Share(space))
{}

ToIEnumImpKx::~ToIEnumImpKx() = default;

QueryResult ToIEnumImpKx::QueryInterface(const InterfaceId& id, void** object)
{
    return id == kId ? AnswerQuery(*this, id, object) : AnswerQuery<IEnumKx>(*this, id, object);
}

const ToIEnumImpKx::Item* ToIEnumImpKx::FindItem(int32_t value) const
{
    const auto found = std::ranges::lower_bound(items_, value, {}, &Item::value);
    // The search stops at the first item not below the value, so a hit must be confirmed: with 1
    // and 5 stored, looking for 3 lands on 5 and gives null.
    return found != items_.end() && found->value == value ? &*found : nullptr;
}

const ToIEnumImpKx::Item& ToIEnumImpKx::ItemAt(uint32_t position) const
{
    if (position >= items_.size())
        throw cErrCodeKx::EnumerationError;
    return items_[position];
}

const ToIEnumImpKx::Values::value_type& ToIEnumImpKx::ItemNamed(WideView name) const
{
    const auto found = values_.find(name);
    if (found == values_.end())
        throw cErrCodeKx::EnumerationError;
    return *found;
}

// Answers the name as it was added, whatever case the caller used.
StringBase ToIEnumImpKx::GetItemSpelling(const StringBase& name)
{
    return ItemNamed(name).first;
}

StringBase ToIEnumImpKx::GetItemName(int32_t value)
{
    return *OrThrow(FindItem(value), cErrCodeKx::EnumerationError)->name;
}

int32_t ToIEnumImpKx::GetItemValue(const StringBase& name)
{
    return ItemNamed(name).second;
}

StringBase ToIEnumImpKx::GetItemNameAt(uint32_t position)
{
    return *ItemAt(position).name;
}

int32_t ToIEnumImpKx::GetItemValueAt(uint32_t position)
{
    return ItemAt(position).value;
}

int32_t* ToIEnumImpKx::AddItem(const StringBase& name)
{
    // The last item has the highest value, so 2 and 7 are followed by 8, and the gap stays open.
    // Adding in 64 bits avoids a signed overflow after the highest int32_t.
    const int64_t next = items_.empty() ? 0 : int64_t{items_.back().value} + 1;
    return AddItemWithValue(name, static_cast<int32_t>(next));
}

int32_t* ToIEnumImpKx::AddItemWithValue(const StringBase& name, int32_t value)
{
    store_.CheckWritable();
    if (HasItemName(name))
        throw cErrCodeKx::EnumerationError;
    if (HasItemValue(value))
        throw cErrCodeKx::OutOfRange;

    // The map entry comes first because the item points to the key stored there, not to the
    // caller's string.
    auto& [storedName, storedValue] = *values_.emplace(name, value).first;
    items_.insert(std::ranges::lower_bound(items_, value, {}, &Item::value), Item{value, &storedName});
    return &storedValue;
}

int32_t* ToIEnumImpKx::AddItemOptionalValue(const StringBase& name, const int32_t* value)
{
    return value ? AddItemWithValue(name, *value) : AddItem(name);
}

IModelKx* ToIEnumImpKx::GetModel()
{
    return &store_;
}

bool ToIEnumImpKx::IsForeignSchema()
{
    // Turns true when the store's schema name changes after the enumeration was made.
    return schemaName_.view() != store_.GetSchemaName().view();
}

} // namespace Kestrix
