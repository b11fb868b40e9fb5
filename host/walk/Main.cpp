#include "host/walk/Walk.h"
#include "platform/Console.h"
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
    ov::platform::WriteStandardError(kUsage);
    return 2;
}
