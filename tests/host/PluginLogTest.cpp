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

TEST_F(PluginLogTest, ARepeatedLineIsWrittenOnceWithItsCount)
{
    std::string elements;
    for (int n = 0; n < 1000; ++n)
        elements += "<q/>";
    folder.Write("q.atfx", "<?xml version=\"1.0\"?>\n<atfx_file version=\"atfx_file: V1.1.0\" "
                           "xmlns=\"http://www.asam.net/ODS/5.1/Schema\"><base_model_version>asam29"
                           "</base_model_version><application_model/><instance_data>" +
                               elements + "<r/></instance_data></atfx_file>\n");
    Load("q.atfx");
    const std::string log = LogText(folder, "q.atfx.log");
    EXPECT_THAT(log, HasSubstr("\"q\" does not exist in model"));
    EXPECT_THAT(log, HasSubstr("\nThe line above repeats 999 more times.\n"));
    EXPECT_THAT(log, HasSubstr("\"r\" does not exist in model"));
    EXPECT_LT(log.size(), 1000U);
}

} // namespace
} // namespace test
