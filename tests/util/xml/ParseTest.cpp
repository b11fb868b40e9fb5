/*
 * Checks what parsing, validating and probing accept, report and refuse. Parse and Validate write
 * their text to run.xml, keep the resulting document in the fixture and return the reports as
 * lines, so a test can compare count, kind, line number and wording. Probes that follow read the
 * same run.xml, so they depend on the call before them. Several tests place files that a parser
 * could read, to show that a refusal comes from a rule and not from a missing file.
 */
#include "util/xml/Parse.h"

#include "support/FileFault.h"
#include "support/XmlTest.h"
#include "util/xml/Elements.h"
#include "util/xml/FileReader.h"
#include "util/xml/Limits.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace ov::util::xml {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// Collects the reports as "kind line: message" and lets the parse go on.
struct Reports : xercesc::ErrorHandler {
    void warning(const xercesc::SAXParseException& report) override { Add("warning ", report); }
    void error(const xercesc::SAXParseException& report) override { Add("error ", report); }
    void fatalError(const xercesc::SAXParseException& report) override { Add("fatal ", report); }
    void resetErrors() override {}
    void Add(const char* kind, const xercesc::SAXParseException& report)
    {
        const NarrowStringBase message(report.getMessage());
        lines.push_back(kind + std::to_string(report.getLineNumber()) + ": " + message.c_str());
    }

    std::vector<std::string> lines;
};

std::string Repeat(const std::string& text, size_t count)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

std::string Nested(size_t depth)
{
    // Opens all elements before closing them, so Nested(2) is two start tags and then two end
    // tags, with a depth of 2.
    return Repeat("<a>", depth) + Repeat("</a>", depth);
}

/// Declares e0 to e9, each ten times the one before. `opener` starts a reference inside a value.
std::string Laughs(const std::string& kind, const std::string& opener, const std::string& seed)
{
    // Each level refers ten times to the one below, so e9 stands for 10^9 seeds. With the seed
    // "ha" that is 2 * 10^9 characters from a few hundred bytes of text. The kind "% " turns the
    // declarations into parameter entities.
    std::string text = "<!ENTITY " + kind + "e0 '" + seed + "'>";
    for (int level = 1; level < 10; ++level)
        text += "<!ENTITY " + kind + "e" + std::to_string(level) + " '" +
                Repeat(opener + "e" + std::to_string(level - 1) + ";", 10) + "'>";
    return text;
}

std::string Schema(const std::string& space, const std::string& body)
{
    // The prefix t is bound even where a schema doesn't use it, so that a body can name types from
    // urn:types.
    return "<s:schema xmlns:s='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:types' elementFormDefault='qualified' "
           "targetNamespace='" +
           space + "'>" + body + "</s:schema>";
}

// Both helpers replace the document on each call. It may be null afterwards, so RootText can be
// used only after a parse that delivered one.
class ParseTest : public test::XmlTest {
protected:
    std::vector<std::string> Parse(const std::string& text)
    {
        Reports reports;
        document = ParseFile(Write("run.xml", text), reports);
        return reports.lines;
    }

    // The default schema lies in a folder with a space and a percent sign in its name, so that
    // each validation also tests that such a path is taken literally.
    std::vector<std::string> Validate(const std::string& text, std::string_view schema = "my 100%/main.xsd")
    {
        Reports reports;
        document = ParseFileWithSchema(Write("run.xml", text), Path(schema), reports);
        return reports.lines;
    }

    /// A schema for `<a>` with any number of `<n>`, whose type it imports from `location`.
    void WriteSchema(const std::string& location)
    {
        const std::string types =
            Schema("urn:types", "<s:simpleType name='number'><s:restriction base='s:int'/></s:simpleType>");
        Write("my 100%/types.xsd", types);
        // A second copy outside the schema's folder gives the forbidden locations a real target.
        // Without it their import would fail just because the file is missing.
        Write("types.xsd", types);
        // The import of urn:unlocated names no place to load from, and must cause no report by
        // itself.
        Write("my 100%/main.xsd",
              Schema("urn:main", "<s:import namespace='urn:types' schemaLocation='" + location +
                                     "'/><s:import namespace='urn:unlocated'/><s:element name='a'><s:complexType>"
                                     "<s:sequence><s:element name='n' type='t:number' minOccurs='0' "
                                     "maxOccurs='unbounded'/></s:sequence></s:complexType></s:element>"));
    }

    WideView RootText() const { return GetChildText(document->getDocumentElement()); }

    DocumentPtr document;
};

