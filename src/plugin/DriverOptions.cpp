#include "plugin/DriverOptions.h"

#include "plugin/ElementScanner.h"
#include "plugin/OptionText.h"
#include "plugin/hosttypes/DataModelUri.h"
#include "qkt/TextCompare.h"
#include "qkt/TextTools.h"
#include "qkt/osdep/Path.h"

namespace PLUGIN {
namespace {

using ov::qkt::EqualsNoCase;

constexpr struct {
    WideView element;
    StringBase DriverOptions::*field;
} kTextOptions[] = {
    {u"timeformat", &DriverOptions::timeFormat},
    {u"expfile", &DriverOptions::expressFile},
    {u"basemodelversion", &DriverOptions::baseModelVersion},
    {u"stpschema", &DriverOptions::stepSchema},
};

/// A switch is on for exactly one word, in exactly this spelling.
constexpr struct {
    WideView element;
    WideView word;
    bool DriverOptions::*field;
} kSwitches[] = {
    {u"components", u"yes", &DriverOptions::components},
    {u"validate", u"yes", &DriverOptions::validate},
    {u"writebasemodelenumstomodel", u"yes", &DriverOptions::writeBaseModelEnumerations},
    {u"enumrepresentation", u"numeric", &DriverOptions::numericEnumerations},
    {u"readexternalcomponents", u"yes", &DriverOptions::readExternalComponents},
    {u"useparentidquery", u"yes", &DriverOptions::useParentIdQuery},
};

FileFormat FormatOf(WideView dataFile, WideView text)
{
    if (const FileFormat format = ov::platform::FormatOfExtension(ov::SplitPath(dataFile).extension);
        format != FileFormat::Unknown)
        return format;
    return HasElement(text, u"expfile") ? FileFormat::Step : FileFormat::Unknown;
}

/// The prefix gives the base, as in C. A negative number wraps around, so -1 selects every level.
uint32_t ReadBitmask(WideView text)
{
    const WideView digits = text.substr(std::min(text.find_first_not_of(u" \t+-"), text.size()));
    const bool hexadecimal = EqualsNoCase(digits.substr(0, 2), u"0x");
    const unsigned base = hexadecimal ? 16 : digits.starts_with(u'0') ? 8 : 10;
    return ov::qkt::ReadLeadingInteger<uint32_t>(text, base).value;
}

void ReadDataFile(DriverOptions& options, WideView text)
{
    if (!HasElement(text, u"filename"))
        return;
    FilenameOption file = ReadFilenameElement(text);
    options.dataFile = std::move(file.path);
    options.readOnly = file.readOnly;
    options.logFile = options.dataFile + u".log";
    options.format = FormatOf(options.dataFile, text);
}

void ReadLogFile(DriverOptions& options, WideView text)
{
    const std::optional<Element> element = FindElement(text, u"logfile");
    if (!element)
        return;
    options.logFile = element->content;
    options.loggingOn = !options.logFile.empty();
    const auto attributes = ParseAttributes(element->attributeText);
    if (const auto bitmask = attributes.find(u"bitmask"); bitmask != attributes.end())
        options.logLevelMask = ReadBitmask(bitmask->second);
}

void ReadModel(DriverOptions& options, WideView text)
{
    const std::optional<Element> element = FindElement(text, u"model");
    options.modelGiven = element.has_value();
    options.modelSource = element ? element->content : WideView();
    if (!options.adjustDataGiven && EqualsNoCase(options.modelSource, Kestrix::kHostQplDataModelUri))
        options.adjustModel = true;
}

void ReadAdjustment(DriverOptions& options, WideView text)
{
    if (const auto element = FindElement(text, u"adjustmodel"))
        options.adjustModel = element->content != u"no";
    // In spite of its name, this element switches the adjustment of the model.
    if (const auto element = FindElement(text, u"adjustdata")) {
        options.adjustModel = element->content == u"yes";
        options.adjustDataGiven = true;
    }
}

void ReadXsdFolder(DriverOptions& options, WideView text)
{
    // Unlike the file name, this has its ampersands un-escaped first.
    if (const auto element = FindElement(text, u"validatexsdfolder"))
        options.xsdFolder =
            StringBase(element->content).ReplaceAll(u"&amp;", u"&").ReplaceAll(u"&lt;", u"<").ReplaceAll(u"&gt;", u">");
}

} // namespace

void parseDriverParameters(DriverOptions& options, WideView text)
{
    ReadDataFile(options, text);
    ReadLogFile(options, text);
    ReadModel(options, text);
    ReadAdjustment(options, text);
    ReadXsdFolder(options, text);
    for (const auto& option : kTextOptions)
        if (const auto element = FindElement(text, option.element))
            options.*option.field = element->content;
    for (const auto& option : kSwitches)
        if (const auto element = FindElement(text, option.element))
            options.*option.field = element->content == option.word;
    options.optionText = text;
}

StringBase ReaderLogPath(const DriverOptions& options)
{
    return options.loggingOn ? options.logFile + u".readerlog" : StringBase();
}

} // namespace PLUGIN
