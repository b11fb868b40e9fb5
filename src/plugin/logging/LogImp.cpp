#include "plugin/logging/LogImp.h"

#include "platform/Console.h"

#include <utility>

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
    line_ += piece;
    if (started_)
        Emit(piece);
    if (piece.back() != u'\n')
        return;
    StringBase line = std::exchange(line_, StringBase());
    if (std::exchange(started_, false))
        lastLine_ = std::move(line);
    else
        TakeLine(std::move(line));
}

void ILogOutImp::TakeLine(StringBase line)
{
    const bool empty = line.size() == 1;
    if (!empty && line.view() == lastLine_.view()) {
        ++repeats_;
        return;
    }
    EndRepeats();
    if (!empty && LeaveOut(line)) {
        // What comes next does not follow the line above.
        lastLine_ = StringBase();
        return;
    }
    Emit(line);
    lastLine_ = std::move(line);
}

bool ILogOutImp::LeaveOut(WideView line)
{
    auto found = tallies_.find(line);
    if (found == tallies_.end())
        found = tallies_.emplace(line, Tally()).first;
    Tally& tally = found->second;
    if (tally.written < kMaxWrites) {
        ++tally.written;
        return false;
    }
    if (tally.leftOut++ == 0)
        leftOut_.push_back(&*found);
    return true;
}

void ILogOutImp::EndRepeats()
{
    if (repeats_ == 0)
        return;
    StringBase count(u"The line above repeats " + StringBase(std::to_string(repeats_)) + u" more times.\n");
    repeats_ = 0;
    Emit(count);
    lastLine_ = std::move(count);
}

void ILogOutImp::WriteLeftOut()
{
    for (const Tallies::value_type* entry : leftOut_) {
        StringBase count(u"This line came " + StringBase(std::to_string(entry->second.leftOut)) +
                         u" more times, left out above: " + entry->first);
        Emit(count);
        lastLine_ = std::move(count);
    }
    leftOut_.clear();
    tallies_.clear();
}

void ILogOutImp::WriteHeldBack() noexcept
{
    try {
        EndRepeats();
        WriteLeftOut();
        if (!line_.empty() && !started_) {
            Emit(line_);
            started_ = true;
        }
    } catch (const std::exception&) {
        repeats_ = 0;
        leftOut_.clear();
        tallies_.clear();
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
    real_.WriteHeldBack();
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
    real_.WriteHeldBack();
    file_.Flush();
    if (outputMask_ & kToConsole)
        ov::platform::FlushStandardOutput();
}

uint32_t ILogImp::SetOutputMask(uint32_t outputMask)
{
    // What was held back goes where it would have gone when it came.
    real_.WriteHeldBack();
    return outputMask_ = outputMask;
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
