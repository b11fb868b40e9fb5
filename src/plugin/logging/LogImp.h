#pragma once

#include "plugin/logging/Log.h"
#include "plugin/logging/LogFile.h"

namespace Kestrix::Logging {

/// Writes to the outputs of a mask. The file and the mask must outlive it.
class ILogOutImp final : public ILogOut {
public:
    ILogOutImp(LogFile& file, const uint32_t& outputMask) : file_(file), outputMask_(outputMask) {}
    ILogOut& Write(WideView text) override;

private:
    ILogOut& PrintList(WideView format, ov::qkt::FormatArgs args) override;

    LogFile& file_;
    const uint32_t& outputMask_;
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

    void Close() override { file_.Close(); }
    void Flush() override;
    void CloseAndDelete() override { file_.CloseAndDelete(); }
    void SetLogFile(WideView path, uint32_t levelMask) override;
    uint32_t SetLevel(uint32_t levelMask) override { return levelMask_ = levelMask; }
    uint32_t SetOutputMask(uint32_t outputMask) override { return outputMask_ = outputMask; }
    ILogOut& Error() override { return real_ << u"ERROR: "; }
    ILogOut& Error(const char* file, int32_t line) override { return Locate(file, line).Error(); }
    ILogOut& Warning() override { return real_ << u"Warning: "; }
    ILogOut& Warning(const char* file, int32_t line) override { return Locate(file, line).Warning(); }
    ILogOut& Stream(uint32_t levelBits) override;
    ILogOut& RealStream() override { return real_; }
    void SetPath(WideView path) override { file_.SetPath(path); }

private:
    ILog& Locate(const char* file, int32_t line);

    LogFile file_;
    uint32_t levelMask_;
    uint32_t outputMask_ = kToFile | kToDebugger;
    ILogOutImp real_{file_, outputMask_};
    ILogOutNULL null_;
};

} // namespace Kestrix::Logging
