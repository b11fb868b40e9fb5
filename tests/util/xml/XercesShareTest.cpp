/*
 * Checks that Xerces runs as long as at least one share is held, also next to a host that
 * initializes and terminates the library itself.
 */
#include "util/xml/XercesShare.h"

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>

namespace ov::util::xml {
namespace {

using xercesc::XMLPlatformUtils;

bool IsRunning()
{
    // Initialize sets this pointer and Terminate clears it again, so it tells whether the library
    // is up.
    return XMLPlatformUtils::fgTransService != nullptr;
}

TEST(XercesShare, TheLibraryRunsWhileAnyoneHoldsAShare)
{
    bool first = false;
    bool second = false;
    // A flag holds at most one share, so the repeated calls with first must neither acquire nor
    // release twice.
    EXPECT_TRUE(AcquireXerces(first) && AcquireXerces(first) && AcquireXerces(second));
    ReleaseXerces(first);
    ReleaseXerces(first);
    EXPECT_TRUE(IsRunning());
    ReleaseXerces(second);
    EXPECT_FALSE(IsRunning());
}

TEST(XercesShare, AHostThatUsesTheLibraryTooMayLeaveFirstOrLast)
{
    XMLPlatformUtils::Initialize();
    EXPECT_TRUE(XercesShare().Acquire());
    EXPECT_TRUE(IsRunning());
    {
        XercesShare share;
        EXPECT_TRUE(share.Acquire());
        XMLPlatformUtils::Terminate();
        EXPECT_TRUE(IsRunning());
    }
    EXPECT_FALSE(IsRunning());
}

TEST(XercesShareDeathTest, AStaticShareIsGivenBackAtExit)
{
    const auto run = [] {
        // Exit handlers and static destructors run in reverse order. Registered before the share
        // is constructed, this one runs after its destructor and sees the final state.
        std::atexit([] { std::_Exit(IsRunning() ? EXIT_FAILURE : EXIT_SUCCESS); });
        static XercesShare share;
        if (share.Acquire())
            std::exit(EXIT_FAILURE);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace
} // namespace ov::util::xml
