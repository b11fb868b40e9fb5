/*
 * Checks that a dispatcher finds the method named inside a request, runs it on the element's
 * content and writes the answer back into the same text. The table covers a successful call, a
 * removed method and empty elements.
 */
#include "plugin/Dispatch.h"

#include <gtest/gtest.h>

namespace KvPluginLib {
namespace {

using Kestrix::cErrCodeKx;
using ov::WideView;

TEST(Dispatch, WrapsTheResultOfAKnownMethodAndLeavesTheStatusOtherwise)
{
    struct Echo {
        cErrCodeKx Twice(StringBase& text)
        {
            text = text + text;
            return cErrCodeKx::Mismatch;
        }
    } echo;
    ToDispatch dispatch;
    dispatch.RegisterMethod(u"Twice", &echo, &Echo::Twice);
    dispatch.RegisterMethod(u"Gone", &echo, &Echo::Twice);
    // Names are removed without regard to case, just as TWICE finds Twice below.
    EXPECT_TRUE(dispatch.Unregister(u"gone"));

    const struct {
        WideView request;
        WideView response;
        bool called;
    } cases[] = {
        {u"<method><TWICE> ab </TWICE></method>", u"<method><TWICEresponse>abab</TWICEresponse></method>", true},
        {u"<method><Gone>ab</Gone></method>", u"ab", false},
        {u"<method><Twice/></method>", u"<method><Twice/></method>", false},
        {u"<Method><Twice></Twice></Method>", u"<Method><Twice></Twice></Method>", false},
    };
    for (const auto& [request, response, called] : cases) {
        StringBase text = request;
        Kestrix::ToIntMsgKx status(cErrCodeKx::Failed, u"kept");
        EXPECT_EQ(dispatch.Dispatch(text, status), called);
        EXPECT_EQ(text.view(), response);
        EXPECT_EQ(status.GetCode(), called ? cErrCodeKx::Mismatch : cErrCodeKx::Failed);
        // The code is replaced by the method's result, but the message that was there before the
        // call stays.
        EXPECT_EQ(status.GetMessage().view(), u"kept");
    }
}

} // namespace
} // namespace KvPluginLib
