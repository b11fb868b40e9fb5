/*
 * Writes a log whose platform errors never reach the read; an empty `writer_` means that text is
 * dropped.
 */
#include "util/parse/ParseLog.h"

#include "qkt/Format.h"

namespace ov::util::parse {

using namespace platform;

ParseLog::~ParseLog()
{
    try {
        // Flushing here lets an error be caught.
        if (writer_)
            writer_->Flush();
    } catch (const SystemError&) {
        // A log that is cut short is no reason to fail.
    }
}

void ParseLog::Open(PathView path)
{
    try {
        file_ = File(path, Access::Write, Creation::CreateAlways);
        writer_.emplace(file_);
    } catch (const SystemError&) {
        writer_.reset();
    }
}

void ParseLog::Write(std::string_view text)
{
    try {
        if (writer_)
            writer_->WriteText(text);
    } catch (const SystemError&) {
        // Without a writer, later calls do nothing.
        writer_.reset();
    }
}

void ParseLog::Stop(std::string_view reason)
{
    Write(reason);
    // `RunParser` turns this into `ParseResult::Stopped`.
    throw ParseStopped{};
}

void ParseLog::WriteStatus(ParseResult result)
{
    Write(Format("Status=%ld\n", result).view());
}

} // namespace ov::util::parse
