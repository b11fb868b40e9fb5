#include "plugin/ModelFile.h"

#include "atf/AtfWriter.h"
#include "atfx/Export.h"
#include "model/Structure.h"
#include "plugin/Adjustment.h"
#include "plugin/logging/LogImp.h"
#include "step/Writer.h"

namespace PLUGIN {
namespace {

/// Runs one save with what the options add to the store for it. The environment instance goes again when the save
/// fails, so that the tests that a later save finds all join it; the local columns stay completed.
template <class Save>
cErrCodeKx WithAdjustedData(ToStructureKx& store, const DriverOptions& options, Save save)
{
    ToInstKx* const environment = writeAdjustData(store, options);
    cErrCodeKx code = cErrCodeKx::Ok;
    try {
        code = save();
    } catch (...) {
        withdrawAdjustData(environment);
        throw;
    }
    if (Failed(code))
        withdrawAdjustData(environment);
    return code;
}

cErrCodeKx WriteAtfx(ToStructureKx& store, const DriverOptions& options, Logging::ILog& pluginLog)
{
    // Both logs may append to one file.
    pluginLog.Flush();
    Logging::ILogImp log(options.dataFile + u".log", Logging::kAllLevels & ~Logging::kLevelDetail);
    log.SetOutputMask(Logging::kToFile);
    ATFX::exportAtfxFile(store, options.dataFile, {options.components, options.timeFormat, options.baseModelVersion},
                         log);
    return cErrCodeKx::Ok;
}

/// Throws the code with the reason, if there is one.
cErrCodeKx Answer(cErrCodeKx code, const StringBase& reason)
{
    if (!reason.empty())
        throw ToIntMsgKx(code, reason);
    return code;
}

/// What a complete save could not tidy goes to the log at once, where a user who looks after the save finds it.
void LogNotices(const std::vector<std::u16string>& notices, Logging::ILog& log)
{
    for (const std::u16string& notice : notices)
        log.Warning() << notice << "\n";
    if (!notices.empty())
        log.Flush();
}

cErrCodeKx WriteAtf(ToStructureKx& store, const DriverOptions& options, Logging::ILog& log)
{
    using Kestrix::atf::ComponentMode;
    const ComponentMode mode = options.components ? ComponentMode::Components : ComponentMode::Inline;
    StringBase reason;
    std::vector<std::u16string> notices;
    const cErrCodeKx code = Kestrix::atf::WriteAtfFile(
        store, options.dataFile, {options.writeBaseModelEnumerations, options.numericEnumerations, mode}, &reason,
        &notices);
    LogNotices(notices, log);
    return Answer(code, reason);
}

cErrCodeKx WriteStep(ToStructureKx& store, const DriverOptions& options, Logging::ILog& log)
{
    StringBase reason;
    std::vector<std::u16string> notices;
    const cErrCodeKx code = step::WriteStepFile(store, options.dataFile, options.stepSchema, &reason, &notices);
    LogNotices(notices, log);
    return Answer(code, reason);
}

} // namespace

cErrCodeKx writeModelFile(ToStructureKx& store, const DriverOptions& options, Logging::ILog& log)
{
    switch (options.format) {
    case FileFormat::Atfx:
        return WithAdjustedData(store, options, [&] { return WriteAtfx(store, options, log); });
    case FileFormat::Atf:
        return WithAdjustedData(store, options, [&] { return WriteAtf(store, options, log); });
    case FileFormat::Step:
        return WriteStep(store, options, log);
    default:
        throw ToIntMsgKx(cErrCodeKx::FileOperationFailed, u"Unknown file format to write!");
    }
}

} // namespace PLUGIN
