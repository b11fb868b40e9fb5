#include "qkt/Exception.h"

#include "qkt/SafeInteger.h"

#include <gmock/gmock.h>

#include <cerrno>

namespace ov::qkt {
namespace {

TEST(Exception, KnowsWhereItWasThrownAndKeepsTheStatusOfItsBase)
{
    const uint32_t line = __LINE__ + 2;
    try {
        Throw(exception::InvalidArgument2("x"));
    } catch (const exception::InvalidArgument& error) {
        EXPECT_STREQ(error.what(), "Invalid argument(s): x");
        EXPECT_EQ(error.GetStatusCode(), 0x8ABC700F);
        EXPECT_STREQ(error.file(), __FILE__);
        EXPECT_EQ(error.line(), line);
    }
    EXPECT_STREQ(exception::AccessDenied(u"/tmp/ü").what(), "Access denied: /tmp/\xFC");
}

TEST(Exception, MapsSystemErrorsToStatusCodes)
{
    const std::tuple<int, int32_t, uint32_t, uint32_t> cases[] = {
        {0, 0, 0, 0}, {ENOENT, 2, 7, 7}, {EACCES, 5, 0x80070005, 42}, {EEXIST, 80, -98, 42}, {ELOOP, 31, 42, 42}};
    for (const auto& [number, win32, winStatus, posixStatus] : cases) {
        errno = number;
        const osdep::WinError error;
        EXPECT_EQ(error.GetOSErrorCode(), win32);
        EXPECT_EQ(error.GetStatusCode(), winStatus);
        errno = number;
        EXPECT_EQ(osdep::PosixError().GetStatusCode(), posixStatus);
    }
    EXPECT_STREQ(osdep::WinError(99999).what(), "Unknown error");
    EXPECT_EQ(osdep::WinError(99999).GetOSErrorCode(), 99999);
}

TEST(SafeInteger, IsExactOrRefuses)
{
    EXPECT_EQ(SafeInteger(0x7FFFFFFF).DoubleInPlace().AddInPlace(1).value(), UINT32_MAX);
    EXPECT_THROW(SafeInteger::Double(0x80000000), exception::OutOfRange);
    EXPECT_THROW(SafeInteger::Add(UINT32_MAX, 1), exception::OutOfRange);
    EXPECT_THROW(NumericCast<uint32_t>(int64_t{-1}), exception::OutOfRange);
    uint64_t value = UINT64_MAX;
    EXPECT_FALSE(SafeInteger::TryAdd(value, 1) || SafeInteger::TryDouble(value));
    EXPECT_EQ(value, UINT64_MAX);
}

} // namespace
} // namespace ov::qkt
