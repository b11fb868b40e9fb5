#pragma once

#include "plugin/hosttypes/ErrCode.h"

#include <new>

namespace Kestrix {

/// The action's code, or `OutOfMemory` in place of `std::bad_alloc`.
template <class Action>
cErrCodeKx OrOutOfMemory(Action&& action)
{
    try {
        return action();
    } catch (const std::bad_alloc&) {
        return cErrCodeKx::OutOfMemory;
    }
}

} // namespace Kestrix
