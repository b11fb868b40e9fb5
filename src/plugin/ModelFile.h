#pragma once

#include "plugin/DriverOptions.h"
#include "plugin/Vocabulary.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"

namespace Kestrix {
class IModelKx;
class ToStructureKx;
} // namespace Kestrix

/// Sends the data file to the reader or writer of its format. Some of those answer a failure, others throw it.
namespace PLUGIN {

ToIntMsgKx readModelFile(ToStructureKx& store, const DriverOptions& options, IModelKx& hostModel, Logging::ILog& log);
cErrCodeKx writeModelFile(ToStructureKx& store, const DriverOptions& options, Logging::ILog& log);

} // namespace PLUGIN
