/*
 * Keeps the host's two buffer functions in a pair of file-wide pointers, which registration fills
 * and every later allocation or release goes through.
 */
#include "plugin/hosttypes/HostAllocator.h"

#include "platform/Module.h"

namespace Kestrix {
namespace {

KxNewFunction KxNewFn = nullptr;
KxDeleteFunction KxDeleteFn = nullptr;

template <class Function>
Function ResolveHostFunction(void* module, const char* name)
{
    return reinterpret_cast<Function>(ov::platform::FindSymbolIn(module, name));
}

} // namespace

cErrCodeKx registerHostAllocator(void* module)
{
    // Stored before the check below, so a registration that fails still replaces an earlier pair.
    SetHostAllocator(ResolveHostFunction<KxNewFunction>(module, "KxNew"),
                     ResolveHostFunction<KxDeleteFunction>(module, "KxDelete"));
    return KxNewFn && KxDeleteFn ? cErrCodeKx::Ok : cErrCodeKx::ResourceMissing;
}

void SetHostAllocator(KxNewFunction allocate, KxDeleteFunction free)
{
    KxNewFn = allocate;
    KxDeleteFn = free;
}

void* HostNew(DataTypeCode type, int32_t count)
{
    // Needs the release function too, since `HostDelete` does nothing without it and the buffer
    // would never be freed.
    return KxNewFn && KxDeleteFn ? KxNewFn(type, count) : nullptr;
}

void HostDelete(DataTypeCode type, void* buffer)
{
    if (KxDeleteFn)
        KxDeleteFn(type, buffer);
}

} // namespace Kestrix
