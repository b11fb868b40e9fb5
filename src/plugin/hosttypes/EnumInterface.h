#pragma once

#include "plugin/hosttypes/Interface.h"

namespace Kestrix {

class IModelKx;
class IModelNamespaceKx;

/// Named 32-bit values. Item names ignore case; positions follow ascending value. An item that is absent, or whose
/// name is taken, throws `EnumerationError`; a value that is taken throws `OutOfRange`.
class IEnumKx : public IUnknown {
public:
    static constexpr InterfaceId kId{0xC16937CA, 0xB122, 0x4EBA, {0x93, 0x2A, 0xDE, 0x7E, 0x83, 0x7D, 0x77, 0x3D}};

    virtual StringBase GetName() = 0;
    virtual StringBase GetItemSpelling(const StringBase& name) = 0;
    virtual StringBase GetItemName(int32_t value) = 0;
    virtual int32_t GetItemValue(const StringBase& name) = 0;
    virtual int32_t GetItemCount() = 0;
    virtual StringBase GetItemNameAt(uint32_t position) = 0;
    virtual int32_t GetItemValueAt(uint32_t position) = 0;

    /// Each answers the stored value, which lives as long as the enumeration. Without a value, the item gets the
    /// largest one plus 1.
    virtual int32_t* AddItem(const StringBase& name) = 0;
    virtual int32_t* AddItemWithValue(const StringBase& name, int32_t value) = 0;
    virtual int32_t* AddItemOptionalValue(const StringBase& name, const int32_t* value) = 0;

    virtual IModelKx* GetModel() = 0;
    /// Whether it was made under another schema than the model's present one, as the base model's are.
    virtual bool IsForeignSchema() = 0;
    virtual IModelNamespaceKx* GetNamespace() = 0;
    virtual bool HasItemName(const StringBase& name) = 0;
    virtual bool HasItemValue(int32_t value) = 0;

protected:
    ~IEnumKx() = default;
};

} // namespace Kestrix
