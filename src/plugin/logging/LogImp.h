#pragma once

#include "plugin/logging/Log.h"
#include "plugin/logging/LogFile.h"

namespace Kestrix::Logging {

/// Writes to the outputs of a mask. The file and the mask must outlive it.
///
/// A line that is the same as the one before it is counted, not written, so a file that makes the same complaint a
/// million times costs one line and a count. What may still become such a line is held back; the count and what is
/// held follow before the next other line and whenever `EndRepeats` or `EndFile` is called. Empty lines are never
/// counted.
class ILogOutImp final : public ILogOut {
public:
    ILogOutImp(LogFile& file, const uint32_t& outputMask) : file_(file), outputMask_(outputMask) {}
    ILogOut& Write(WideView text) override;
    void EndRepeats() noexcept;
    /// Also forgets the last line, as the next write may go to another file.
    void EndFile() noexcept
    {
        EndRepeats();
        lastLine_ = StringBase();
    }

private:
    ILogOut& PrintList(WideView format, ov::qkt::FormatArgs args) override;
    /// A piece of one line, with the line's end if it has one.
    void Take(WideView piece);
    void Emit(WideView text);

    LogFile& file_;
    const uint32_t& outputMask_;
    /// The last whole line that was written, with its line feed.
    StringBase lastLine_;
    /// The present line as far as it came.
    StringBase line_;
    /// Whether all of `line_` is held back, as the start of `lastLine_`.
    bool held_ = false;
    int64_t repeats_ = 0;
};

class ILogOutNULL final : public ILogOut {
public:
    ILogOut& Write(WideView) override { return *this; }

private:
    ILogOut& PrintList(WideView, ov::qkt::FormatArgs) override { return *this; }
};

/// A log to a file, the debugger and the console; at first, to the first two. With an empty path there is no file.
class ILogImp final : public ILog {
public:
    ILogImp(WideView path, uint32_t levelMask) : file_(path), levelMask_(levelMask) {}
    ~ILogImp() override { real_.EndRepeats(); }
    ILogImp(const ILogImp&) = delete;
    ILogImp& operator=(const ILogImp&) = delete;

    void Close() override;
    void Flush() override;
    void CloseAndDelete() override;
    void SetLogFile(WideView path, uint32_t levelMask) override;
    uint32_t SetLevel(uint32_t levelMask) override { return levelMask_ = levelMask; }
    uint32_t SetOutputMask(uint32_t outputMask) override { return outputMask_ = outputMask; }
    ILogOut& Error() override { return real_ << u"ERROR: "; }
    ILogOut& Error(const char* file, int32_t line) override { return Locate(file, line).Error(); }
    ILogOut& Warning() override { return real_ << u"Warning: "; }
    ILogOut& Warning(const char* file, int32_t line) override { return Locate(file, line).Warning(); }
    ILogOut& Stream(uint32_t levelBits) override;
    ILogOut& RealStream() override { return real_; }
    void SetPath(WideView path) override;

private:
    ILog& Locate(const char* file, int32_t line);

    LogFile file_;
    uint32_t levelMask_;
    uint32_t outputMask_ = kToFile | kToDebugger;
    ILogOutImp real_{file_, outputMask_};
    ILogOutNULL null_;
};

} // namespace Kestrix::Logging
