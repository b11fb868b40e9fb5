/*
 * Adds up how long each entity can become once expanded, from the recorded lengths of those it
 * refers to.
 */
#include "util/xml/EntityLengths.h"

#include "util/xml/Limits.h"

namespace ov::util::xml {

bool EntityLengths::Declare(WideView name, WideView value, bool parameterEntity)
{
    if (value.size() > kMaxEntityLength)
        return false;

    auto& declared = parameterEntity ? parameter_ : general_;
    const char16_t opener = parameterEntity ? u'%' : u'&';
    size_t length = value.size();
    for (size_t at = value.find(opener); at != WideView::npos; at = value.find(opener, at + 1)) {
        const WideView reference = value.substr(at + 1, value.find(u';', at) - at - 1);
        // Character references count with their written length.
        if (reference.starts_with(u'#'))
            continue;
        const auto inner = declared.find(reference);
        if (inner == declared.end())
            return false;
        // The reference's own characters stay counted: `x&a;y` with an `a` of 10 gives 15, not 12.
        length += inner->second;
    }
    declared.emplace(name, length);
    return length <= kMaxEntityLength;
}

} // namespace ov::util::xml
