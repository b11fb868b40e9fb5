#include "platform/OptionalLog.h"

namespace ov::platform {

OptionalLog::~OptionalLog()
{
    try {
        if (writer_)
            writer_->Flush();
    } catch (const SystemError&) {
        // A log that is cut short is no reason to fail.
    }
}

void OptionalLog::Open(PathView path)
{
    try {
        file_ = File(path, Access::Write, Creation::CreateAlways);
        writer_.emplace(file_);
    } catch (const SystemError&) {
        writer_.reset();
    }
}

void OptionalLog::Write(std::string_view text)
{
    try {
        if (writer_)
            writer_->WriteText(text);
    } catch (const SystemError&) {
        writer_.reset();
    }
}

} // namespace ov::platform
