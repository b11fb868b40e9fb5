#pragma once

// Readable failure messages, and small helpers that most tests need.

#include "platform/Utf8.h"
#include "plugin/hosttypes/DataType.h"
#include "plugin/hosttypes/Status.h"

#include <gmock/gmock.h>

namespace test {

/// For comparing texts exactly: `==` on our strings ignores case.
inline std::string Utf8(ov::WideView text)
{
    return ov::platform::ToUtf8(text);
}

/// The code that the action throws, bare or in a status; `Ok` when it throws none.
template <class Action>
Kestrix::cErrCodeKx ThrownCode(Action&& action)
{
    try {
        action();
    } catch (Kestrix::cErrCodeKx code) {
        return code;
    } catch (const Kestrix::ToIntMsgKx& status) {
        return status.GetCode();
    }
    return Kestrix::cErrCodeKx::Ok;
}

inline std::string AsamDate(const Kestrix::ToTimeKx& time)
{
    char text[Kestrix::ToTimeKx::kAsamDateLength + 1];
    time.FormatAsamDate(Kestrix::ToTimeKx::kAsamDateLength, text);
    return text;
}

} // namespace test

namespace ov::qkt {

inline void PrintTo(const StringBase& text, std::ostream* out)
{
    *out << '"' << test::Utf8(text) << '"';
}

} // namespace ov::qkt

namespace Kestrix {

inline void PrintTo(cErrCodeKx code, std::ostream* out)
{
    *out << "code " << static_cast<int32_t>(code);
}

inline void PrintTo(DataTypeCode type, std::ostream* out)
{
    *out << "type " << static_cast<uint32_t>(type);
}

inline void PrintTo(const ToTimeKx& time, std::ostream* out)
{
    *out << test::AsamDate(time);
}

inline void PrintTo(const ToIntMsgKx& status, std::ostream* out)
{
    *out << "code " << static_cast<int32_t>(status.GetCode()) << ": " << test::Utf8(status.GetMessage());
}

} // namespace Kestrix
