/*
 * Sets up the driver for one data file and answers the host's questions about it. SetParameter
 * fills the options, from which the descriptions and the supported functions are then answered, so
 * the host should set them first. GetParameter runs a method by name through the dispatch table,
 * which the constructor fills.
 */
#include "plugin/Driver.h"

#include "plugin/HeaderElements.h"
#include "plugin/OperationFrame.h"
#include "plugin/OptionText.h"
#include "qkt/osdep/Path.h"
#include "step/StoreFormat.h"

#include <algorithm>
#include <limits>

namespace PLUGIN {
namespace {

/// The host's numbers for the optional functions of a plugin.
constexpr uint32_t kSupportedFunctions[] = {0, 1, 2, 3, 4, 6};
constexpr uint32_t kParentIdQueryFunction = 9;

void ConfigureStore(ToStructureKx& store)
{
    using enum StoreOption;
    for (const StoreOption format : {ByteFormat, ShortFormat, LongFormat, LongLongFormat})
        store.SetOption(format, u"D");
    for (const StoreOption format : {FloatFormat, DoubleFormat})
        store.SetOption(format, u"%g");
    store.SetOption(StringFormat, u"");
    store.SetCaseSensitive(false);
    // NaN marks an undefined number. It is unequal even to itself, so it has to be found with a
    // test such as std::isnan, not by comparing.
    store.UndefinedFloat() = std::numeric_limits<float>::quiet_NaN();
    store.UndefinedDouble() = std::numeric_limits<double>::quiet_NaN();
}

} // namespace

ToDriver::ToDriver() : log_(u"D:\\temp\\STav.log", Logging::kAllLevels), store_(&step::StoreFormat())
{
    // When this throws, the destructor does not run, but the members built so far are released.
    if (!xerces_.Acquire())
        throw cErrCodeKx::Failed;
    ConfigureStore(store_);
    // The table keeps a reference to this driver, which holds as long as the object stays at its
    // address.
    dispatch_.RegisterMethod(u"NiceDescriptionGet", this, &ToDriver::NiceDescriptionGet);
}

ToDriver::~ToDriver()
{
    // The members are destroyed after this body, so the driver is still whole here.
    header_elements::Forget(this);
}

void ToDriver::SetParameter(const StringBase& text, ToIntMsgKx& status)
{
    RunOperation(log_, u"ParameterSet", status, [&] {
        parseDriverParameters(options_, WrapBareFileName(text));
        // Comes after the parsing, so parameters that make it throw leave the log as it was.
        log_.SetLogFile(options_.logFile, options_.logLevelMask);
    });
}

void ToDriver::GetParameter(StringBase& text, ToIntMsgKx& status)
{
    RunOperation(log_, u"ParameterGet", status, [&] { dispatch_.Dispatch(text, status); });
}

cErrCodeKx ToDriver::NiceDescriptionGet(StringBase& text)
{
    StringBase shortName;
    StringBase longName;
    ToIntMsgKx unused;
    // Takes both names from the function that the host can also call directly, so the two answers
    // agree. That function leaves the status alone.
    GetPluginDescription(shortName, longName, unused);
    text = MakeElement(u"nicename", shortName) + MakeElement(u"nicenamelong", longName);
    return cErrCodeKx::Ok;
}

void ToDriver::GetPluginDescription(StringBase& shortName, StringBase& longName, ToIntMsgKx&)
{
    shortName = ov::SplitPath(options_.dataFile).fileName();
    longName = options_.dataFile;
}

void ToDriver::GetPluginFullFilePath(StringBase& path, ToIntMsgKx&)
{
    path = options_.dataFile;
}

bool ToDriver::DetermineSupportedFilterOp(uint32_t)
{
    return true;
}

bool ToDriver::DetermineSupportedFunctions(uint32_t code)
{
    // Code 4 is supported and 5 is not, while 9 depends on the option, so its answer can change
    // with SetParameter.
    return code == kParentIdQueryFunction ? options_.useParentIdQuery
                                          : std::ranges::count(kSupportedFunctions, code) > 0;
}

} // namespace PLUGIN
