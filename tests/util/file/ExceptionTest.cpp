/*
 * Checks that throwFileError turns a file error into the host's status exception, with a
 * translated code and the message unchanged.
 */
#include "util/file/Exception.h"

#include "plugin/hosttypes/Status.h"

#include <gtest/gtest.h>

namespace ov::util::file {
namespace {

TEST(FileError, ReachesTheHostWithItsMessage)
{
    // Pairs of file code and expected host code; different file codes may share one, as -21 and 5
    // both give 65.
    const std::pair<int, int> cases[] = {{-1, 81},  {-6, 20},  {-4, 80},  {-18, 14},  {-11, 62}, {-17, 83},
                                         {-14, 68}, {-15, 69}, {-21, 65}, {-3000, 1}, {5, 65}};
    for (const auto& [fileCode, hostCode] : cases) {
        try {
            throwFileError(Exception(static_cast<ErrorCode>(fileCode), u"why"));
        } catch (const Kestrix::ToIntMsgKx& status) {
            EXPECT_EQ(static_cast<int>(status.GetCode()), hostCode);
            EXPECT_TRUE(status.GetMessage().view() == u"why");
        }
    }
}

} // namespace
} // namespace ov::util::file
