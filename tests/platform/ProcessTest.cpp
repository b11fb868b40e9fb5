/*
 * Checks the conversion between UTC seconds and local time under a fixed zone rule, and the
 * loading of modules with the lookup of their functions.
 */
#include "platform/Clock.h"
#include "platform/Module.h"

#include <gmock/gmock.h>

namespace ov::platform {
namespace {

TEST(Clock, FollowsTheZoneAndItsDaylightSaving)
{
    // The rule is one hour ahead of UTC, two in summer, so noon UTC reads 14:00 with an offset of
    // 7200 seconds.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    constexpr int64_t kSummerNoonUtc = 1'688'558'400;
    const LocalTime summer{2023, 7, 5, 14, 0, 0};
    EXPECT_EQ(ToLocalTime(kSummerNoonUtc), summer);
    EXPECT_EQ(FromLocalTime(summer), kSummerNoonUtc);
    EXPECT_EQ(LocalTimeText(kSummerNoonUtc), "Wed Jul  5 14:00:00 2023");
    EXPECT_EQ(UtcOffsetAt(kSummerNoonUtc), 7200);
    // One second before the epoch is a valid time, although -1 is also how the C library reports
    // failure.
    EXPECT_EQ(FromLocalTime({1970, 1, 1, 0, 59, 59}), -1);
    EXPECT_EQ(ToLocalTime(INT64_MAX), std::nullopt);
    unsetenv("TZ");
}

TEST(Module, FindsExportedFunctions)
{
    const Module library(u"libm.so.6");
    EXPECT_EQ(library.Find<double(double)>("sqrt")(9), 3);
    EXPECT_EQ(Module::Executable().FindSymbol("NoSuchFunction"), nullptr);
    EXPECT_THAT([] { Module{u"/no/such.so"}; }, testing::ThrowsMessage<SystemError>(testing::HasSubstr("such.so")));
    EXPECT_TRUE(ExecutablePath().ends_with(u"/platform_test"));
}

} // namespace
} // namespace ov::platform
