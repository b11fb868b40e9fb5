#pragma once

#include "plugin/hosttypes/Interface.h"
#include "qkt/NumberText.h"

namespace Kestrix {

/// Stream-like insertion for a class with `Write(WideView)`. Narrow text is Windows-1252, a null text is empty, and
/// reals are written as by "%g".
template <class Sink>
class TextSink {
public:
    Sink& operator<<(WideView text) { return static_cast<Sink&>(*this).Write(text); }
    Sink& operator<<(const char16_t* text) { return *this << WideView(text ? text : u""); }
    Sink& operator<<(std::string_view text) { return *this << StringBase(text).view(); }
    Sink& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
    Sink& operator<<(char16_t character) { return *this << WideView(&character, 1); }
    Sink& operator<<(char character) { return *this << std::string_view(&character, 1); }
    Sink& operator<<(double value) { return *this << ov::qkt::NumberText::General(value).view(); }
    template <std::integral Integer>
    Sink& operator<<(Integer value)
    {
        return *this << ov::qkt::NumberText(value).view();
    }
};

} // namespace Kestrix
