/*
 * Lets each file call and each allocation of a save fail in turn and checks that the folder then
 * holds either the old files unchanged or the complete new content. Prepare sets up the old files
 * and learns from a twin what success looks like, TrySave runs under the fault, and
 * ExpectAllOrNothing compares and puts the old files back for the next round. The tests run once
 * for each format they are instantiated with.
 */
#include "host/Allocator.h"
#include "host/FormatTest.h"
#include "support/FileFault.h"

#include <filesystem>

namespace test {
namespace {

using namespace testing;

// Old and new content come from different seeds, so that a snapshot can tell them apart.
constexpr uint32_t kOldSeed = 1;
constexpr uint32_t kNewSeed = 2;

/// What a save is about to replace.
enum class Target { NoFile, OtherFile, LoadedFile };

class NothingLostTest : public FormatTest {
protected:
    using Files = std::map<std::string, std::string>;

    void SetUp() override
    {
        // The value is copied before setenv changes the variable, as the pointer from getenv need
        // not survive that. With its own temporary folder, the test sees whatever a save leaves
        // behind there.
        if (const char* name = std::getenv("TMPDIR"))
            outerTemporaryFolder_ = name;
        setenv("TMPDIR", temporary_.Path().c_str(), 1);
    }
    void TearDown() override { setenv("TMPDIR", outerTemporaryFolder_.c_str(), 1); }

    /// Answers a driver whose content is not that of the files, and notes what saving it must give.
    std::unique_ptr<DataFile> Prepare(Target target)
    {
        Restore({});
        if (target != Target::NoFile)
            NewSample(kOldSeed, 1)->Save();
        // Makes equal drivers on demand: one for the test, one to be used up in finding the
        // expected result.
        const auto make = [&] {
            auto file = target == Target::LoadedFile ? LoadSample() : NewSample(kOldSeed, 0);
            AddSampleInstances(*file, kNewSeed, 1);
            return file;
        };
        auto file = make();
        const auto twin = make();
        // The old state must be read before the twin saves over it.
        oldFiles_ = ReadFiles();
        twin->Save();
        newFileCount_ = ReadFiles().size();
        newContent_ = TakeSnapshot(*LoadSample());
        Restore(oldFiles_);
        return file;
    }

    /// A save either took place whole or left no trace. Puts the old files back.
    void ExpectAllOrNothing(const ToIntMsgKx& status)
    {
        // This holds for failure and success alike.
        EXPECT_THAT(temporary_.List(), IsEmpty());
        if (status != cErrCodeKx::Ok) {
            EXPECT_TRUE(ReadFiles() == oldFiles_) << "the old files changed: " << PrintToString(folder.List());
            return;
        }
        // The count reveals a stray file, such as a leftover copy, that loading the sample would
        // not notice.
        EXPECT_EQ(ReadFiles().size(), newFileCount_) << PrintToString(folder.List());
        EXPECT_THAT(Differences(newContent_, TakeSnapshot(*LoadSample())), IsEmpty());
        Restore(oldFiles_);
    }

    static ToIntMsgKx TrySave(DataFile& file)
    {
        return file.Try(&Plugin::SaveModel, &file.model(), nullptr, SaveMode::Write);
    }

    /// Runs `operation` with the first allocation failing, then the second, and so on, and `check` after each.
    static int ForEachFailedAllocation(const std::function<void()>& operation, const std::function<void()>& check)
    {
        for (int failures = 0;; ++failures) {
            SCOPED_TRACE("allocation " + std::to_string(failures + 1));
            FailAllocation(failures + 1);
            operation();
            // The failure must be switched off before the check, which allocates too. The loop
            // ends once the operation gets through without reaching the armed failure: with three
            // allocations, rounds 1 to 3 fail and round 4 returns 3. That last round gets no
            // check, so callers look at its result themselves.
            if (FailAllocation(0) || HasFailure())
                return failures;
            check();
        }
    }

    bool IsDispensable(const std::string& path) const
    {
        // The slash keeps a neighbouring folder whose name merely begins the same from matching.
        return path.ends_with(".log") || path.starts_with(temporary_.Path() + '/');
    }

private:
    Files ReadFiles() const
    {
        Files files;
        for (const std::string& name : folder.List())
            if (!name.ends_with(".log"))
                files[name] = folder.Read(name);
        return files;
    }

