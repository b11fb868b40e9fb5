/*
 * Decides whether two sequences hold equal values: count and type must match first, then
 * ElementEqual picks the rule for the element type. The public comparison functions use the same
 * rules for single values. A locked sequence takes part as an empty one of type Unknown.
 */
#include "plugin/hosttypes/PluginInstance.h"
#include "plugin/hosttypes/ValueSequenceBase.h"
#include "qkt/RealCompare.h"

#include <algorithm>
#include <cmath>

namespace Kestrix {
namespace {

template <class Real>
bool WithinEpsilonOfFirst(Real a, Real b)
{
    if (ov::qkt::fpClass(a) != ov::qkt::fpClass(b))
        return false;
    // Equality is tested first because the difference of two equal infinities is NaN. Two NaNs of
    // one class count as equal. The tolerance grows with a: 1.0 accepts 1 + 2^-52 but not 1 +
    // 2^-51.
    return a == b || std::isnan(a) || std::abs(a - b) <= std::abs(a) * std::numeric_limits<Real>::epsilon();
}

template <class T>
bool ElementEqual(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return WithinEpsilonOfFirst(a, b);
    else if constexpr (std::is_pointer_v<T>)
        return ValueSequenceBase::ReferenceEqual(a, b);
    else if constexpr (std::is_same_v<T, StringBase>)
        return a.view() == b.view();
    else
        return a == b;
}

} // namespace

bool ValueSequenceBase::FloatEqual(float a, float b)
{
    return WithinEpsilonOfFirst(a, b);
}

bool ValueSequenceBase::DoubleEqual(double a, double b)
{
    return WithinEpsilonOfFirst(a, b);
}

bool ValueSequenceBase::ReferenceEqual(const IPluginInstanceKx* a, const IPluginInstanceKx* b)
{
    if (!a || !b || a == b)
        return a == b;
    return a->GetId() == b->GetId() && a->GetEntityName().view() == b->GetEntityName().view();
}

bool operator==(const ValueSequenceBase& a, const ValueSequenceBase& b)
{
    if (&a == &b)
        return true;
    if (a.GetCount() != b.GetCount() || a.GetType() != b.GetType())
        return false;
    // Empty sequences of one type are equal even if that type has no element layout, which the
    // test below would refuse.
    if (a.GetCount() == 0)
        return true;
    return HasElementLayout(a.GetType()) &&
           VisitDataType<IPluginInstanceKx*>(a.GetType(), [&]<class T>(std::type_identity<T>) {
               return std::ranges::equal(a.Elements<T>(), b.Elements<T>(), ElementEqual<T>);
           });
}

} // namespace Kestrix
