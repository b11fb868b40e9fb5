/*
 * Common ground for tests that drive the plugin: one plugin object per process, and for each test
 * a folder of its own in which files are opened, saved and handled by shell commands. File names
 * given to the helpers are resolved in that folder.
 */
#pragma once

#include "host/Reports.h"
#include "support/LogText.h"

namespace test {

using namespace tavhost;

inline const Plugin& ThePlugin()
{
    static const Plugin plugin(ov::platform::FromUtf8(PLUGIN_PATH));
    return plugin;
}

template <class T>
ValueSequence Sequence(std::initializer_list<T> values)
{
    // The sequence is built from a pointer to the list's array. In a call such as Sequence({1, 2})
    // that array lasts until the full expression ends, so pass the result on there.
    return {kDataTypeOf<T>, static_cast<int32_t>(values.size()), values.begin()};
}

template <class T>
std::vector<T> Elements(const ValueSequence& values)
{
    return {values.Elements<T>().begin(), values.Elements<T>().end()};
}

inline std::string DumpText(DataFile& file)
{
    std::string text;
    Dump(file, [&](std::string_view piece) { text += piece; });
    return text;
}

struct ShellResult {
    int exitCode;
    std::string output;
    std::string errors;
};

class HostTest : public testing::Test {
protected:
    /// A driver on a file of the test's folder, not yet loaded. Each option is "name=value".
    std::unique_ptr<DataFile> Open(std::string_view name, const std::vector<StringBase>& options = {}) const
    {
        return std::make_unique<DataFile>(ThePlugin(), OptionText(folder.WidePath(name), options));
    }

    std::unique_ptr<DataFile> Load(std::string_view name, const std::vector<StringBase>& options = {}) const
    {
        auto file = Open(name, options);
        file->Load();
        return file;
    }

    void SaveAs(DataFile& file, std::string_view name, const std::vector<StringBase>& options = {}) const
    {
        // The path travels with the options, so this can save under another name than the file was
        // opened with.
        file.SetOptions(OptionText(folder.WidePath(name), options));
        file.Save();
    }

    /// Runs a command line in the test's folder.
    ShellResult Shell(const std::string& command) const
    {
        // Output goes to a second folder, so it never mixes with the test's files.
        const TempFolder streams;
        const int status = std::system(
            ("cd '" + folder.Path() + "' && (" + command + ") >" + streams.Path("out") + " 2>" + streams.Path("err"))
                .c_str());
        return {WEXITSTATUS(status), streams.Read("out"), streams.Read("err")};
    }
    ShellResult Tavhost(const std::string& arguments) const { return Shell("'" TAVHOST_PATH "' " + arguments); }
    /// Loading writes logs, so tests work on copies.
    void CopyExamples() const { ASSERT_EQ(Shell("cp '" EXAMPLES_PATH "'/*.* . && rm -f *.log").exitCode, 0); }

    TempFolder folder;
};

} // namespace test
