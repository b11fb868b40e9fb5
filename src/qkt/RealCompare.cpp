#include "qkt/RealCompare.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ov::qkt {
namespace {

template <class Real>
bool NearlyEqual(Real a, Real b, double nearZero)
{
    if (fpClass(a) != fpClass(b))
        return false;
    if (a == b || std::isnan(a))
        return true;
    const double larger = std::max(std::abs(a), std::abs(b));
    return larger <= nearZero || std::abs(a - b) <= larger * std::numeric_limits<Real>::epsilon();
}

} // namespace

bool IsNearlyEqualFloat(float a, float b)
{
    return NearlyEqual(a, b, kFloatNearZero);
}

bool IsNearlyEqualDouble(double a, double b)
{
    return NearlyEqual(a, b, kDoubleNearZero);
}

bool WithinTolerance(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

bool IsNearlyEqual(double a, double b, double tolerance)
{
    const double larger = std::max(std::abs(a), std::abs(b));
    return WithinTolerance(a, b, larger * std::numeric_limits<double>::epsilon() + tolerance);
}

bool IsClearlyBelowOne(double value)
{
    return value < 1.0 && !IsNearlyEqual(value, 1.0, 0.0);
}

} // namespace ov::qkt
