/*
 * Prints parser complaints on the standard output in fixed wording.
 */
#include "util/parse/Parse.h"

#include "platform/Console.h"
#include "qkt/Format.h"

namespace ov::util::parse {

void PrintParseError(std::string_view message)
{
    // Any other message, such as Bison's `memory exhausted`, counts as an overflow.
    const std::string_view text = message == "syntax error" ? "parse error" : "parser stack overflow";
    platform::WriteStandardOutput(Format("----->%s\n", text).view());
}

void PrintStrayByte(std::string_view byte)
{
    platform::WriteStandardOutput(Format("TokSon(%s)\n", byte).view());
}

} // namespace ov::util::parse
