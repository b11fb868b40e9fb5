/*
 * Runs whole imports and checks what they leave behind: instances, log text and files in the test
 * folder. Options switch on validation, schema handling and pretty printing, and several tests
 * read repeatedly in one folder, so the files of one read are the starting point of the next. The
 * last test drives the model and instance steps separately.
 */
#include "ReadFixture.h"
#include "atfx/XAtfLib.h"

namespace ATFX {
namespace {

using Import = ReadTest;

const std::string kOneInstance = Document(Element("E", "AoAny"), Tag("E", Tag("Id", "1")));

TEST_F(Import, WhatIsNoAtfxDocumentFails)
{
    // The file exists, so the failure of the document with the external entity cannot be put down
    // to a missing file.
    Write("secret.txt", "1");
    const std::pair<std::string, std::string> cases[] = {
        {"ATF_FILE V1.4;", "data.atfx(1): ERROR: \nFATAL ERROR  :"},
        {kOneInstance.substr(0, kOneInstance.size() - 20), "FATAL ERROR"},
        {"<!DOCTYPE atfx_file [<!ENTITY x SYSTEM 'secret.txt'>]>" + Document("&x;"), "FATAL ERROR"},
        {"<html/>", "ERROR: No ATF-XML file!\n"},
        {"<atfx_file/>", "Application model tag <application_model> missing!\n"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ThrownCode([&] { Read(each.first); }), cErrCodeKx::Failed) << each.first;
        EXPECT_THAT(Log(), HasSubstr(each.second));
    }
}

TEST_F(Import, ALogAtThePathOfTheOldOneStartsAfresh)
{
    log.SetLogFile(Path("data.atfx.log"), Kestrix::Logging::kLevelDetail);
    // This line goes to the very path that the import logs to; the exact comparison below fails if
    // it survives.
    log.Error() << "stale\n";
    store = Kestrix::CreateStructure();
    importAtfxFile(*store, Write("data.atfx", kOneInstance), options, log);
    log.Flush();

    EXPECT_EQ(test::LogText(folder, "data.atfx.log"),
              "----------------- Read the Model -------------------------\n"
              "base_model_version = 29\n"
              "----------------- Read Instance Data -------------------------\n");
    EXPECT_THAT(folder.List(), ElementsAre("data.atfx", "data.atfx.log"));
}

TEST_F(Import, ValidationThatCannotBeDoneOnlyLogs)
{
    // No template path is set, so there is no schema to validate against, and the instance must be
    // read all the same.
    options.validate = options.validateDocument = true;
    Read(kOneInstance);

    EXPECT_EQ(Entity(u"E").instances().size(), 1u);
    EXPECT_THAT(Log(), HasSubstr("data.atfx' with '' failed! Now try to read without validation!\n"));
    EXPECT_THAT(Log(), HasSubstr("ERROR: Errors occurred during validation: XML Error!\n"));
}

TEST_F(Import, TheGeneratedSchemaStaysUnlessAskedOtherwiseAndNeedNotBeWritable)
{
    options.validate = true;
    options.templatePath = Write("template.xsd", "<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema'/>");
    Read(kOneInstance);
    EXPECT_THAT(folder.Read("data.atfx.xsd"), HasSubstr("t_E"));

    options.deleteSchema = true;
    Read(kOneInstance);
    EXPECT_FALSE(folder.Exists("data.atfx.xsd"));

    // Writing a file below this name turns the schema's path into a directory, so the schema
    // cannot be written there. It works because the read before has deleted the schema file.
    Write("data.atfx.xsd/in the way", "");
    Read(kOneInstance);
    EXPECT_EQ(Entity(u"E").instances().size(), 1u);
    EXPECT_THAT(Log(), HasSubstr("ERROR: Errors occurred during validation: "));
}

TEST_F(Import, PrettyPrintingRewritesOnlyAFileThatParses)
{
    options.prettyPrint = true;
    Read(kOneInstance);
    EXPECT_THAT(folder.Read("data.atfx"), HasSubstr("\r\n      <Id>1</Id>\r\n"));
    EXPECT_THAT(Values<int64_t>(Instance(u"E"), u"id"), ElementsAre(1));

    // The rewrite needs a parsed tree, so a document that is cut off must stay as it was, byte for
    // byte.
    EXPECT_EQ(ThrownCode([&] { Read("<atfx_file><cut"); }), cErrCodeKx::Failed);
    EXPECT_EQ(folder.Read("data.atfx"), "<atfx_file><cut");
}

TEST_F(Import, TheStepsOfTheOwnerRunOnceAndInOrder)
{
    XAtfLib owner(Write("data.atfx", kOneInstance), options, log);
    // Instances need the model, so this early call is refused, yet it does not use up the step:
    // the same call succeeds after readModel.
    EXPECT_FALSE(owner.readInstanceData({}, false));
    EXPECT_TRUE(owner.readModel({}, false));
    EXPECT_TRUE(owner.readInstanceData({}, false));
    EXPECT_FALSE(owner.readInstanceData({}, false));
    EXPECT_EQ(owner.kernel().FindEntityByName(u"e")->instances().size(), 1u);

    // The component names an identifier that no files section declares. The steps report the
    // resulting exception as false and a log line instead of letting it out.
    const std::string undeclared = Column(Tag("Values", Tag("component", Tag("identifier", "x"))));
    XAtfLib failing(Write("data.atfx", Document(kColumnElement, undeclared)), options, log);
    EXPECT_TRUE(failing.readModel({}, false));
    EXPECT_FALSE(failing.readInstanceData({}, false));
    EXPECT_THAT(Log(), testing::EndsWith("ERROR: Unhandled exceptions occurred during validation!\n"));
}

} // namespace
} // namespace ATFX
