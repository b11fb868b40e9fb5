/*
 * Checks Save, which writes a document to a plain or zipped file and parses it back. Failures
 * arrive as a thrown status, which StatusOf turns into a value to inspect. The tests cover
 * characters that must survive the round trip, the container a file keeps when rewritten,
 * protected files, and writes that fail halfway.
 */
#include "xml/dom/Save.h"

#include "plugin/hosttypes/Status.h"
#include "support/FileFault.h"
#include "support/XmlTest.h"
#include "util/xml/Elements.h"
#include "util/xml/FileReader.h"
#include "util/xml/Parse.h"
#include "util/xml/SafeParser.h"

#include <xercesc/dom/DOM.hpp>

namespace ov::xml::dom {
namespace {

using namespace util::xml;
using Kestrix::cErrCodeKx;
using Kestrix::ToIntMsgKx;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

DocumentPtr DocumentWith(const std::u16string& text)
{
    DocumentPtr document(xercesc::DOMImplementation::getImplementation()->createDocument(nullptr, u"a", nullptr));
    document->getDocumentElement()->setTextContent(text.c_str());
    return document;
}

ToIntMsgKx StatusOf(const std::function<void()>& operation)
{
    // Returns a default status if nothing is thrown, and its code compares equal to Ok. Exceptions
    // of other types pass through and fail the test.
    try {
        operation();
    } catch (const ToIntMsgKx& status) {
        return status;
    }
    return {};
}

std::u16string TextIn(Save& file)
{
    DomParser parser;
    // Parses through the same Save object that wrote, so what was written must be readable without
    // closing it first.
    file.parseDom(parser);
    return GetChildText(parser.getDocument()->getDocumentElement());
}

using SaveTest = test::XmlTest;

TEST_F(SaveTest, CarriageReturnsSurviveInUtf8)
{
    // A parser turns a bare carriage return into a line feed, so it survives only as a reference.
    // The line feed after it can stay as it is.
    const std::u16string text = u"one\r\ntwo \u00B0\U0001F600 <&>";
    const DocumentPtr document = DocumentWith(text);
    document->getDocumentElement()->setAttribute(u"b", u"\r");
    for (const bool pretty : {false, true}) {
        Save file(Path("a.xml"), {});
        file.write(*document, {.prettyPrint = pretty});
        EXPECT_THAT(folder.Read("a.xml"), StartsWith(R"(<?xml version="1.0" encoding="UTF-8")"));
        EXPECT_THAT(folder.Read("a.xml"), HasSubstr("<a b=\"&#xD;\">one&#xD;\ntwo \xC2\xB0"));
        // Also rules out carriage returns in the line ends that the writer adds itself.
        EXPECT_EQ(folder.Read("a.xml").find('\r'), std::string::npos);
        EXPECT_EQ(TextIn(file), text);
    }
    EXPECT_EQ(writeToString(*DocumentWith(u"x\r")->getDocumentElement()).view(), u"<a>x&#xD;</a>");
}

TEST_F(SaveTest, AFileStaysWhatItIsAndLosesItsOldContent)
{
    const std::u16string large(100000, u'x');
    for (const bool zipped : {false, true}) {
        {
            // The inner block closes this file before it is opened again below.
            Save created(Path("a.xml"), {.openNow = true, .compress = zipped});
            created.write(*DocumentWith(large));
            EXPECT_EQ(TextIn(created), large);
        }
        // Asks for the opposite of what the file is. The kind of the existing file must win over
        // the option.
        Save file(Path("a.xml"), {.exists = true, .openNow = true, .compress = !zipped});
        file.write(*DocumentWith(u"first"));
        file.write(*DocumentWith(u"second"));
        EXPECT_THAT(folder.Read("a.xml"), StartsWith(zipped ? "PK" : "<?xml"));
        // The file held 100,000 characters before, so a rewrite that didn't shorten it would be
        // far above 400 bytes.
        EXPECT_LT(folder.Read("a.xml").size(), 400u);
        EXPECT_EQ(TextIn(file), u"second");

        FileReader reader;
        SaxParser parser;
        parser.setDocumentHandler(&reader);
        xercesc::XMLPScanToken token;
        // Reads step by step with a handler instead of a tree, so this way of parsing has to work
        // for both containers too.
        EXPECT_TRUE(file.parseFirst(parser, token) && parser.parseNext(token));
        EXPECT_EQ(reader.name().view(), u"a");
    }
}

TEST_F(SaveTest, AProtectedFileCanBeReadButNotWritten)
{
    const StringBase path = Write("a.xml", "<a>old</a>");
    folder.MakeReadOnly("a.xml");
    // Opening a protected file succeeds and is noted in readOnly. The refusal comes only with the
    // write.
    Save file(path, {.exists = true, .openNow = true});
    EXPECT_TRUE(file.readOnly());
    const ToIntMsgKx status = StatusOf([&] { file.write(*DocumentWith(u"new")); });
    EXPECT_EQ(status.GetCode(), cErrCodeKx::ReadOnly);
    EXPECT_EQ(status.GetMessage().view(), (u"'" + path + u"' has been opened readonly and cannot be written.").view());
    EXPECT_EQ(TextIn(file), u"old");

    // With exists and openNow set, the constructor itself must fail for a missing file.
    EXPECT_EQ(StatusOf([&] { Save(Path("missing.xml"), {.exists = true, .openNow = true}); }).GetCode(),
              cErrCodeKx::FileOperationFailed);
}

TEST_F(SaveTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    for (const bool zipped : {false, true}) {
        Save(Path("a.xml"), {.compress = zipped}).write(*DocumentWith(u"old"));
        const std::string old = folder.Read("a.xml");
        ToIntMsgKx status;
        const auto save = [&](const std::u16string& text) {
            // The Save object is a temporary and is gone before the status is examined, so the
            // checks see the folder as a caller would find it.
            status = StatusOf([&] { Save(Path("a.xml"), {.exists = true}).write(*DocumentWith(text)); });
        };
        const auto expectFailure = [&] {
            EXPECT_NE(status.GetCode(), cErrCodeKx::Ok);
            EXPECT_EQ(folder.Read("a.xml"), old);
            // No other file may remain, which covers a temporary one that a failed write could
            // leave behind.
            EXPECT_THAT(folder.List(), ElementsAre("a.xml"));
        };

        // XML 1.0 does not allow this character, so writing fails here without a disk fault.
        save(u"not XML: \x01");
        expectFailure();
        for (const auto call : {test::FileCall::Write, test::FileCall::Sync, test::FileCall::Rename}) {
            // The round before ended with a successful save of the long text, so the old content
            // has to be put back first.
            Write("a.xml", old);
            // More than zero faults means that calls of this kind do occur in a save. Otherwise
            // the failure checks would not have run at all.
            EXPECT_GT(test::ForEachFileFault(
                          call, [&] { save(std::u16string(20000, u'x')); }, expectFailure),
                      0);
            // The final run meets no fault, so the same save must then succeed.
            EXPECT_EQ(status.GetCode(), cErrCodeKx::Ok);
        }
    }
}

} // namespace
} // namespace ov::xml::dom
