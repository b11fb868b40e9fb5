#include "host/Reports.h"
#include "host/StatusMeaning.h"
#include "host/cli/CommandLine.h"
#include "platform/Console.h"
#include "platform/FileFormat.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"
#include "qkt/Format.h"
#include "qkt/TextCompare.h"
#include "qkt/TextTools.h"
#include "qkt/osdep/Path.h"

namespace tavhost {
namespace {

namespace platform = ov::platform;
using Command = CommandLine::Command;

enum ExitCode { Success = 0, Failure = 1, BadArguments = 2 };

/// The build tree and an installation both have bin/ beside lib/.
StringBase PluginPath()
{
    return ov::JoinPath(ov::SplitPath(platform::ExecutablePath()).folder(), u"../lib/libtvpAtf.so");
}

/// A question about a file that the system cannot answer has no place in a report, which must go out all the same.
template <class Question>
bool SurelyAnswers(Question question, const StringBase& path) noexcept
{
    try {
        return question(path);
    } catch (const std::exception&) {
        return false;
    }
}

/// What stands at a path where a data file should be, when it is surely none; nothing where it may be one or the
/// system cannot say.
std::optional<WideView> SurelyNoFile(const StringBase& path) noexcept
{
    try {
        const std::optional<platform::FileStatus> status = platform::StatusOf(path);
        if (!status)
            return u"There is no such file.";
        if (status->kind == platform::FileKind::Directory)
            return u"It is a folder, not a file.";
        if (status->kind != platform::FileKind::Regular)
            return u"It is no regular file.";
    } catch (const std::exception&) {
        // The plugin's answer stands.
    }
    return std::nullopt;
}

/// A line that names the extension of `file` where it chooses no format, for the report of a failure. The plugin
/// reads a file of any other extension as ATFX, and writes no schema alone.
StringBase ExtensionNote(WideView file, bool saved)
{
    const WideView extension = ov::SplitPath(file).extension;
    StringBase known;
    for (const auto& [candidate, format] : platform::FormatExtensions()) {
        if (format != platform::FileFormat::Express || !saved) {
            if (ov::qkt::EqualsNoCase(extension, candidate))
                return {};
            known += (known.empty() ? u"" : u", ") + StringBase(candidate);
        }
    }
    const StringBase what = extension.empty() ? StringBase(u"A name without an extension")
                                              : u"The extension '" + StringBase(extension) + u"'";
    return ov::Format(saved ? u"  %s chooses no format to write (%s).\n"
                            : u"  %s chooses no format (%s), so the file is read as ATFX.\n",
                      what, known);
}

bool IsSurelyThere(const StringBase& path) noexcept
{
    return SurelyAnswers([](const StringBase& file) { return platform::Exists(file); }, path);
}

/// The readers report a missing file as they do a damaged one. Where the file cannot be looked at, the plugin's own
/// answer stands.
void Load(DataFile& data, const CommandLine& line)
{
    try {
        data.Load();
    } catch (ToIntMsgKx& status) {
        if (const std::optional<WideView> what = SurelyNoFile(line.files[0]); what && !line.Option(u"model"))
            status.SetText(StringBase(*what));
        throw;
    }
}

/// `note` comes before the plugin's message, and ends with a line break.
StringBase Describe(const ToIntMsgKx& status, WideView subject, WideView note = {})
{
    StringBase text =
        ov::Format(u"tavhost: %s: status %d (%s)\n", subject, status.GetCode(), MeaningOf(status.GetCode())) + note;
    if (const StringBase message = ov::qkt::Trimmed(status.GetMessage(), u" \r\n"); !message.empty())
        ov::AppendFormat(text, u"  %s\n", message);
    return text;
}

/// Points at the logs that tell more, those that exist.
StringBase LogLines(const CommandLine& line, WideView file)
{
    StringBase text;
    for (const StringBase& log : line.LogPaths(file))
        if (IsSurelyThere(log))
            ov::AppendFormat(text, u"  log: %s\n", log);
    return text;
}

/// Answers whether everything could be read; what could not is reported as it turns up, and the logs after the last.
bool Print(const CommandLine& line, DataFile& data, platform::FileHandle target, WideView file)
{
    platform::BufferedWriter writer(target);
    const Output out = [&](std::string_view text) { writer.Write(text); };
    size_t problems = 0;
    if (line.command == Command::List) {
        List(data, out);
    } else {
        problems = Dump(data, out, [&](WideView where, const ToIntMsgKx& status) {
            const StringBase subject = ov::Format(u"%s: %s", file, where);
            platform::WriteStandardError(Describe(status, subject).view());
        });
    }
    writer.Flush();
    if (problems > 0)
        platform::WriteStandardError(LogLines(line, file).view());
    return problems == 0;
}

/// `file` is kept at the file being worked on, for the report of a failure. Answers whether all went well.
bool Run(const Plugin& plugin, const CommandLine& line, StringBase& file)
{
    // The plugin's parsers trace to standard output, which is kept for the result alone.
    const platform::File result = platform::DivertStandardOutput();

    file = line.files[0];
    DataFile data(plugin, OptionText(file, line.options));
    Load(data, line);
    if (line.command == Command::Convert) {
        file = line.files[1];
        data.SetOptions(OptionText(file, line.options));
        data.Save();
        return true;
    }
    try {
        return Print(line, data, result, file);
    } catch (const platform::SystemError&) {
        file = u"standard output";
        throw;
    }
}

void Report(const ToIntMsgKx& status, const StringBase& file, const CommandLine& line)
{
    const bool saved = line.files.size() > 1 && file == line.files[1];
    const bool loaded = file == line.files[0] && !line.Option(u"model");
    const StringBase note = saved || loaded ? ExtensionNote(file, saved) : StringBase();
    platform::WriteStandardError((Describe(status, file, note) + LogLines(line, file)).view());
}

ExitCode Execute(const CommandLine& line)
{
    StringBase file = PluginPath();
    try {
        const Plugin plugin(file);
        return Run(plugin, line, file) ? Success : Failure;
    } catch (const ToIntMsgKx& status) {
        Report(status, file, line);
    } catch (cErrCodeKx code) {
        Report(ToIntMsgKx(code), file, line);
    } catch (const std::exception& error) {
        platform::WriteStandardError(ov::Format(u"tavhost: %s: %s\n", file, error.what()).view());
    }
    return Failure;
}

} // namespace
} // namespace tavhost

int main(int argc, char** argv)
{
    using namespace tavhost;
    const auto line = ParseCommandLine(std::span(argv + 1, argv + argc));
    if (!line) {
        platform::WriteStandardError(kUsage);
        return BadArguments;
    }
    if (line->command != Command::Help)
        return Execute(*line);
    platform::WriteStandardOutput(kUsage);
    platform::WriteStandardOutput(kOptionsHelp);
    return Success;
}
