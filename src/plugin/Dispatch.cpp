/*
 * Keeps a table of named methods and runs the one that a request text names, with the text serving
 * as argument and result. Call sets the status only if it finds the method.
 */
#include "plugin/Dispatch.h"

#include "plugin/ElementScanner.h"
#include "plugin/OptionText.h"

namespace KvPluginLib {

void ToDispatch::Register(const StringBase& name, std::unique_ptr<ToCallFunctorAbstract> method)
{
    if (method)
        methods_[name] = std::move(method);
}

bool ToDispatch::Unregister(const StringBase& name)
{
    return methods_.erase(name) != 0;
}

bool ToDispatch::Call(const StringBase& name, StringBase& text, Kestrix::ToIntMsgKx& status)
{
    const auto method = methods_.find(name);
    if (method == methods_.end())
        return false;
    status.SetCode(method->second->call(text));
    return true;
}

bool ToDispatch::Dispatch(StringBase& text, Kestrix::ToIntMsgKx& status)
{
    using namespace PLUGIN;
    const std::optional<Element> request = ElementScanner(GetElementContent(text, u"method")).NextElement();
    if (!request)
        return false;
    // Name and argument are copied out before the text is overwritten, as the parsed request may
    // still point into it.
    const StringBase name = request->name;
    text = StringBase(request->content);
    if (!Call(name, text, status))
        return false;
    // The response repeats the name as the caller spelled it. A method that answers an error code
    // has its text wrapped as well; the failure shows in the status alone.
    text = MakeElement(u"method", MakeElement(name + u"response", text));
    return true;
}

} // namespace KvPluginLib
