#pragma once

#include "qkt/IntrusivePtr.h"
#include "qkt/StringBase.h"

#include <array>
#include <cstdint>

namespace Kestrix {

using ov::qkt::IntrusivePtr;
using ov::qkt::NarrowStringBase;
using ov::qkt::StringBase;
using ov::qkt::WideView;

/// The 16 bytes that name an interface.
struct InterfaceId {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    std::array<uint8_t, 8> data4;

    bool operator==(const InterfaceId&) const = default;
};

enum class QueryResult : uint32_t { Ok = 0, NoInterface = 0x80004002 };

/// The root of every interface that crosses the boundary. Reference counts are plain counters.
class IUnknown {
public:
    static constexpr InterfaceId kId{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    /// On success `*object` is the interface with a reference added; otherwise it is null.
    virtual QueryResult QueryInterface(const InterfaceId& id, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

/// The interface `I` of the object, or null when it has none.
template <class I>
IntrusivePtr<I> Query(IUnknown& object)
{
    void* found = nullptr;
    object.QueryInterface(I::kId, &found);
    return IntrusivePtr<I>::Adopt(static_cast<I*>(found));
}

} // namespace Kestrix
