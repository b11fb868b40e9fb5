#pragma once

#include "plugin/hosttypes/DataType.h"

/// Value buffers change hands at the boundary, so they all come from two functions that the host exports.
/// Registering must not run beside any other use.
namespace Kestrix {

/// Answers `count` constructed elements of the type, or null.
using KxNewFunction = void* (*)(DataTypeCode type, int32_t count);
/// Destroys and frees a buffer, given the type it was made with.
using KxDeleteFunction = void (*)(DataTypeCode type, void* buffer);

/// Takes `KxNew` and `KxDelete` from a `dlopen` handle; `ResourceMissing` unless it exports both.
cErrCodeKx registerHostAllocator(void* module);
/// For a host, which links a copy of these types of its own.
void SetHostAllocator(KxNewFunction allocate, KxDeleteFunction free);

/// Null when the host has no memory, and until both functions are known.
void* HostNew(DataTypeCode type, int32_t count);
void HostDelete(DataTypeCode type, void* buffer);

} // namespace Kestrix
