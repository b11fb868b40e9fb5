#pragma once

#include "instances/UndefinedValues.h"
#include "util/conv/TimeFormat.h"

#include <array>

namespace Kestrix {

class IEnumKx;

/// Converts arrays of values between data types, and keeps each type's undefined value and text format.
class ToValueConverterKx {
public:
    ToValueConverterKx();

    UndefinedValues& undefined() { return undefined_; }
    const UndefinedValues& undefined() const { return undefined_; }

    /// A type without a format of its own answers that of references.
    const StringBase& GetTypeFormat(DataTypeCode type) const;
    cErrCodeKx SetTypeFormat(WideView format, DataTypeCode type);

    /// `NotSupported` for a pair of types that does not convert. Otherwise every element is tried: one that fails
    /// leaves its destination as it is, and the last failure is the answer. An enumeration's items convert by name.
    cErrCodeKx ConvertValues(void* destination, DataTypeCode destinationType, const void* source,
                             DataTypeCode sourceType, int32_t count, IEnumKx* enumeration = nullptr) const;

private:
    UndefinedValues undefined_;
    /// By type code.
    std::array<StringBase, static_cast<size_t>(DataTypeCode::ULongLong) + 1> formats_;
    IntrusivePtr<ov::util::conv::ITimeFormat> timeFormat_;
};

} // namespace Kestrix
