#include "host/StatusMeaning.h"
#include "host/walk/Walk.h"
#include "platform/Console.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "qkt/Format.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace {

namespace platform = ov::platform;

constexpr std::string_view kUsage = "usage: tavwalk --plugin LIB walk --seed N [--steps K] FILE [OPTION=VALUE ...]\n"
                                    "       tavwalk --plugin LIB files SCRIPT\n";

enum ExitCode { Success = 0, Failure = 1, BadArguments = 2 };

constexpr uint32_t kDefaultSteps = 60;

/// What the command line asks for.
struct Request {
    ov::StringBase plugin;
    bool walk = true;
    uint64_t seed = 0;
    uint32_t steps = kDefaultSteps;
    /// The file to walk, or the script of file operations.
    ov::StringBase file;
    std::vector<ov::StringBase> options;
};

template <class Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ov::StringBase Wide(std::string_view text)
{
    return ov::StringBase(platform::FromUtf8(text));
}

/// Nothing when the arguments, which start behind the program's name, make no request.
std::optional<Request> Parse(std::span<const std::string_view> arguments)
{
    if (arguments.size() < 4 || arguments[0] != "--plugin")
        return std::nullopt;
    Request request;
    request.plugin = Wide(arguments[1]);
    const std::string_view command = arguments[2];
    auto rest = arguments.subspan(3);
    if (command == "files") {
        request.walk = false;
        if (rest.size() != 1)
            return std::nullopt;
        request.file = Wide(rest[0]);
        return request;
    }
    if (command != "walk" || rest.size() < 3 || rest[0] != "--seed")
        return std::nullopt;
    const auto seed = ParseNumber<uint64_t>(rest[1]);
    if (!seed)
        return std::nullopt;
    request.seed = *seed;
    rest = rest.subspan(2);
    if (rest.size() >= 2 && rest[0] == "--steps") {
        const auto steps = ParseNumber<uint32_t>(rest[1]);
        if (!steps)
            return std::nullopt;
        request.steps = *steps;
        rest = rest.subspan(2);
    }
    if (rest.empty())
        return std::nullopt;
    request.file = Wide(rest[0]);
    for (const std::string_view option : rest.subspan(1)) {
        if (option.find('=') == std::string_view::npos || option.starts_with('='))
            return std::nullopt;
        request.options.push_back(Wide(option));
    }
    return request;
}

int Run(const Request& request)
{
    // The plugin's parsers trace to standard output, which is kept for the transcript alone.
    const platform::File transcript = platform::DivertStandardOutput();
    platform::BufferedWriter writer(transcript);
    // Each piece goes out at once, so that what a crashing plugin left undone shows where it stopped.
    const tavhost::Output out = [&](std::string_view text) {
        writer.Write(text);
        writer.Flush();
    };
    const tavhost::Plugin plugin(request.plugin);
    return request.walk ? tavwalk::RunWalk(plugin, request.file, request.options, request.seed, request.steps, out)
                        : tavwalk::RunFileScript(plugin, request.file, out);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto request = Parse(arguments);
    if (!request) {
        platform::WriteStandardError(kUsage);
        return BadArguments;
    }
    try {
        return Run(*request);
    } catch (const Kestrix::ToIntMsgKx& status) {
        platform::WriteStandardError(ov::Format(u"tavwalk: status %d (%s)\n  %s\n", status.GetCode(),
                                                tavhost::MeaningOf(status.GetCode()), status.GetMessage())
                                         .view());
    } catch (Kestrix::cErrCodeKx code) {
        platform::WriteStandardError(ov::Format(u"tavwalk: status %d (%s)\n", code, tavhost::MeaningOf(code)).view());
    } catch (const std::exception& error) {
        platform::WriteStandardError(ov::Format(u"tavwalk: %s\n", error.what()).view());
    }
    return Failure;
}
