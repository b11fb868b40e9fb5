#pragma once

#include "plugin/hosttypes/DataType.h"
#include "plugin/hosttypes/ErrCode.h"
#include "qkt/StringBase.h"

namespace Kestrix {

class IAttributeKx;
class IEntityKx;
class IEnumKx;
class IModelKx;
class IPluginInstanceKx;
class ToAttributeKx;
class ToEntityKx;
class ToInstKx;
class ToIntMsgKx;
class ToStructureKx;
class ValueSequence;
class ValueSequenceBase;
class ValueSequenceBuffer;
class ValuesRequest;

namespace Logging {
class ILog;
class ILogOut;
} // namespace Logging

} // namespace Kestrix

/// The types of the floors below that the whole folder speaks in.
namespace ATFX {

using Kestrix::cErrCodeKx;
using Kestrix::DataTypeCode;
using Kestrix::IAttributeKx;
using Kestrix::IEntityKx;
using Kestrix::IEnumKx;
using Kestrix::IModelKx;
using Kestrix::ToAttributeKx;
using Kestrix::ToEntityKx;
using Kestrix::ToInstKx;
using Kestrix::ToIntMsgKx;
using Kestrix::ToStructureKx;
using Kestrix::ToTimeKx;
using Kestrix::ValueSequence;
using Kestrix::ValueSequenceBase;
using Kestrix::ValueSequenceBuffer;
using Kestrix::Logging::ILog;
using Kestrix::Logging::ILogOut;
using ov::StringBase;
using ov::WideView;

} // namespace ATFX
