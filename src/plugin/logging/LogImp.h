#pragma once

#include "plugin/logging/Log.h"
#include "plugin/logging/LogFile.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kestrix::Logging {

/// Writes to the outputs of a mask. The file and the mask must outlive it.
///
/// A file that makes the same few complaints a million times costs a few lines and their counts, so each line is held
/// back until it ends:
/// - A line that is the same as the one before it is counted, not written. The count follows before the next other
///   line: "The line above repeats N more times."
/// - A line that was written `kMaxWrites` times already is counted, not written. Each such line is written once more
///   with its count at the end: "This line came N more times, left out above: <the line>".
/// The end is whenever `WriteHeldBack` or `EndFile` is called, which also writes what there is of an unfinished line;
/// from then on lines are counted afresh. Empty lines are never counted.
class ILogOutImp final : public ILogOut {
public:
    /// How often a line is written from one end to the next.
    static constexpr int64_t kMaxWrites = 10;

    ILogOutImp(LogFile& file, const uint32_t& outputMask) : file_(file), outputMask_(outputMask) {}
    ILogOut& Write(WideView text) override;
    void WriteHeldBack() noexcept;
    /// Also forgets the last line, as the next write may go to another file.
    void EndFile() noexcept
    {
        WriteHeldBack();
        lastLine_ = StringBase();
    }

private:
    struct Tally {
        int64_t written = 0;
        int64_t leftOut = 0;
    };
    struct LineHash {
        using is_transparent = void;
        size_t operator()(WideView line) const noexcept { return std::hash<WideView>()(line); }
    };
    using Tallies = std::unordered_map<std::u16string, Tally, LineHash, std::equal_to<>>;

    ILogOut& PrintList(WideView format, ov::qkt::FormatArgs args) override;
    /// A piece of one line, with the line's end if it has one.
    void Take(WideView piece);
    void TakeLine(StringBase line);
    /// Whether the line has been written often enough; if so, counts it.
    bool LeaveOut(WideView line);
    void EndRepeats();
    void WriteLeftOut();
    void Emit(WideView text);

    LogFile& file_;
    const uint32_t& outputMask_;
    /// The last whole line that was written, with its line feed.
    StringBase lastLine_;
    /// The present line as far as it came.
    StringBase line_;
    /// Whether the start of `line_` is written already, by an end that came before the line's.
    bool started_ = false;
    int64_t repeats_ = 0;
    Tallies tallies_;
    /// The lines that were left out, in the order in which that first happened.
    std::vector<const Tallies::value_type*> leftOut_;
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
    ~ILogImp() override { real_.WriteHeldBack(); }
    ILogImp(const ILogImp&) = delete;
    ILogImp& operator=(const ILogImp&) = delete;

    void Close() override;
    void Flush() override;
    void CloseAndDelete() override;
    void SetLogFile(WideView path, uint32_t levelMask) override;
    uint32_t SetLevel(uint32_t levelMask) override { return levelMask_ = levelMask; }
    uint32_t SetOutputMask(uint32_t outputMask) override;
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
