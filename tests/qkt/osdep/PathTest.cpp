/*
 * Checks the path functions, which work on the text alone and accept both Windows and POSIX forms.
 * Most cases are tables of an input and its expected result, run through one helper.
 */
#include "qkt/osdep/Path.h"

#include <gtest/gtest.h>

namespace ov::qkt::osdep {
namespace {

struct Case {
    const char* path;
    const char* expected;
};

// Widens each path, calls the function and narrows the result, so the tables can be written as
// plain literals.
void ExpectEach(StringBase (*function)(WideView), std::initializer_list<Case> cases)
{
    for (const Case& each : cases)
        EXPECT_STREQ(NarrowStringBase(function(StringBase(each.path)).view()).c_str(), each.expected) << each.path;
}

TEST(Path, AbsoluteForms)
{
    for (const char* path : {"/", "/a", "C:\\", "c:/a", "\\\\server"})
        EXPECT_TRUE(IsAbsolutePath(path)) << path;
    // A drive path needs a single letter, a colon and a separator: C:a lacks the separator, and
    // 10:/a has two characters before the colon.
    for (const char* path : {"", "a/b", "\\a", "C:", "C:a", "1:\\a", "10:/a"})
        EXPECT_FALSE(IsAbsolutePath(path)) << path;
}

TEST(Path, NameAndDirectoryParts)
{
    ExpectEach(FileNamePart, {{"C:", ""}, {"C:\\a/b.txt", "b.txt"}, {"name", "name"}, {"/a/", ""}});
    ExpectEach(DirectoryPart, {{"C:\\", "C:\\"},
                               {"C:\\foo", "C:\\"},
                               {"C:\\a\\b\\", "C:\\a\\b"},
                               {"\\\\srv\\share\\x", "\\\\srv\\share"},
                               {"/a//b", "/a"},
                               {"/a", "/"},
                               {"a", ""}});
}

TEST(Path, Normalize)
{
    // An empty result means the path was refused. In C:\a\..\..\b the first .. removes a and the
    // second finds nothing left to remove. The server name counts as part of the root, so
    // \\srv\..\b is refused too.
    ExpectEach(NormalizePath, {{"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
                               {"C:\\a\\.\\b\\", "C:\\a\\b\\"},
                               {"C:\\a\\..\\..\\b", ""},
                               {"C:\\a\\...\\b", ""},
                               {"a\\..\\b", ""},
                               {"\\\\srv\\a\\..\\b.c", "\\\\srv\\b.c"},
                               {"\\\\srv\\..\\b", ""},
                               {"/a/../b/./c", "/b/c"},
                               {"/a/..", "/"}});
}

TEST(Path, JoinContinuesInTheStyleOfTheFirst)
{
    // The separator follows the first path, with a slash when that gives no hint. An absolute
    // second path replaces the first.
    EXPECT_EQ(JoinPath("/a", "b").view(), "/a/b");
    EXPECT_EQ(JoinPath("a", "b").view(), "a/b");
    EXPECT_EQ(JoinPath("C:\\a", "b").view(), "C:\\a\\b");
    EXPECT_EQ(JoinPath("a\\", "b").view(), "a\\b");
    EXPECT_EQ(JoinPath("/a", "D:\\b").view(), "D:\\b");
    EXPECT_EQ(JoinPath("", "b").view(), "b");
}

TEST(Path, Split)
{
    // The drive is both the input and the first output, so SplitPath must not overwrite it while
    // the path is still being read. A final ! marks a true result, which in these cases means that
    // drive, folder, name and extension were all found.
    const auto split = [](WideView path) {
        StringBase drive(path), directory, name, extension;
        const bool complete = SplitPath(drive, drive, directory, name, extension);
        return drive + u"|" + directory + u"|" + name + u"|" + extension + (complete ? u"!" : u"");
    };
    // Only the last dot of the name starts an extension, dots in folders do not count, and the
    // colon in "run 10:20" makes no drive.
    ExpectEach(split, {{"C:\\data\\run.atfx", "C:|\\data\\|run|.atfx!"},
                       {"C:\\data.d\\run", "C:|\\data.d\\|run|"},
                       {"C:run", "C:||run|"},
                       {"archive.tar.gz", "||archive.tar|.gz"},
                       {"/a.b/run 10:20.atfx", "|/a.b/|run 10:20|.atfx"},
                       {"", "|||"}});

    StringBase folder, fileName;
    SplitFilePath(u"C:\\a/b.c", &folder, &fileName);
    EXPECT_TRUE(folder.view() == u"C:\\a/" && fileName.view() == u"b.c");
}

} // namespace
} // namespace ov::qkt::osdep
