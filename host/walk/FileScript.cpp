#include "host/StatusMeaning.h"
#include "host/walk/Walk.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "plugin/hosttypes/FileInterface.h"
#include "qkt/Format.h"
#include "qkt/TextTools.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A script line is an operation and its paths, separated by tabs: `copy`, `rename` or `move` SOURCE TARGET, `delete`,
/// `components` or `writable` PATH. The transcript repeats each line and adds a tab and what the plugin answered: "OK"
/// (with the files for `components`), "true" or "false", or "status CODE (meaning): message".
namespace tavwalk {
namespace {

using namespace Kestrix;
using ov::StringBase;
using ov::WideView;
namespace platform = ov::platform;

constexpr char kFieldSeparator = '\t';
constexpr std::u16string_view kTemporaryEnd = u".tmp";

/// The fields of one line of the script, in UTF-8 as the script has them.
using Fields = std::vector<std::string_view>;

Fields SplitFields(std::string_view line)
{
    Fields fields;
    for (size_t start = 0;;) {
        const size_t end = line.find(kFieldSeparator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

StringBase Wide(std::string_view text)
{
    return WideView(platform::FromUtf8(text));
}

/// Every absolute path beneath `folder` in `text` made relative to it.
std::u16string RelativeTo(std::u16string_view folder, WideView text)
{
    std::u16string prefix(folder);
    if (!prefix.ends_with(u'/'))
        prefix += u'/';
    return std::u16string(ov::qkt::ReplaceAllCopy(text, prefix, u"").view());
}

/// The plugin sets files aside under names with random digits, "<name>~<digits>.tmp"; a message that names one gets
/// "<name>~#.tmp", so that it reads alike on every run.
std::u16string MaskRandomNames(std::u16string text)
{
    for (size_t tilde = text.find(u'~'); tilde != std::u16string::npos; tilde = text.find(u'~', tilde + 1)) {
        size_t end = tilde + 1;
        while (end < text.size() && std::u16string_view(u"0123456789abcdef").find(text[end]) != std::u16string::npos)
            ++end;
        if (end > tilde + 1 && std::u16string_view(text).substr(end).starts_with(kTemporaryEnd))
            text.replace(tilde + 1, end - tilde - 1, u"#");
    }
    return text;
}

/// A located failure starts "Name(line): ERROR(code): ". The line is where the code raised it, which moves with every
/// edit of the code and tells a user nothing, so it reads "Name(#)".
std::u16string MaskLineNumbers(std::u16string text)
{
    constexpr std::u16string_view kLocated = u"): ERROR(";
    for (size_t end = text.find(kLocated); end != std::u16string::npos; end = text.find(kLocated, end + 1)) {
        size_t start = end;
        while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9')
            --start;
        if (start < end && start > 0 && text[start - 1] == u'(') {
            text.replace(start, end - start, u"#");
            end = start;
        }
    }
    return text;
}

/// Line ends and tabs would split the transcript's line, so they are spelled out.
std::string OneLine(std::u16string_view text)
{
    std::string line;
    for (const char byte : platform::ToUtf8(text)) {
        if (byte == '\n')
            line += "\\n";
        else if (byte == '\r')
            line += "\\r";
        else if (byte == kFieldSeparator)
            line += "\\t";
        else
            line += byte;
    }
    return line;
}

std::string Describe(const ToIntMsgKx& status, std::u16string_view folder)
{
    const std::u16string message =
        MaskLineNumbers(MaskRandomNames(RelativeTo(folder, ov::qkt::Trimmed(status.GetMessage(), u" \r\n"))));
    return std::string(ov::Format("status %d (%s): ", status.GetCode(), tavhost::MeaningOf(status.GetCode())).view()) +
           OneLine(message);
}

/// Runs `work` and answers what it printed, or the failure. No failure leaves this function.
std::string Outcome(const std::function<std::string()>& work, std::u16string_view folder)
{
    try {
        return work();
    } catch (const ToIntMsgKx& status) {
        return Describe(status, folder);
    } catch (cErrCodeKx code) {
        return Describe(ToIntMsgKx(code), folder);
    } catch (const std::exception& error) {
        return "exception: " + OneLine(RelativeTo(folder, Wide(error.what())));
    } catch (...) {
        return "unknown exception";
    }
}

using PairOperation = void (plugin::IFile::*)(const StringBase&, const StringBase&);

/// The work of one operation on its paths, or nothing when the line names no operation of that many paths.
std::optional<std::function<std::string()>> WorkOf(plugin::IFile& files, const Fields& fields,
                                                   std::u16string_view folder)
{
    const std::string_view name = fields[0];
    constexpr struct {
        std::string_view name;
        PairOperation operation;
    } kPairs[] = {{"copy", &plugin::IFile::Copy}, {"rename", &plugin::IFile::Rename}, {"move", &plugin::IFile::Move}};
    if (fields.size() == 3) {
        for (const auto& pair : kPairs)
            if (name == pair.name)
                return [&files, operation = pair.operation, source = Wide(fields[1]), target = Wide(fields[2])] {
                    (files.*operation)(source, target);
                    return std::string("OK");
                };
        return std::nullopt;
    }
    if (fields.size() != 2)
        return std::nullopt;
    const StringBase path = Wide(fields[1]);
    if (name == "delete")
        return [&files, path] {
            files.Delete(path);
            return std::string("OK");
        };
    if (name == "writable")
        return [&files, path] { return std::string(files.IsWritable(path) ? "true" : "false"); };
    if (name == "components")
        return [&files, path, folder] {
            ov::StringBaseVector paths;
            files.GetComponentFiles(path, paths);
            std::string text = "OK";
            for (const StringBase& component : paths)
                text += kFieldSeparator + OneLine(RelativeTo(folder, component));
            return text;
        };
    return std::nullopt;
}

plugin::IFile* QueryFiles(const tavhost::Plugin& library)
{
    void* object = nullptr;
    ToIntMsgKx status;
    library.QueryInterface(nullptr, plugin::IFile::kId, &object, &status);
    return status == cErrCodeKx::Ok ? static_cast<plugin::IFile*>(object) : nullptr;
}

} // namespace

int RunFileScript(const tavhost::Plugin& library, ov::WideView script, const tavhost::Output& out)
{
    std::string text;
    try {
        text = platform::ReadTextFile(script);
    } catch (const std::exception& error) {
        out(std::string("files: the script cannot be read: ") + error.what() + "\n");
        return 1;
    }
    const IntrusivePtr<plugin::IFile> files = IntrusivePtr<plugin::IFile>::Adopt(QueryFiles(library));
    if (!files) {
        out("files: the plugin serves no file interface\n");
        return 1;
    }
    // The two builds run in different folders, so every path that the plugin answers is made relative to this one.
    const std::u16string folder = platform::CurrentDirectory();

    std::string_view rest = text;
    for (uint32_t number = 1; !rest.empty(); ++number) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        if (line.empty())
            continue;
        const Fields fields = SplitFields(line);
        const auto work = WorkOf(*files, fields, folder);
        const std::string outcome =
            work ? Outcome(*work, folder) : ov::Format("line %u is no operation", number).c_str();
        out(std::string(line) + kFieldSeparator + outcome + "\n");
    }
    return 0;
}

} // namespace tavwalk
