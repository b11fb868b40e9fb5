#pragma once

#include <bit>
#include <cstdint>
#include <limits>

/// The special reals that conversions and readers store. Binary files carry these NaN bit patterns.
namespace Kestrix {

constexpr float GetFloatNaN()
{
    return std::bit_cast<float>(uint32_t{0x7FE00000});
}

constexpr float GetFloatInfinity()
{
    return std::numeric_limits<float>::infinity();
}

constexpr float GetFloatNegInfinity()
{
    return -GetFloatInfinity();
}

constexpr double GetDoubleNaN()
{
    return std::bit_cast<double>(uint64_t{0x7FFC000000000000});
}

constexpr double GetDoubleInfinity()
{
    return std::numeric_limits<double>::infinity();
}

constexpr double GetDoubleNegInfinity()
{
    return -GetDoubleInfinity();
}

} // namespace Kestrix