    void Restore(const Files& files) const
    {
        // Logs are removed as well, though ReadFiles never reports them.
        for (const std::string& name : folder.List())
            std::filesystem::remove(folder.Path(name));
        for (const auto& [name, content] : files)
            folder.Write(name, content);
    }

    TempFolder temporary_;
    std::string outerTemporaryFolder_ = "/tmp";
    Files oldFiles_;
    size_t newFileCount_ = 0;
    Snapshot newContent_;
};

TEST_P(NothingLostTest, ASaveSurvivesEveryFileFault)
{
    for (const Target target : {Target::NoFile, Target::OtherFile, Target::LoadedFile}) {
        SCOPED_TRACE("target " + std::to_string(static_cast<int>(target)));
        const auto file = Prepare(target);
        ToIntMsgKx status;
        const int faults = ForEachFileFault(
            FileCall::Any, [&] { status = TrySave(*file); },
            [&] {
                // A save may succeed in spite of a fault if that hit a log or a temporary file,
                // but not if it hit the data.
                EXPECT_TRUE(status != cErrCodeKx::Ok || IsDispensable(LastStruckFile())) << LastStruckFile();
                ExpectAllOrNothing(status);
                // The same driver must be able to save after the failure, so the failed attempt
                // may not have harmed its content.
                file->Save();
                ExpectAllOrNothing({});
            });
        EXPECT_EQ(status, cErrCodeKx::Ok);
        EXPECT_GE(faults, 4) << "a write, a sync, a close and a rename at least";
    }
}

TEST_P(NothingLostTest, ASaveSurvivesEveryFailedAllocation)
{
    const auto file = Prepare(Target::LoadedFile);
    ToIntMsgKx status;
    ForEachFailedAllocation([&] { status = TrySave(*file); }, [&] { ExpectAllOrNothing(status); });
    EXPECT_EQ(status, cErrCodeKx::Ok);
    ExpectAllOrNothing(status);
}

TEST_P(NothingLostTest, WithoutMemoryALoadOrReadFailsOrIsComplete)
{
    NewSample(kOldSeed, 1)->Save();
    const Snapshot content = TakeSnapshot(*LoadSample());
    std::unique_ptr<DataFile> file;
    cErrCodeKx code{};
    ForEachFailedAllocation([&] { code = ThrownCode([&] { file = LoadSample(); }); },
                            [&] {
                                // A load may get over a failed allocation, but then nothing may be
                                // missing.
                                if (code == cErrCodeKx::Ok)
                                    EXPECT_THAT(Differences(content, TakeSnapshot(*file)), IsEmpty());
                                else
                                    EXPECT_EQ(code, cErrCodeKx::OutOfMemory);
                            });
    ASSERT_EQ(code, cErrCodeKx::Ok);

    Snapshot read;
    // Reading is held to more: each failed allocation must surface as OutOfMemory. A count above 0
    // proves that there were rounds to check.
    EXPECT_GT(ForEachFailedAllocation([&] { code = ThrownCode([&] { read = TakeSnapshot(*file); }); },
                                      [&] { EXPECT_EQ(code, cErrCodeKx::OutOfMemory); }),
              0);
    EXPECT_THAT(Differences(content, read), IsEmpty());
}

/// A physical file can escape every name.
using UnspellableNameTest = NothingLostTest;

TEST_P(UnspellableNameTest, FailsTheSave)
{
    // The returned driver is dropped; what counts is the old file and the recorded state that
    // later comparisons use.
    Prepare(Target::OtherFile);
    const auto file = Open(GetParam().file, {GetParam().options[0]});
    file->model().SetBaseModel(u"ASAM", u"29");
    // The arrow in the name is what the formats tested here cannot write.
    IEntityKx& element = *file->model().CreateEntity(u"a→b", u"aoany", DeriveMode::FromBaseModel);
    file->HandOverModel();
    file->Create(element);
    const ToIntMsgKx status = TrySave(*file);
    EXPECT_NE(status, cErrCodeKx::Ok);
    ExpectAllOrNothing(status);
}

INSTANTIATE_TEST_SUITE_P(, NothingLostTest, ValuesIn(kFormats), PrintToStringParamName());
// The range stops before the last format, the one that can escape any name.
INSTANTIATE_TEST_SUITE_P(, UnspellableNameTest, ValuesIn(kFormats, std::end(kFormats) - 1), PrintToStringParamName());

} // namespace
} // namespace test
