/*
 * Provokes errors through plugin calls and loads, then checks the text of the log named after the
 * data file. One test makes failing calls on an open file; the others load generated documents
 * whose unknown elements flood the log, and bound its size.
 */
#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

class PluginLogTest : public HostTest {};

TEST_F(PluginLogTest, EachOperationLeavesItsLinesInTheFile)
{
    const auto file = Open("parts.atfx");
    ValuesRequest request(nullptr, 1, 1);
    // The status is ignored, as only the log counts; it is read while `file` is still open, so the
    // line must be written by then.
    file->Try(&Plugin::GetValues, nullptr, &request);
    EXPECT_THAT(LogText(folder, "parts.atfx.log"), EndsWith("in ValuesGet\n"));

    uint32_t count = 0;
    file->Try(&Plugin::CountValues, nullptr, nullptr, &count);
    EXPECT_THAT(LogText(folder, "parts.atfx.log"), AllOf(HasSubstr("in ValuesGet\n"), EndsWith("in ValuesCount\n")));
}

/// A document of unknown elements, each of which the log names.
std::string UnknownElements(int count, std::string_view elements)
{
    std::string all;
    for (int n = 0; n < count; ++n)
        all += elements;
    // The closing `<r/>` ends a run of `<q/>`, and makes one `r` more than `q` when the two
    // alternate.
    return "<?xml version=\"1.0\"?>\n<atfx_file version=\"atfx_file: V1.1.0\" "
           "xmlns=\"http://www.asam.net/ODS/5.1/Schema\"><base_model_version>asam29"
           "</base_model_version><application_model/><instance_data>" +
           all + "<r/></instance_data></atfx_file>\n";
}

TEST_F(PluginLogTest, ARepeatedLineIsWrittenOnceWithItsCount)
{
    folder.Write("q.atfx", UnknownElements(1000, "<q/>"));
    Load("q.atfx");
    const std::string log = LogText(folder, "q.atfx.log");
    EXPECT_THAT(log, HasSubstr("\"q\" does not exist in model"));
    EXPECT_THAT(log, HasSubstr("\nThe line above repeats 999 more times.\n"));
    EXPECT_THAT(log, HasSubstr("\"r\" does not exist in model"));
    // A thousand separate lines would exceed this by their line breaks alone.
    EXPECT_LT(log.size(), 1000U);
}

TEST_F(PluginLogTest, ALineThatKeepsComingBackIsCountedAtTheEndOfTheLoad)
{
    folder.Write("qr.atfx", UnknownElements(1000, "<q/><r/>"));
    Load("qr.atfx");
    const std::string log = LogText(folder, "qr.atfx.log");
    // Ten of the 1000 `q` lines are written out, leaving 990; of 1001 `r` lines, 991 remain.
    EXPECT_THAT(log, HasSubstr("This line came 990 more times, left out above: ERROR: Entity \"q\" does not exist"));
    EXPECT_THAT(log, HasSubstr("This line came 991 more times, left out above: ERROR: Entity \"r\" does not exist"));
    EXPECT_LT(log.size(), 3000U);
}

} // namespace
} // namespace test
