#include "plugin/logging/LogFile.h"

#include "platform/FileSystem.h"

namespace Kestrix::Logging {

namespace platform = ov::platform;

void LogFile::Open()
{
    constexpr char16_t kByteOrderMark = 0xFEFF;
    file_ = platform::File(path_, platform::Access::Append, platform::Creation::OpenAlways);
    if (file_.Size() == 0)
        file_.Write(&kByteOrderMark, sizeof kByteOrderMark);
    writer_.emplace(file_);
}

void LogFile::Write(ov::WideView text)
{
    if (path_.empty())
        return;
    try {
        if (!writer_)
            Open();
        writer_->Write(text.data(), text.size() * sizeof(char16_t));
    } catch (const std::exception&) {
        writer_.reset();
    }
}

void LogFile::Flush() noexcept
{
    try {
        if (writer_)
            writer_->Flush();
    } catch (const std::exception&) {
        writer_.reset();
    }
}

void LogFile::Close() noexcept
{
    Flush();
    writer_.reset();
    file_ = {};
}

void LogFile::CloseAndDelete()
{
    Close();
    platform::TryRemoveFile(path_);
}

void LogFile::SetPath(ov::WideView path)
{
    if (path == path_.view())
        return;
    Close();
    path_ = path;
}

} // namespace Kestrix::Logging
