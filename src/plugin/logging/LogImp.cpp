#include "plugin/logging/LogImp.h"

#include "platform/Console.h"

namespace Kestrix::Logging {

ILogOut& ILogOutImp::Write(WideView text)
{
    while (!text.empty()) {
        const size_t lineEnd = text.find(u'\n');
        const WideView piece = text.substr(0, lineEnd == WideView::npos ? text.size() : lineEnd + 1);
        Take(piece);
        text.remove_prefix(piece.size());
    }
    return *this;
}

void ILogOutImp::Take(WideView piece)
{
    const size_t start = line_.size();
    if (start == 0)
        held_ = lastLine_.size() > 1;
    line_ += piece;
    const bool ends = piece.back() == u'\n';
    if (held_ && lastLine_.view().substr(start).starts_with(piece)) {
        if (ends) {
            ++repeats_;
            line_ = StringBase();
        }
        return;
    }
    if (held_) {
        held_ = false;
        EndRepeats();
        Emit(line_);
    } else {
        Emit(piece);
    }
    if (ends) {
        lastLine_ = std::move(line_);
        line_ = StringBase();
    }
}

void ILogOutImp::EndRepeats() noexcept
{
    try {
        if (repeats_ > 0) {
            const StringBase count(u"The line above repeats " + StringBase(std::to_string(repeats_)) +
                                   u" more times.\n");
            repeats_ = 0;
            Emit(count);
            lastLine_ = count;
        }
        if (held_) {
            held_ = false;
            Emit(line_);
        }
    } catch (const std::exception&) {
        repeats_ = 0;
    }
}

void ILogOutImp::Emit(WideView text)
{
    if (outputMask_ & kToFile)
        file_.Write(text);
    if (outputMask_ & kToDebugger)
        ov::platform::WriteDebugOutput(text);
    if (outputMask_ & kToConsole)
        ov::platform::WriteStandardOutput(text);
}

ILogOut& ILogOutImp::PrintList(WideView format, ov::qkt::FormatArgs args)
{
    constexpr size_t kMaxPrinted = 2047;
    return Write(ov::qkt::FormatList(format, args).view().substr(0, kMaxPrinted));
}

void ILogImp::Close()
{
    real_.EndRepeats();
    file_.Close();
}

void ILogImp::CloseAndDelete()
{
    real_.EndFile();
    file_.CloseAndDelete();
}

void ILogImp::SetPath(WideView path)
{
    if (path != file_.path())
        real_.EndFile();
    file_.SetPath(path);
}

void ILogImp::Flush()
{
    real_.EndRepeats();
    file_.Flush();
    if (outputMask_ & kToConsole)
        ov::platform::FlushStandardOutput();
}

void ILogImp::SetLogFile(WideView path, uint32_t levelMask)
{
    SetLevel(levelMask);
    SetPath(path);
}

ILogOut& ILogImp::Stream(uint32_t levelBits)
{
    return levelBits & levelMask_ ? RealStream() : null_;
}

ILog& ILogImp::Locate(const char* file, int32_t line)
{
    real_ << file << u"(" << line << u"): ";
    return *this;
}

} // namespace Kestrix::Logging
