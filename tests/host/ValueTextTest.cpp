#include "host/HostTest.h"

#include <filesystem>
#include <map>
#include <regex>

namespace test {
namespace {

using namespace testing;

/// An XML 1.1 document that holds `text` in every place a real number is read from: single and sequence attributes
/// of both widths, complex attributes, instance attributes and the columns of each real kind.
std::string RealsEverywhere(const std::string& text)
{
    std::string document = R"(<?xml version="1.1" encoding="UTF-8"?>
<atfx_file version="atfx_file: V1.1.0" xmlns="http://www.asam.net/ODS/5.1/Schema">
<base_model_version>asam29</base_model_version>
<application_model>
<application_element><name>Meas</name><basetype>AoMeasurement</basetype>
<application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
<application_attribute><name>Name</name><base_attribute>name</base_attribute></application_attribute>
<application_attribute><name>D</name><datatype>DT_DOUBLE</datatype></application_attribute>
<application_attribute><name>F</name><datatype>DT_FLOAT</datatype></application_attribute>
<application_attribute><name>DS</name><datatype>DS_DOUBLE</datatype></application_attribute>
<application_attribute><name>FS</name><datatype>DS_FLOAT</datatype></application_attribute>
<application_attribute><name>C</name><datatype>DT_COMPLEX</datatype></application_attribute>
<application_attribute><name>DC</name><datatype>DT_DCOMPLEX</datatype></application_attribute>
</application_element>
<application_element><name>Column</name><basetype>AoLocalColumn</basetype>
<application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
<application_attribute><name>Name</name><base_attribute>name</base_attribute></application_attribute>
<application_attribute><name>Values</name><base_attribute>values</base_attribute></application_attribute>
</application_element>
</application_model>
<instance_data>
<Meas><Id>1</Id><D>@</D><F>@</F><DS>@</DS><FS>@</FS><C>@</C><DC>@</DC><instance_attributes>
<inst_attr_float64 name="p">@</inst_attr_float64><inst_attr_float32 name="q">@</inst_attr_float32>
</instance_attributes></Meas>
<Column><Id>1</Id><Name>a</Name><Values><A_FLOAT64>@</A_FLOAT64></Values></Column>
<Column><Id>2</Id><Name>b</Name><Values><A_FLOAT32>@</A_FLOAT32></Values></Column>
<Column><Id>3</Id><Name>c</Name><Values><A_COMPLEX32>@</A_COMPLEX32></Values></Column>
<Column><Id>4</Id><Name>d</Name><Values><A_COMPLEX64>@</A_COMPLEX64></Values></Column>
</instance_data>
</atfx_file>
)";
    for (size_t at = document.find('@'); at != std::string::npos; at = document.find('@', at + text.size()))
        document.replace(at, 1, text);
    return document;
}

class ValueTextTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    /// Loads the engine example with a time format, and answers the log and the time values.
    std::pair<std::string, std::string> LoadWithTimeFormat(const StringBase& pattern)
    {
        const std::string dump = DumpText(*Load("engine.atfx", {u"timeformat=" + pattern}));
        std::string times;
        for (const char* date : {"20260312093000", "00000101000000"})
            times += std::to_string(Count(dump, date)) + " ";
        return {LogText(folder, "engine.atfx.log"), times};
    }

    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ValueTextTest, ATimeFormatThatDoesNotFitIsWarnedOfForEachAttribute)
{
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    EXPECT_EQ(log, "Warning: Attribute 'Measurement.Begin': the time format 'YYYY-MM-DD_hh:mm' cannot read "
                   "'20260312093000'\n"
                   "Warning: Attribute 'Column.Values': the time format 'YYYY-MM-DD_hh:mm' cannot read "
                   "'20260312093000'\n");
    // The values stay what the pattern makes of the texts.
    EXPECT_EQ(times, "0 6 ");
}

TEST_F(ValueTextTest, ATimeFormatThatDoesNotFitIsWarnedOfOnceForManyInstances)
{
    std::string text = folder.Read("engine.atfx");
    const std::string second =
        "<Measurement>\n      <Id>2</Id>\n      <Begin>20270101000000</Begin>\n    </Measurement>\n    ";
    text.insert(text.find("<Measurement>\n      <Id>1</Id>"), second);
    folder.Write("engine.atfx", text);
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    EXPECT_EQ(Count(log, "Measurement.Begin"), 1u) << log;
    EXPECT_EQ(Count(log, "Warning: "), 2u) << log;
}

TEST_F(ValueTextTest, ATimeFormatThatFitsIsNotWarnedOf)
{
    for (const char16_t* pattern : {u"YYYYMMDDhhmmss", u"YYYYMMDDhhmmssffffff"}) {
        const auto [log, times] = LoadWithTimeFormat(pattern);
        EXPECT_EQ(log, "") << Utf8(pattern);
        EXPECT_EQ(times, "2 0 ") << Utf8(pattern);
        std::filesystem::remove(folder.Path("engine.atfx.log"));
    }
}

TEST_F(ValueTextTest, AVerticalTabOrAFormFeedIsATokenOfItsOwn)
{
    // Only blanks, tabs and line ends separate; a token of other control characters reads as 0 and keeps its place.
    // A single value is refused where the text holds more than one.
    const struct {
        const char* text;
        const char* sequence;
        const char* single;
    } cases[] = {
        {"&#xB; 5 6", "[0,5,6]", nullptr},
        {"&#xC; 5 6", "[0,5,6]", nullptr},
        {"1 &#xB; 2", "[1,0,2]", nullptr},
        {"&#xB; 5", "[0,5]", nullptr},
        {" &#xB;&#xC; -1.5 &#xB;", "[0,-1.5,0]", nullptr},
        {"&#xC;", "[0]", "[0]"},
        // The number reader steps over them within a token.
        {"&#xB;5 6", "[5,6]", nullptr},
        {"&#xB;-2.5e1 &#xC;.5", "[-25,0.5]", nullptr},
        {"&#xB;&#xC;7", "[7]", "[7]"},
        {"5&#xB; 6", "[5,6]", nullptr},
        {"1e&#xC;3 2", "[1,2]", nullptr},
        {"+&#xB;5 7", "[0,7]", nullptr},
    };
    const std::regex place(R"re("(values|DS|FS|C|DC|D|F)":(\[[^\]]*\]))re");
    for (const auto& [text, sequence, single] : cases) {
        SCOPED_TRACE(text);
        folder.Write("reals.atfx", RealsEverywhere(text));
        const std::string dump = DumpText(*Load("reals.atfx"));
        std::map<std::string, std::vector<std::string>> found;
        for (std::sregex_iterator at(dump.begin(), dump.end(), place), end; at != end; ++at)
            found[(*at)[1]].push_back((*at)[2]);
        const std::vector<std::string> one(1, sequence);
        EXPECT_EQ(found["values"], std::vector<std::string>(6, sequence)) << dump;
        for (const char* name : {"DS", "FS", "C", "DC"})
            EXPECT_EQ(found[name], one) << name;
        const std::vector<std::string> set = single ? std::vector<std::string>(1, single) : std::vector<std::string>();
        EXPECT_EQ(found["D"], set);
        EXPECT_EQ(found["F"], set);
        const std::string log = LogText(folder, "reals.atfx.log");
        EXPECT_EQ(Count(log, "is scalar but contains a multiple values"), single ? 0u : 2u) << log;
        std::filesystem::remove(folder.Path("reals.atfx.log"));
    }
}

} // namespace
} // namespace test
