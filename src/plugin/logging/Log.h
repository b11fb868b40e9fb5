#pragma once

#include "plugin/hosttypes/TextSink.h"
#include "qkt/Format.h"

namespace Kestrix {
class IAttributeKx;
class IEntityKx;
class IPluginInstanceKx;
} // namespace Kestrix

namespace Kestrix::Logging {

/// Bits of the level mask. Errors and warnings are written whatever it says.
inline constexpr uint32_t kLevelInfo = 1;
inline constexpr uint32_t kLevelDetail = 4;
inline constexpr uint32_t kAllLevels = 0xFFFFFFFF;

/// Bits of the output mask.
inline constexpr uint32_t kToConsole = 1;
inline constexpr uint32_t kToFile = 2;
inline constexpr uint32_t kToDebugger = 4;

/// A stream of a log. The writer ends its own lines, with "\n".
class ILogOut : public TextSink<ILogOut> {
public:
    virtual ~ILogOut() = default;
    virtual ILogOut& Write(WideView text) = 0;

    using TextSink::operator<<;
    ILogOut& operator<<(const IPluginInstanceKx& instance);
    ILogOut& operator<<(IEntityKx& entity);
    ILogOut& operator<<(IAttributeKx& attribute);

    /// Writes at most 2047 characters.
    template <class... Args>
    ILogOut& Printf(WideView format, const Args&... args)
    {
        return PrintList(format, ov::qkt::MakeFormatArgs(args...));
    }
    template <class... Args>
    ILogOut& PrintLine(WideView format, const Args&... args)
    {
        return Printf(format, args...).Write(u"\n");
    }

protected:
    virtual ILogOut& PrintList(WideView format, ov::qkt::FormatArgs args) = 0;
};

/// A log. It never fails: what cannot be written is dropped.
class ILog {
public:
    virtual ~ILog() = default;

    /// The next write opens the file again.
    virtual void Close() = 0;
    virtual void Flush() = 0;
    virtual void CloseAndDelete() = 0;
    virtual void SetLogFile(WideView path, uint32_t levelMask) = 0;
    virtual uint32_t SetLevel(uint32_t levelMask) = 0;
    virtual uint32_t SetOutputMask(uint32_t outputMask) = 0;

    /// These start a line: "ERROR: ", "file(line): ERROR: ", and likewise with "Warning".
    virtual ILogOut& Error() = 0;
    virtual ILogOut& Error(const char* file, int32_t line) = 0;
    virtual ILogOut& Warning() = 0;
    virtual ILogOut& Warning(const char* file, int32_t line) = 0;

    /// A stream that drops everything unless one of the bits is in the level mask.
    virtual ILogOut& Stream(uint32_t levelBits) = 0;
    virtual ILogOut& RealStream() = 0;
    virtual void SetPath(WideView path) = 0;
};

} // namespace Kestrix::Logging
