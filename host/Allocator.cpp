/*
 * Hands out typed, zero-initialised buffers for the host and the plugin, counts the live ones, and
 * can make one chosen request fail.
 */
#include "host/Allocator.h"

#include "plugin/hosttypes/HostAllocator.h"

#include <new>

using Kestrix::DataTypeCode;

namespace {

int64_t liveBuffers = 0;
int64_t callsUntilFailure = 0;

} // namespace

void* KxNew(DataTypeCode type, int32_t count)
{
    // The counter stops at 0, so a failure comes once: set to 2, it passes one call, fails the
    // next and then stays idle. Calls refused for other reasons count too.
    const bool fails = callsUntilFailure > 0 && --callsUntilFailure == 0;
    if (fails || count < 1 || !HasElementLayout(type))
        return nullptr;
    void* buffer =
        VisitDataType(type, [&]<class T>(std::type_identity<T>) -> void* { return new (std::nothrow) T[count](); });
    liveBuffers += buffer != nullptr;
    return buffer;
}

void KxDelete(DataTypeCode type, void* buffer)
{
    if (!buffer)
        return;
    VisitDataType(type, [&]<class T>(std::type_identity<T>) { delete[] static_cast<T*>(buffer); });
    --liveBuffers;
}

namespace tavhost {

void InstallAllocator()
{
    Kestrix::SetHostAllocator(KxNew, KxDelete);
}

int64_t LiveBufferCount()
{
    return liveBuffers;
}

bool FailAllocation(int64_t nth)
{
    return std::exchange(callsUntilFailure, nth) > 0;
}

} // namespace tavhost
