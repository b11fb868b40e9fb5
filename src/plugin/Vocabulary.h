#pragma once

#include "plugin/hosttypes/ErrCode.h"

namespace PLUGIN {

/// The driver speaks of little but the host's and the store's types.
using namespace Kestrix;

/// What the host must not leave out.
template <class T>
T& Require(T* pointer)
{
    if (!pointer)
        throw cErrCodeKx::MissingObject;
    return *pointer;
}

} // namespace PLUGIN
