#include "host/walk/Walk.h"
#include "platform/Console.h"
#include "platform/Path.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"
#include "qkt/Format.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage = "usage: tavwalk --plugin LIB walk --seed N [--steps K] FILE [OPTION=VALUE ...]\n"
                                    "       tavwalk --plugin LIB files SCRIPT\n";

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() < 4 || arguments[0] != "--plugin") {
        ov::platform::WriteStandardError(kUsage);
        return 2;
    }
    if (arguments.size() == 4 && arguments[2] == "files") {
        try {
            const tavhost::Plugin plugin(ov::platform::FromNativePath(arguments[1]));
            // The plugin's parsers trace to standard output, which is kept for the transcript.
            const ov::platform::File result = ov::platform::DivertStandardOutput();
            ov::platform::BufferedWriter writer(result);
            const int status = tavwalk::RunFileScript(plugin, ov::platform::FromNativePath(arguments[3]),
                                                      [&](std::string_view text) { writer.Write(text); });
            writer.Flush();
            return status;
        } catch (const std::exception& error) {
            ov::platform::WriteStandardError(std::string("tavwalk: ") + error.what() + "\n");
            return 1;
        } catch (...) {
            ov::platform::WriteStandardError("tavwalk: the plugin cannot be started\n");
            return 1;
        }
    }
    ov::platform::WriteStandardError(kUsage);
    return 2;
}
