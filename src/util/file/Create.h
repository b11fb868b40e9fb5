#pragma once

#include "qkt/IntrusivePtr.h"
#include "util/file/Exception.h"

#include <new>

namespace ov::util::file {

/// Makes a reference-counted object. Lack of memory is reported as an `Exception` with the message.
template <class T, class... Arguments>
IntrusivePtr<T> createOrThrow(const char16_t* message, Arguments&&... arguments)
try {
    return IntrusivePtr<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
} catch (const std::bad_alloc&) {
    throw Exception(ErrorCode::OutOfMemory, message);
}

} // namespace ov::util::file
