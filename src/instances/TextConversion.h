#pragma once

#include "instances/ElementConversion.h"
#include "plugin/hosttypes/EnumInterface.h"
#include "util/conv/TimeFormat.h"

#include <optional>

namespace Kestrix {

/// How one value becomes a text and back, for the length of one call of the converter, whose state it refers to.
///
/// A conversion answers false for a value out of range or a text that is no number, and lets the enumeration's
/// failures pass as they are thrown. Either way its destination stays as it is.
class TextConversion {
public:
    /// `format` is that of the source type; the enumeration may be null.
    TextConversion(const UndefinedValues& undefined, WideView format, const ov::util::conv::ITimeFormat& timeFormat,
                   IEnumKx* enumeration);

    template <std::integral To>
    bool Convert(To& to, const StringBase& text) const
    {
        if (!SpecialReal(text) && !IsUndefined(text))
            return ReadNumber(to, text);
        to = undefined_.Of<To>();
        return true;
    }

    template <std::floating_point To>
    bool Convert(To& to, const StringBase& text) const
    {
        if (const std::optional<double> special = SpecialReal(text))
            return element::ConvertStored(to, *special, undefined_);
        if (!IsUndefined(text))
            return ReadNumber(to, text);
        to = undefined_.Of<To>();
        return true;
    }

    bool Convert(ToTimeKx& to, const StringBase& text) const;
    bool Convert(StringBase& to, const StringBase& text) const;

    template <class From>
    bool Convert(StringBase& to, const From& from) const
    {
        if (element::IsUndefined(from, undefined_))
            to = undefined_.Of<StringBase>();
        else if constexpr (std::same_as<From, ToTimeKx>)
            return WriteTime(to, from);
        else if constexpr (std::floating_point<From>)
            to = RealText(from);
        else
            to = IntegerText(static_cast<std::conditional_t<std::same_as<From, uint64_t>, uint64_t, int64_t>>(from));
        return true;
    }

private:
    /// How numbers are written.
    enum class Style { Picture, Plain, PrintReal, PrintInteger, PrintInteger32 };

    static Style StyleOf(WideView format);
    static std::optional<double> SpecialReal(const StringBase& text);
    bool IsUndefined(const StringBase& text) const;

    template <class To>
    bool ReadNumber(To& to, const StringBase& text) const;
    template <class Integer>
    StringBase IntegerText(Integer value) const;
    template <class Real>
    StringBase RealText(Real value) const;
    bool WriteTime(StringBase& to, const ToTimeKx& time) const;

    const UndefinedValues& undefined_;
    WideView format_;
    Style style_;
    const ov::util::conv::ITimeFormat& timeFormat_;
    IEnumKx* enumeration_;
};

} // namespace Kestrix