TEST_F(ParseTest, APathIsAFileNameAndNeverAUrl)
{
    // Characters that have a meaning in a URL, and names beyond ASCII. Decoding %20 or cutting at
    // # or ? would lead to a file that doesn't exist.
    for (const char* name : {"run 10:20.xml", "100%20.xml", "a#b?c.xml", "Prüfstand/测试.xml"}) {
        Reports reports;
        EXPECT_TRUE(ParseFile(Write(name, "<a/>"), reports));
        EXPECT_THAT(reports.lines, IsEmpty()) << name;
    }
    // The first path is the URL of a file that exists, so it fails only because it is taken as a
    // file name. Each bad path must give exactly one fatal report and no exception.
    for (const StringBase& path : {u"file://" + Write("a.xml", "<a/>"), Path("missing.xml"), Path(""), StringBase()}) {
        Reports reports;
        ParseFile(path, reports);
        EXPECT_THAT(reports.lines, ElementsAre(StartsWith("fatal")));
    }
}

TEST_F(ParseTest, AFileThatCannotBeReadIsReported)
{
    // The first read, and one after the first 64 KiB.
    const std::string text = "<a>" + std::string(size_t{100} << 10, 'x') + "</a>";
    for (const int ordinal : {1, 2}) {
        const test::FileFault fault(test::FileCall::Read, ordinal);
        EXPECT_THAT(Parse(text), ElementsAre(StartsWith("fatal"))) << ordinal;
        // Shows that the read in question took place. The 100 KiB of text need a second read after
        // the first 64 KiB.
        EXPECT_TRUE(fault.struck()) << ordinal;
    }
}

TEST_F(ParseTest, InternalEntitiesBecomePartOfTheText)
{
    // In the declaration of t, &#38; turns into a plain ampersand, which leaves &#60; in the
    // value. That is resolved on use as the character <, not as the start of a tag.
    EXPECT_THAT(Parse("<!DOCTYPE a [<!ENTITY u '&#176;C'><!ENTITY t '20&u; &amp;&#38;#60;'>]><a>at &t;!</a>"),
                IsEmpty());
    EXPECT_EQ(RootText(), u"at 20°C &<!");

    // Predefined entities and character references must not count as expansions, so twice the
    // limit passes.
    EXPECT_THAT(Parse("<a>" + Repeat("&lt;&#65;", 2 * kMaxEntityExpansions) + "</a>"), IsEmpty());
}

TEST_F(ParseTest, NoOtherFileIsRead)
{
    Write("secret.txt", "secret");
    // Would cause a parse error if it were read, so an empty list of reports shows that it was
    // left alone.
    Write("broken.dtd", "<!broken");
    Write("entity.dtd", "<!ENTITY e 'secret'>");
    WriteSchema("types.xsd");

    const std::string withDtd = "<!DOCTYPE a SYSTEM '" + folder.Path("broken.dtd") + "'><a xmlns='urn:main'/>";
    // Without a schema the external subset is passed over silently. With one the same reference is
    // reported.
    EXPECT_THAT(Parse(withDtd), IsEmpty());
    EXPECT_THAT(Validate(withDtd), ElementsAre(HasSubstr("unable to open")));
    EXPECT_EQ(ProbeRootElement(Path("run.xml")).view(), u"a");

    // An external entity by relative name, one by URL, and one that would bring in the declaration
    // of e from another file.
    for (const std::string& subset : {std::string("<!ENTITY e SYSTEM 'secret.txt'>"),
                                      "<!ENTITY e SYSTEM 'file://" + folder.Path("secret.txt") + "'>",
                                      "<!ENTITY % p SYSTEM '" + folder.Path("entity.dtd") + "'>%p;"}) {
        const std::string text = "<!DOCTYPE a [" + subset + "]><a xmlns='urn:main'>&e;</a>";
        EXPECT_THAT(Parse(text), ElementsAre(HasSubstr("unable to open"))) << subset;
        EXPECT_THAT(Validate(text), ElementsAre(HasSubstr("unable to open"))) << subset;
    }
}

TEST_F(ParseTest, DocumentsThatWouldExhaustMemoryOrStackAreRefused)
{
    WriteSchema("types.xsd");
    const std::string general = Laughs("", "&", "ha");
    // Covers growth in content, in an attribute default and in parameter entities, then a value
    // that refers to an entity declared later. The big entity makes 40,000 * 1,000,000 = 4 * 10^10
    // characters with no nesting at all. The next text exceeds the number of expansions by one,
    // and the last two are about depth.
    const std::string cases[] = {
        "<!DOCTYPE a [" + general + "]><a>&e9;</a>",
        "<!DOCTYPE a [" + general + "<!ATTLIST a b CDATA '&e9;'>]><a/>",
        "<!DOCTYPE a [" + Laughs("% ", "&#37;", "<!--ha-->") + "%e9;]><a/>",
        "<!DOCTYPE a [<!ENTITY early '&late;'><!ENTITY late 'x'>]><a/>",
        "<!DOCTYPE a [<!ENTITY e '" + Repeat("x", 1000000) + "'>]><a>" + Repeat("&e;", 40000) + "</a>",
        "<!DOCTYPE a [<!ENTITY e 'x'>]><a>" + Repeat("&e;", kMaxEntityExpansions + 1) + "</a>",
        Nested(kMaxElementDepth + 1),
        Nested(500000),
    };
    for (const std::string& text : cases) {
        // Cut short, because some of these texts run to a million characters or more.
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_THAT(Parse(text), ElementsAre(StartsWith("fatal 1")));
        // Validation may add reports of its own, as these elements are not in the schema's
        // namespace, so the refusal needs only to be among them.
        EXPECT_THAT(Validate(text), Contains(StartsWith("fatal 1")));
        // Nothing is expected of the name. The probe just has to come back from the same text.
        ProbeRootElement(Path("run.xml"));
    }
}

