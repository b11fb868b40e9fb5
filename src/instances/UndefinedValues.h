#pragma once

#include "instances/RealConstants.h"
#include "plugin/hosttypes/DataType.h"

#include <tuple>

namespace Kestrix {

/// For each type, the value that stands for "no value" where values travel as plain arrays.
class UndefinedValues {
public:
    /// `T` is any stored element type but a reference: `undefined.Of<double>() = NaN`.
    template <class T>
    T& Of()
    {
        return std::get<T>(markers_);
    }
    template <class T>
    const T& Of() const
    {
        return std::get<T>(markers_);
    }

    /// The marker of references.
    uint64_t& Id() { return id_; }
    uint64_t Id() const { return id_; }

private:
    static constexpr int32_t kInteger = 1'234'567'890;

    std::tuple<uint8_t, int16_t, int32_t, int64_t, uint64_t, float, double, ToTimeKx, StringBase> markers_{
        0, -32767, kInteger, kInteger, kInteger, GetFloatNaN(), GetDoubleNaN(), ToTimeKx(0.0, 0.0), u";;;;;"};
    uint64_t id_ = 0;
};

} // namespace Kestrix
