#include "qkt/NumberText.h"

#include <algorithm>

namespace ov::qkt {

NumberText NumberText::General(double value, int precision) noexcept
{
    return {std::in_place, value, std::chars_format::general, std::min(precision, kMaxPrecision)};
}

NumberText NumberText::Scientific(double value, int precision) noexcept
{
    return {std::in_place, value, std::chars_format::scientific, std::min(precision, kMaxPrecision)};
}

NumberText NumberText::Fixed(double value, int precision) noexcept
{
    return {std::in_place, value, std::chars_format::fixed, std::min(precision, kMaxPrecision)};
}

NumberText NumberText::Shortest(double value) noexcept
{
    return {std::in_place, value};
}

NumberText NumberText::Shortest(float value) noexcept
{
    return {std::in_place, value};
}

} // namespace ov::qkt
