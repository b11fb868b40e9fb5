#pragma once

#include "plugin/hosttypes/Status.h"

#include <map>
#include <memory>

namespace KvPluginLib {

using ov::StringBase;

/// A named method: it replaces its argument text by its result, and answers a status code.
class ToCallFunctorAbstract {
public:
    virtual ~ToCallFunctorAbstract() = default;
    virtual Kestrix::cErrCodeKx call(StringBase& text) = 0;
};

template <class T>
class ToCallFunctorTemplate : public ToCallFunctorAbstract {
public:
    using Member = Kestrix::cErrCodeKx (T::*)(StringBase&);

    ToCallFunctorTemplate(T& object, Member member) : member_(member), object_(object) {}
    Kestrix::cErrCodeKx call(StringBase& text) override { return (object_.*member_)(text); }

private:
    Member member_;
    T& object_;
};

/// The methods that a host calls by name. Names ignore case.
class ToDispatch {
public:
    /// Replaces a method of the same name. Null changes nothing.
    void Register(const StringBase& name, std::unique_ptr<ToCallFunctorAbstract> method);
    /// The object must outlive the table.
    template <class T>
    void RegisterMethod(const StringBase& name, T* object, typename ToCallFunctorTemplate<T>::Member member)
    {
        if (object && member)
            Register(name, std::make_unique<ToCallFunctorTemplate<T>>(*object, member));
    }
    /// Answers whether there was such a method.
    bool Unregister(const StringBase& name);

    /// Sets the status code to the method's answer. False when there is no such method.
    bool Call(const StringBase& name, StringBase& text, Kestrix::ToIntMsgKx& status);

    /// Turns `<method><Name>argument</Name></method>` into `<method><Nameresponse>result</Nameresponse></method>`.
    /// False for any other text, which stays, and for an unknown name, which leaves the bare argument.
    bool Dispatch(StringBase& text, Kestrix::ToIntMsgKx& status);

private:
    std::map<StringBase, std::unique_ptr<ToCallFunctorAbstract>> methods_;
};

} // namespace KvPluginLib
