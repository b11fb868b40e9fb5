/*
 * Calls the built plugin library as a host would and checks its answers: the symbols it exports,
 * the status objects that the raw calls on ThePlugin() fill in, and the output and exit codes of
 * the tavhost command. Tests of one driver go through a DataFile, where Try hands the status back
 * while Load and Save throw, and ThrownCode turns what was thrown into a code to compare. Failures
 * are looked up in the status, in the log next to the data file and in what is left in the folder.
 */
#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;
using LibraryTest = HostTest;

TEST_F(LibraryTest, ExportsThe32FunctionsAndNothingElse)
{
    const std::string symbols = "nm -D --defined-only '" PLUGIN_PATH "'";
    // nm marks a global function with T, so the first line counts the functions with the prefix.
    // The second prints whatever is left over: exported data, a weak symbol or a function with
    // another name would all show up there.
    EXPECT_EQ(Shell(symbols + " | grep -c ' T TAV_102_'").output, "32\n");
    EXPECT_EQ(Shell(symbols + " | grep -v ' T TAV_102_'").output, "");
}

TEST_F(LibraryTest, InitChecksModeAndHost)
{
    const auto host = ov::platform::Module::Executable();
    const ov::platform::Module stranger(u"libm.so.6");
    const auto init = [](const ov::platform::Module& module, int16_t mode) {
        // The call takes the address of a handle, so the module's handle is first copied into a
        // local. The status is new for each call, which keeps one refusal from colouring the next
        // answer.
        void* const handle = module.handle();
        ToIntMsgKx status;
        ThePlugin().DriverInit(&handle, static_cast<InitMode>(mode), &status);
        return status.GetCode();
    };
    // The same foreign module is refused in mode 0 and accepted in mode 1, so the module matters
    // in mode 0. Modes 2 and -1 fail even with the real host, one on each side of the accepted
    // range.
    EXPECT_EQ(init(stranger, 0), cErrCodeKx::ResourceMissing);
    EXPECT_EQ(init(stranger, 1), cErrCodeKx::Ok);
    EXPECT_EQ(init(host, 2), cErrCodeKx::UnknownCode);
    EXPECT_EQ(init(host, -1), cErrCodeKx::UnknownCode);
    EXPECT_EQ(init(host, 0), cErrCodeKx::Ok);
}

TEST_F(LibraryTest, NoDriverIsMadeForAStatusThatHasFailed)
{
    // The status goes in already failed. The call must neither make a driver nor replace the
    // earlier code by its own.
    ToIntMsgKx status(cErrCodeKx::Failed);
    IPluginInterfaceKx* driver = nullptr;
    ThePlugin().CreateDriverObject(&driver, &status);
    EXPECT_EQ(driver, nullptr);
    EXPECT_EQ(status, cErrCodeKx::Failed);

    ThePlugin().DeleteDriverObject(nullptr);
    // Unlike the creation above, this call does overwrite the old failure: the status goes in as
    // Failed and comes out as MissingObject, because there is no driver to set the parameter on.
    ThePlugin().SetParameter(nullptr, u"a.atfx", &status);
    EXPECT_EQ(status, cErrCodeKx::MissingObject);
}

TEST_F(LibraryTest, QueryInterfaceServesOnlyFileOperations)
{
    void* object = nullptr;
    ToIntMsgKx status;
    ThePlugin().QueryInterface(nullptr, plugin::IFile::kId, &object, &status);
    ASSERT_EQ(status, cErrCodeKx::Ok);
    // A count of 0 after one Release shows that the query handed over exactly one reference, which
    // the caller has to give back.
    EXPECT_EQ(static_cast<plugin::IFile*>(object)->Release(), 0u);

    // The pointer still holds the address of the released object here, so finding null afterwards
    // proves that a refused query clears its output.
    ThePlugin().QueryInterface(nullptr, IUnknown::kId, &object, &status);
    EXPECT_EQ(status, cErrCodeKx::MissingObject);
    EXPECT_EQ(object, nullptr);
}

TEST_F(LibraryTest, DescribesItsFile)
{
    DataFile file(ThePlugin(), u"C:\\d\\x&y.atfx");
    StringBase text = u"<method><NiceDescriptionGet></NiceDescriptionGet></method>";
    // The text is both request and answer: the call replaces the XML passed in by the response.
    // The ampersand comes back as it is in the path, not as an entity.
    file.Call(&Plugin::GetParameter, text);
    EXPECT_EQ(Utf8(text), "<method><NiceDescriptionGetresponse><nicename>x&y.atfx</nicename><nicenamelong>"
                          "C:\\d\\x&y.atfx</nicenamelong></NiceDescriptionGetresponse></method>");

    StringBase shortName;
    StringBase longName;
    file.Call(&Plugin::GetPluginDescription, shortName, longName);
    file.Call(&Plugin::GetPluginFullFilePath, text);
    EXPECT_EQ(Utf8(shortName), "x&y.atfx");
    EXPECT_EQ(Utf8(longName), "C:\\d\\x&y.atfx");
    EXPECT_EQ(Utf8(text), Utf8(longName));
}

