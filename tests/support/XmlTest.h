#pragma once

#include "qkt/StringBase.h"
#include "support/TempFolder.h"
#include "util/xml/XercesShare.h"

#include <gmock/gmock.h>

namespace test {

/// A test with Xerces-C running and a folder of its own.
class XmlTest : public testing::Test {
protected:
    XmlTest() { EXPECT_TRUE(xerces_.Acquire()); }

    ov::StringBase Path(std::string_view name) const { return ov::WideView(folder.WidePath(name)); }
    ov::StringBase Write(std::string_view name, std::string_view content) const
    {
        return ov::WideView(folder.Write(name, content));
    }

    TempFolder folder;

private:
    ov::util::xml::XercesShare xerces_;
};

} // namespace test
