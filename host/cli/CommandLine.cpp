/*
 * Turns the program's arguments into a CommandLine and answers questions about its options.
 * ParseCommandLine matches the first argument against a table of commands, takes as many paths as
 * the command needs, and requires all the rest to look like options. The options are kept whole,
 * as "name=value", and their names are not compared with the help text here. Option and LogPaths
 * look into that list later, and rely on the parser having let in no entry without an equals sign.
 */
#include "host/cli/CommandLine.h"

#include "platform/Utf8.h"
#include "qkt/Ascii.h"

#include <algorithm>

namespace tavhost {

const std::string_view kUsage = R"(usage: tavhost list    FILE     [OPTION=VALUE ...]
       tavhost dump    FILE     [OPTION=VALUE ...]
       tavhost convert IN OUT   [OPTION=VALUE ...]
       tavhost --help
)";

const std::string_view kOptionsHelp = R"(
  list      the application elements, with their base elements and numbers of instances
  dump      every instance with all its values, as one JSON object a line; what cannot be read
            is left out and reported on standard error, and the exit status is then 1
  convert   loads IN and saves it as OUT

The extension chooses the format: .atfx or .xatf (ATFX), .atf or .atm (ATF classic),
.stp or .tsf (ISO 10303-21), .exp (EXPRESS schema, read only); a file of any other is read as ATFX.

Options:
  components=yes                  save numeric columns in binary component files
  validate=yes                    check an ATFX file against its schemas, and warn in the log
  validatexsdfolder=FOLDER        where validation keeps the schemas
  readexternalcomponents=no       do not load the values of AoExternalComponent instances
  timeformat=PATTERN              times in ATFX files (YYYYMMDDhhmmssffffff)
  basemodelversion=asamNN         the version that a saved ATFX file names (asam29)
  enumrepresentation=numeric      ATF classic: save enumeration values as numbers
  writebasemodelenumstomodel=yes  ATF classic: declare the base model's enumerations too
  expfile=FILE                    the EXPRESS schema of an ISO 10303-21 file (FILE with .exp)
  stpschema=NAME                  the schema name that a saved ISO 10303-21 file gives
  model=                          read no data file, only expfile or stpschema=FILTER11
  adjustmodel=yes                 add environment, unit and quantity elements to a host's model
  adjustdata=yes                  the same, but leave the instances as they are
  useparentidquery=yes            tell the host that it may query by parent id
  logfile=LOG                     the log (FILE with .log appended); empty for none. Name one, and the
                                  ATF classic and ISO 10303-21 readers show in LOG.readerlog how far they got
)";

namespace {

struct Syntax {
    std::string_view word;
    CommandLine::Command command;
    // The paths that must follow the word; whatever stands behind them has to be an option.
    size_t files;
};

constexpr Syntax kCommands[] = {
    {"--help", CommandLine::Command::Help, 0},
    {"list", CommandLine::Command::List, 1},
    {"dump", CommandLine::Command::Dump, 1},
    {"convert", CommandLine::Command::Convert, 2},
};

bool IsOption(std::string_view argument)
{
    // The name must be one or more ASCII letters, while the value may be empty or hold further
    // equals signs: "model=" and "a=b=c" pass, "=x" and "my-file=1" do not.
    const size_t equals = argument.find('=');
    return equals != 0 && equals != std::string_view::npos &&
           std::ranges::all_of(argument.substr(0, equals), [](char letter) { return ov::qkt::IsAsciiAlpha(letter); });
}

} // namespace

std::optional<ov::WideView> CommandLine::Option(ov::WideView name) const
{
    // The first option of a name wins over later ones, and upper and lower case differ. Skipping
    // the name and one more character is valid because each parsed option has an equals sign.
    for (const ov::WideView option : options)
        if (option.substr(0, option.find(u'=')) == name)
            return option.substr(name.size() + 1);
    return std::nullopt;
}

std::vector<ov::StringBase> CommandLine::LogPaths(ov::WideView file) const
{
    // An absent option and an empty one differ: without logfile, "a.atf" logs to "a.atf.log";
    // "logfile=" gives no path; "logfile=run" gives "run" and "run.readerlog".
    const auto given = Option(u"logfile");
    if (!given)
        return {ov::StringBase::Concat(file, u".log")};
    if (given->empty())
        return {};
    return {*given, ov::StringBase::Concat(*given, u".readerlog")};
}

std::optional<CommandLine> ParseCommandLine(std::span<char* const> arguments)
{
    const Syntax* syntax = std::ranges::find(kCommands, arguments.empty() ? "" : arguments[0], &Syntax::word);
    // The word itself counts as an argument, so "convert IN" has two where more than two are
    // needed, and is refused. This check also keeps both subspan calls below within range.
    if (syntax == std::end(kCommands) || arguments.size() <= syntax->files)
        return std::nullopt;

    CommandLine line;
    line.command = syntax->command;
    for (const char* file : arguments.subspan(1, syntax->files))
        line.files.emplace_back(ov::platform::FromUtf8(file));
    for (const char* option : arguments.subspan(1 + syntax->files)) {
        if (!IsOption(option))
            return std::nullopt;
        line.options.emplace_back(ov::platform::FromUtf8(option));
    }
    return line;
}

} // namespace tavhost