TEST_F(ParseTest, OnlyDepthCountsAgainstTheDepthLimit)
{
    // The limit itself is allowed, and one level more is refused in the test above.
    EXPECT_THAT(Parse(Nested(kMaxElementDepth)), IsEmpty());
    // Siblings must give their level back, both the empty tag and the pair of tags. If either kind
    // didn't, 1,000 of them would add up.
    EXPECT_THAT(Parse("<a>" + Repeat("<b/><c></c>", 1000) + "</a>"), IsEmpty());
    // A content model of 200,001 names is long but contains no nested elements.
    EXPECT_THAT(Parse("<!DOCTYPE a [<!ELEMENT a (" + Repeat("b,", 200000) + "b)>]><a/>"), IsEmpty());

    WriteSchema("types.xsd");
    EXPECT_THAT(Validate("<a xmlns='urn:main'>" + Repeat("<n>1</n>", 1000) + "</a>"), IsEmpty());
    // Invalid elements must give their level back too. The reports are of no interest here, only
    // that a document is delivered.
    Validate("<a xmlns='urn:main'>" + Repeat("<n/><x/>", 1000) + "</a>");
    EXPECT_TRUE(document);
}

TEST_F(ParseTest, ValidationReportsEveryErrorAgainstOurSchemaAlone)
{
    WriteSchema("types.xsd");
    EXPECT_THAT(Validate("<a xmlns='urn:main'>\n<n>x</n>\n<n>1</n>\n<n>y</n></a>"),
                ElementsAre(StartsWith("error 2"), StartsWith("error 4")));

    Write("own.xsd", Schema("urn:own", "<s:element name='a'/>"));
    Write("broken.xsd", "<broken");
    const auto located = [this](const std::string& space, const char* schema) {
        return "<a xmlns='" + space + "' xmlns:i='http://www.w3.org/2001/XMLSchema-instance' i:schemaLocation='" +
               space + " " + folder.Path(schema) + "'/>";
    };
    // The document points to a broken schema for the same namespace. The lack of reports shows
    // that the hint is not followed.
    EXPECT_THAT(Validate(located("urn:main", "broken.xsd")), IsEmpty());
    // own.xsd does declare this element, so the complaint proves that only the schema passed by
    // the caller counts.
    EXPECT_THAT(Validate(located("urn:own", "own.xsd")), Contains(HasSubstr("no declaration")));
}

TEST_F(ParseTest, ASchemaImportsOnlyFromItsOwnFolder)
{
    // types.xsd exists at both locations, once reached by a step up and once by URL, and must
    // still not be opened.
    for (const std::string& location : {std::string("../types.xsd"), "file://" + folder.Path("types.xsd")}) {
        WriteSchema(location);
        EXPECT_THAT(Validate("<a xmlns='urn:main'/>"), Contains(HasSubstr("unable to open"))) << location;
    }
    EXPECT_THAT(Validate("<a/>", "missing.xsd"), Contains(HasSubstr("unable to open")));
    // A schema that can't be loaded means no document at all, although the text itself is well
    // formed.
    EXPECT_FALSE(document);
}

TEST_F(ParseTest, TheProbeNamesTheFirstElementOrNothing)
{
    // The probe needs just the first start tag, so an unclosed document still gives its name,
    // prefix included. Text that is not XML gives an empty name.
    const std::pair<const char*, WideView> cases[] = {
        {"<?xml version='1.0'?><!-- c --><?p i?><atfx_file version='1'><b/></atfx_file>", u"atfx_file"},
        {"<x:root><unclosed", u"x:root"},
        {"ATF_FILE V1.4;", u""},
        {"", u""},
    };
    for (const auto& [text, root] : cases)
        EXPECT_EQ(ProbeRootElement(Write("run.atf", text)).view(), root) << text;
    EXPECT_TRUE(ProbeRootElement(Path("missing.atf")).empty());
}

} // namespace
} // namespace ov::util::xml
