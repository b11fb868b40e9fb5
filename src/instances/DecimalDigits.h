#pragma once

#include "qkt/StringBase.h"

#include <string>

namespace Kestrix {

/// The magnitude of a finite real as its 17 significant decimal digits, with zeros before and behind them.
class DecimalDigits {
public:
    explicit DecimalDigits(double value);

    bool IsZero() const { return digits_.empty(); }
    /// How many digits stand before the point: 3 for 123, 0 for 0.5 and for 0, -1 for 0.05.
    int32_t point() const { return point_; }

    /// Keeps `count` digits, a half rounding up. A carry can move the point.
    void Round(int32_t count);
    /// Appends `count` digits; index 0 is the first significant one.
    void Append(ov::StringBase& text, int32_t first, int32_t count) const;

private:
    std::string digits_;
    int32_t point_ = 0;
};

} // namespace Kestrix
