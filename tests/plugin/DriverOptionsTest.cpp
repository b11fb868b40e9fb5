/*
 * Checks how option texts from the host become driver options. The helper After feeds one or more
 * texts into the same options object, which shows what a later text replaces, what it keeps and
 * what it resets. The tests cover the file format, the log, the switches, plain texts and the
 * adjustment of the model.
 */
#include "plugin/DriverOptions.h"

#include "plugin/OptionText.h"
#include "plugin/hosttypes/DataModelUri.h"
#include "qkt/TextTools.h"

#include <gtest/gtest.h>

namespace PLUGIN {
namespace {

template <class... Texts>
DriverOptions After(const Texts&... texts)
{
    DriverOptions options;
    (parseDriverParameters(options, WrapBareFileName(texts)), ...);
    return options;
}

TEST(DriverOptions, TheExtensionChoosesTheFormat)
{
    const std::pair<WideView, FileFormat> cases[] = {
        {u"C:\\x\\a.ATFX", FileFormat::Atfx},
        {u"run 10:20.xatf", FileFormat::Atfx},
        {u"a.atf", FileFormat::Atf},
        {u"a.atm", FileFormat::Atf},
        {u"a.stp", FileFormat::Step},
        {u"a.tsf", FileFormat::Step},
        {u"a.exp", FileFormat::Express},
        {u"a.atfx/b", FileFormat::Unknown},
        {u"<filename>a.dat</filename><ExpFile></ExpFile>", FileFormat::Step},
        {u"<filename>a.atf</filename><expfile>a.exp</expfile>", FileFormat::Atf},
    };
    for (const auto& [text, format] : cases)
        EXPECT_EQ(After(text).format, format) << ov::NarrowStringBase(text).c_str();
}

TEST(DriverOptions, TheLogFollowsTheDataFileUnlessItIsNamed)
{
    DriverOptions options = After(u"<filename readonly='YES'> a&amp;b.atf </filename>");
    EXPECT_EQ(options.dataFile.view(), u"a&b.atf");
    EXPECT_TRUE(options.readOnly);
    EXPECT_EQ(options.logFile.view(), u"a&b.atf.log");
    // The log name derived from the data file does not count as named, so there is no reader log.
    // A log named by the host gives my.log.readerlog.
    EXPECT_EQ(ReaderLogPath(options).view(), u"");

    options = After(u"<logfile>my.log</logfile><filename>a.atf</filename>");
    EXPECT_EQ(ReaderLogPath(options).view(), u"my.log.readerlog");

    // An empty logfile element clears the name and turns logging off, but the mask of the earlier
    // text stays.
    options = After(u"<logfile bitmask=3>my.log</logfile>", u"<logfile></logfile>");
    EXPECT_TRUE(options.logFile.empty());
    EXPECT_FALSE(options.loggingOn);
    EXPECT_EQ(options.logLevelMask, 3u);
}

TEST(DriverOptions, TheBitmaskIsANumberAsInC)
{
    const std::pair<WideView, uint32_t> cases[] = {
        {u"0x10", 16}, {u" +0X1fz", 31}, {u"0178", 15}, {u"12x", 12}, {u"all", 0}, {u"-1", ~0u}, {u"0xFFFFFFFF", ~0u},
    };
    for (const auto& [text, mask] : cases)
        EXPECT_EQ(After(StringBase(u"<logfile bitmask='") + text + u"'></logfile>").logLevelMask, mask);
}

TEST(DriverOptions, OnlyTheExactWordSetsASwitchAndAbsenceKeepsIt)
{
    const std::tuple<WideView, WideView, bool DriverOptions::*> switches[] = {
        {u"components", u"yes", &DriverOptions::components},
        {u"validate", u"yes", &DriverOptions::validate},
        {u"writebasemodelenumstomodel", u"yes", &DriverOptions::writeBaseModelEnumerations},
        {u"enumrepresentation", u"numeric", &DriverOptions::numericEnumerations},
        {u"readexternalcomponents", u"yes", &DriverOptions::readExternalComponents},
        {u"useparentidquery", u"yes", &DriverOptions::useParentIdQuery},
        {u"adjustdata", u"yes", &DriverOptions::adjustModel},
    };
    for (const auto& [name, word, field] : switches) {
        const StringBase on = MakeElement(name, word);
        EXPECT_TRUE(After(on, u"a.atfx").*field);
        // A word in the wrong case is not ignored: it turns off the switch that the first text had
        // set. A text without the element, as above, leaves it on.
        EXPECT_FALSE(After(on, MakeElement(name, ov::qkt::UpperCased(word))).*field);
    }
}

TEST(DriverOptions, TextsAreKeptButTheModelIsForgotten)
{
    const WideView first = u"<model></model><timeformat>t</timeformat><expfile>e</expfile><stpschema>s</stpschema>"
                           u"<basemodelversion>b</basemodelversion><validatexsdfolder>a&amp;lt;b</validatexsdfolder>";
    EXPECT_TRUE(After(first).modelGiven);
    const DriverOptions options = After(first, u"a.atfx");
    EXPECT_FALSE(options.modelGiven);
    EXPECT_EQ((options.timeFormat + options.expressFile + options.stepSchema + options.baseModelVersion).view(),
              u"tesb");
    // The folder is decoded twice: a&amp;lt;b becomes a&lt;b and then a<b.
    EXPECT_EQ(options.xsdFolder->view(), u"a<b");
    EXPECT_EQ(options.optionText.view(), u"<filename readonly=\"no\">a.atfx</filename>");
}

TEST(DriverOptions, TheHostsModelIsAdjustedUnlessTheHostSaysOtherwise)
{
    const StringBase model = MakeElement(u"model", ov::qkt::UpperCased(Kestrix::kHostQplDataModelUri));
    EXPECT_TRUE(After(model).adjustModel);
    EXPECT_FALSE(After(u"<model>other</model>").adjustModel);
    // Within one text the explicit no wins over the recognized model, although it comes first.
    EXPECT_FALSE(After(u"<adjustmodel>no</adjustmodel>" + model).adjustModel);
    // Only the exact lower-case no turns this off; No counts as a yes.
    EXPECT_TRUE(After(u"<adjustmodel>No</adjustmodel>").adjustModel);
    // A no from adjustdata holds against a later text with the host's model, and also against
    // adjustmodel in the same text.
    EXPECT_FALSE(After(u"<adjustdata>no</adjustdata>", model).adjustModel);
    EXPECT_FALSE(After(u"<adjustdata>no</adjustdata><adjustmodel>yes</adjustmodel>").adjustModel);
}

} // namespace
} // namespace PLUGIN