TEST_F(LibraryTest, TellsWhatItSupports)
{
    const auto supported = [&](const std::vector<StringBase>& options) {
        const auto file = Open("a.atfx", options);
        std::vector<uint32_t> codes;
        for (const uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, ~0u}) {
            uint32_t answer = 0;
            // Since this sets the answer to 1, the next call must write a 0 itself for a function
            // that is not supported. If it left the variable alone, the code would count as
            // supported.
            file->Call(&Plugin::DetermineSupportedFilterOp, &code, &answer);
            EXPECT_EQ(answer, 1u);
            file->Call(&Plugin::DetermineSupportedFunctions, &code, &answer);
            if (answer)
                codes.push_back(code);
        }
        return codes;
    };
    EXPECT_THAT(supported({}), ElementsAre(0, 1, 2, 3, 4, 6));
    EXPECT_THAT(supported({u"useparentidquery=yes"}), ElementsAre(0, 1, 2, 3, 4, 6, 9));

    const auto file = Open("a.atfx");
    for (const auto idle : {&Plugin::Initialize, &Plugin::SetDefaults, &Plugin::Refresh, &Plugin::SwitchLoggingOff,
                            &Plugin::SetLoggingParameters})
        EXPECT_EQ(file->Try(idle), cErrCodeKx::Ok);
    // Opening a driver and making these calls must not touch the disk, so neither a.atfx nor a log
    // may appear.
    EXPECT_THAT(folder.List(), IsEmpty());
}

TEST_F(LibraryTest, FailuresReachTheStatusAndTheLog)
{
    struct Throwing : IValuesRequestSource {
        // An int is not a std::exception, so this reaches the plugin's handler for unknown
        // exceptions and gives the general message checked below.
        ValuesRequest* Next() override { throw 42; }
    } source;
    {
        // The inner block ends the driver's life before its log is read.
        const auto file = Load("a.dat", {u"model=", u"stpschema=filter11"});
        EXPECT_EQ(file->Try(&Plugin::SaveModel, nullptr, nullptr, SaveMode{2}), cErrCodeKx::NotSupported);
        // Mode 2 is accepted for loading although it is refused for saving. It therefore adds
        // nothing to the log, which has four lines for the four calls that fail.
        EXPECT_EQ(file->Try(&Plugin::LoadModel, nullptr, nullptr, LoadMode{2}), cErrCodeKx::Ok);
        EXPECT_EQ(file->Try(&Plugin::LoadModel, nullptr, nullptr, LoadMode::Read), cErrCodeKx::MissingObject);
        EXPECT_EQ(ThrownCode([&] { file->Save(); }), cErrCodeKx::FileOperationFailed);

        const Instance filter = file->Create(*file->model().GetEntity(u"filter"));
        const ToIntMsgKx status = file->Try(&Plugin::MakeExtern, filter.get(), &source);
        EXPECT_EQ(status, cErrCodeKx::Failed);
        EXPECT_EQ(Utf8(status.GetMessage()), "Unhandled exception occured!");
    }
    // These two bytes are the byte order mark of little-endian UTF-16.
    EXPECT_THAT(folder.Read("a.dat.log"), StartsWith("\xFF\xFE"));
    EXPECT_EQ(LogText(folder, "a.dat.log"), "ERROR: Exception: (1) in ModelSave\n"
                                            "ERROR: Exception: (21) in ModelLoad\n"
                                            "ERROR: Exception: (80) in Commit:Unknown file format to write!\n"
                                            "ERROR: Unhandled exception in InstanceMakeExtern\n");
}

TEST_F(LibraryTest, AFailedReadStaysFailedAndKeepsItsFile)
{
    folder.Write("cut.atfx", "<atfx_file><application_model>");
    folder.Write("cut.stp", "ISO-10303-21;");
    for (const char* name : {"cut.atfx", "cut.stp", "missing.atf"}) {
        const auto file = Open(name);
        const cErrCodeKx first = ThrownCode([&] { file->Load(); });
        EXPECT_NE(first, cErrCodeKx::Ok) << name;
        // A second attempt must repeat the first error and must not succeed on a half-read model.
        EXPECT_EQ(ThrownCode([&] { file->Load(); }), first) << name;
        EXPECT_EQ(file->model().GetEntityCount(), 0);
        // The missing file has no earlier content to protect. For the two cut files a save must be
        // refused, as it would replace the user's data by an empty model.
        if (folder.Exists(name)) {
            const std::string before = folder.Read(name);
            EXPECT_EQ(ThrownCode([&] { file->Save(); }), cErrCodeKx::Failed);
            EXPECT_EQ(folder.Read(name), before);
        }
    }
}

TEST_F(LibraryTest, TavhostAnswersBadArgumentsAndFailures)
{
    // In turn: no command, an unknown one, a file too few for list and for convert, a file too
    // many, and an option without a name. Wrong usage gives exit code 2, a failed operation 1.
    for (const char* arguments : {"", "show a", "list", "convert a", "list a b", "dump a =b"}) {
        const ShellResult result = Tavhost(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments;
        EXPECT_THAT(result.errors, StartsWith("usage: tavhost list"));
    }
    EXPECT_THAT(Tavhost("--help").output, HasSubstr("components=yes"));

    const ShellResult failed = Tavhost("convert none out.xyz model= stpschema=FILTER11");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_THAT(failed.errors, AllOf(StartsWith("tavhost: out.xyz: status 80 ("),
                                     EndsWith("  Unknown file format to write!\n  log: out.xyz.log\n")));
}

TEST_F(LibraryTest, TavhostListsTheFilterSchema)
{
    const ShellResult result = Tavhost("list none model= stpschema=FILTER11");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.output, AllOf(StartsWith("Element          Base   Instances\n"),
                                     HasSubstr("\nfilter_element   aoany          0\n")));
    // The 13 line ends include that of the heading.
    EXPECT_EQ(std::ranges::count(result.output, '\n'), 13);
    // Without a schema the same command has nothing to list and fails.
    EXPECT_EQ(Tavhost("list none model=").exitCode, 1);
}

} // namespace
} // namespace test
