#include "plugin/logging/LogImp.h"

#include "platform/Console.h"

namespace Kestrix::Logging {

ILogOut& ILogOutImp::Write(WideView text)
{
    if (outputMask_ & kToFile)
        file_.Write(text);
    if (outputMask_ & kToDebugger)
        ov::platform::WriteDebugOutput(text);
    if (outputMask_ & kToConsole)
        ov::platform::WriteStandardOutput(text);
    return *this;
}

ILogOut& ILogOutImp::PrintList(WideView format, ov::qkt::FormatArgs args)
{
    constexpr size_t kMaxPrinted = 2047;
    return Write(ov::qkt::FormatList(format, args).view().substr(0, kMaxPrinted));
}

void ILogImp::Flush()
{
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
