#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"

/// What the implementations of the model interfaces share.
namespace Kestrix {

/// `QueryInterface` for an object whose one interface is `Interface`.
template <class Interface>
QueryResult AnswerQuery(Interface& self, const InterfaceId& id, void** object)
{
    if (!object)
        return QueryResult::NoInterface;
    *object = nullptr;
    if (id != Interface::kId && id != IUnknown::kId)
        return QueryResult::NoInterface;
    self.AddRef();
    *object = &self;
    return QueryResult::Ok;
}

/// Turns the answer of a `Find...` into that of a `Get...`.
template <class T>
T* OrThrow(T* found, cErrCodeKx code)
{
    if (!found)
        throw code;
    return found;
}

} // namespace Kestrix
