#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

class PluginLogTest : public HostTest {};

TEST_F(PluginLogTest, EachOperationLeavesItsLinesInTheFile)
{
    const auto file = Open("parts.atfx");
    ValuesRequest request(nullptr, 1, 1);
    file->Try(&Plugin::GetValues, nullptr, &request);
    EXPECT_THAT(LogText(folder, "parts.atfx.log"), EndsWith("in ValuesGet\n"));

    uint32_t count = 0;
    file->Try(&Plugin::CountValues, nullptr, nullptr, &count);
    EXPECT_THAT(LogText(folder, "parts.atfx.log"), AllOf(HasSubstr("in ValuesGet\n"), EndsWith("in ValuesCount\n")));
}

} // namespace
} // namespace test
