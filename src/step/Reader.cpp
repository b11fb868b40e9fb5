/*
 * Feeds text from a file or an open stream to one parser and turns its result into an error code.
 * Each read works on a fresh StepReadState, so no parser state carries over to the next; just the
 * store and the log outlive it. Reads by path also write the result to the log, which the stream
 * read does not.
 */
#include "step/Reader.h"

#include "model/Structure.h"
#include "step/ReadState.h"

#include <optional>

namespace Kestrix::step {
namespace {

using namespace ov::util::parse;

ParseResult StepExpressParser(ToStructureKx& store, std::string_view text, ParseLog& log)
{
    StepReadState state(store, text, log);
    return RunParser([&] { return stepparse(state); });
}

cErrCodeKx StatusOf(ParseResult result)
{
    return result == ParseResult::Accepted ? cErrCodeKx::Ok : cErrCodeKx::Failed;
}

/// False at the end of the stream.
bool ReadLine(std::FILE* stream, std::string& line)
{
    line.clear();
    int c = 0;
    while ((c = std::getc(stream)) != EOF && c != '\n')
        line += static_cast<char>(c);
    // Without this, the end lines of a file with CR LF breaks would not match in
    // ReadThroughEndLine.
    if (c == '\n' && line.ends_with('\r'))
        line.pop_back();
    // A last line without a line break still counts; the call after it answers false.
    return c != EOF || !line.empty();
}

std::optional<std::string> ReadSourceText(WideView path)
{
    try {
        return ov::platform::ReadTextFile(path);
    } catch (const ov::platform::SystemError&) {
        return std::nullopt;
    }
}

cErrCodeKx ReadExpressText(ToStructureKx& store, std::string_view text, ParseLog& log)
{
    const ParseResult result = StepExpressParser(store, text, log);
    log.WriteStatus(result);
    return StatusOf(result);
}

std::string ReadThroughEndLine(std::FILE* stream)
{
    std::string text;
    // The end line is appended before the condition tests it, so the parser sees it too. The match
    // is exact: with a blank after the semicolon, reading goes on.
    for (std::string line; line != "END-ISO-10303-21;" && line != "END_SCHEMA;" && ReadLine(stream, line);)
        text.append(line) += '\n';
    return text;
}

} // namespace

cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, bool log)
{
    const std::optional<std::string> text = ReadSourceText(path);
    if (!text)
        return cErrCodeKx::CannotOpenFile;
    ParseLog readLog;
    if (log)
        readLog.Open(store.GetReaderLogPath());
    return ReadExpressText(store, *text, readLog);
}

cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, ParseLog* log)
{
    const std::optional<std::string> text = ReadSourceText(path);
    if (!text)
        return cErrCodeKx::CannotOpenFile;
    // Stands in for a missing log and is never opened.
    ParseLog none;
    return ReadExpressText(store, *text, log ? *log : none);
}

cErrCodeKx ReadStepFile(ToStructureKx* store, std::FILE* stream, bool log)
{
    if (!store)
        return cErrCodeKx::NoStore;
    if (!stream)
        return cErrCodeKx::FileOperationFailed;
    ParseLog readLog;
    if (log)
        readLog.Open(store->GetReaderLogPath());
    return StatusOf(StepExpressParser(*store, ReadThroughEndLine(stream), readLog));
}

} // namespace Kestrix::step
