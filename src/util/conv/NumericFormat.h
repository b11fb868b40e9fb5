#pragma once

#include "qkt/IntrusivePtr.h"
#include "qkt/StringBase.h"

#include <cstdint>

namespace ov::util::conv {

/// Reads numbers from wide text without allocating. At most 60 characters count, text that is no number gives 0, and
/// an integer beyond its type gives the type's limit.
class INumericFormat {
public:
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;

    virtual char16_t setDecimal(char16_t character) = 0;
    virtual char16_t getDecimal() const = 0;
    virtual char16_t setThousands(char16_t character) = 0;
    /// 0 until one is set.
    virtual char16_t getThousands() const = 0;
    /// Both cases of the letter are accepted; the getter answers the upper one.
    virtual void setExponent(char16_t character) = 0;
    virtual char16_t getExponent() const = 0;

    // A whole text, written with the characters set above.
    virtual double toDouble(WideView text) const = 0;
    virtual int32_t toInt32(WideView text) const = 0;
    virtual int64_t toInt64(WideView text) const = 0;

    // The token that starts at `text` and ends at a NUL, blank, tab or line end; `end` is set behind it. The characters
    // set above play no part. `toDouble` knows "NaN", "INF" and "-INF". The unsigned forms wrap a negative number,
    // and `toUInt32` keeps the low bits of a larger one.
    virtual double toDouble(const char16_t* text, const char16_t*& end) const = 0;
    virtual int32_t toInt32(const char16_t* text, const char16_t*& end) const = 0;
    virtual int64_t toInt64(const char16_t* text, const char16_t*& end) const = 0;
    virtual uint32_t toUInt32(const char16_t* text, const char16_t*& end) const = 0;
    virtual uint64_t toUInt64(const char16_t* text, const char16_t*& end) const = 0;

protected:
    ~INumericFormat() = default;
};

IntrusivePtr<INumericFormat> createNumericFormat();

} // namespace ov::util::conv
