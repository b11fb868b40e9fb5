#pragma once

#include "plugin/hosttypes/EnumInterface.h"
#include "qkt/RefCounted.h"
#include "qkt/TextCompare.h"

#include <vector>

namespace Kestrix {

class ToStructureKx;

/// An enumeration of a store, which makes it and must outlive it.
class ToIEnumImpKx final : public ov::qkt::RefCounted<IEnumKx> {
public:
    /// Our own, so that `Query` can tell a store's enumeration from a host's.
    static constexpr InterfaceId kId{0x5D0E7A42, 0x91C3, 0x4B6F, {0xA2, 0x57, 0x3E, 0xC8, 0x14, 0x6B, 0xD9, 0x70}};

    ToIEnumImpKx(ToStructureKx& store, WideView name, IModelNamespaceKx* space);

    QueryResult QueryInterface(const InterfaceId& id, void** object) override;
    StringBase GetName() override { return name_; }
    StringBase GetItemSpelling(const StringBase& name) override;
    StringBase GetItemName(int32_t value) override;
    int32_t GetItemValue(const StringBase& name) override;
    int32_t GetItemCount() override { return static_cast<int32_t>(items_.size()); }
    StringBase GetItemNameAt(uint32_t position) override;
    int32_t GetItemValueAt(uint32_t position) override;
    int32_t* AddItem(const StringBase& name) override;
    int32_t* AddItemWithValue(const StringBase& name, int32_t value) override;
    int32_t* AddItemOptionalValue(const StringBase& name, const int32_t* value) override;
    IModelKx* GetModel() override;
    bool IsForeignSchema() override;
    IModelNamespaceKx* GetNamespace() override { return space_.get(); }
    bool HasItemName(const StringBase& name) override { return values_.contains(name); }
    bool HasItemValue(int32_t value) override { return FindItem(value) != nullptr; }

    WideView name() const { return name_; }
    /// The store's schema name at the time the enumeration was made.
    const StringBase& GetSchemaName() const { return schemaName_; }
    void SetNamespace(IModelNamespaceKx* space) { space_ = IntrusivePtr<IModelNamespaceKx>::Share(space); }

private:
    using Values = ov::qkt::NoCaseMap<int32_t>;
    struct Item {
        int32_t value;
        /// A key of `values_`.
        const StringBase* name;
    };

    ~ToIEnumImpKx() override;
    const Item* FindItem(int32_t value) const;
    const Item& ItemAt(uint32_t position) const;
    const Values::value_type& ItemNamed(WideView name) const;

    ToStructureKx& store_;
    StringBase name_;
    StringBase schemaName_;
    IntrusivePtr<IModelNamespaceKx> space_;
    Values values_;
    /// Sorted by value.
    std::vector<Item> items_;
};

} // namespace Kestrix
