#pragma once

#include "platform/FileFormat.h"
#include "qkt/StringBase.h"
#include "qkt/osdep/Folders.h"

#include <optional>

namespace PLUGIN {

using ov::StringBase;
using ov::WideView;

using ov::platform::FileFormat;

/// What the host has told one driver.
struct DriverOptions {
    StringBase optionText;
    uint32_t logLevelMask = 0;
    StringBase logFile = ov::GetTempFolderPath() + u"STavClientPlugin.log";
    bool loggingOn = false;
    StringBase dataFile;
    bool readOnly = false;
    bool modelGiven = false;
    StringBase modelSource;
    StringBase timeFormat = u"YYYYMMDDhhmmssffffff";
    bool components = false;
    StringBase expressFile;
    bool validate = false;
    bool numericEnumerations = false;
    bool writeBaseModelEnumerations = false;
    /// Without one, the schemas go to a private folder of the user.
    std::optional<StringBase> xsdFolder;
    bool adjustModel = false;
    /// No option sets this: the model adjustment does, unless `adjustDataGiven`.
    bool adjustData = false;
    bool adjustDataGiven = false;
    StringBase baseModelVersion = u"asam29";
    FileFormat format = FileFormat::Unknown;
    StringBase stepSchema;
    bool readExternalComponents = true;
    bool useParentIdQuery = false;
};

/// Reads the elements of an option text; see `WrapBareFileName` for a text that has none. An option whose element is
/// absent keeps its value, except that the model is forgotten. Unknown elements are passed over.
void parseDriverParameters(DriverOptions& options, WideView text);

/// Empty when logging is off.
StringBase ReaderLogPath(const DriverOptions& options);

} // namespace PLUGIN
