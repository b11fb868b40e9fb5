#include "host/walk/Transcript.h"

#include "host/Json.h"
#include "host/StatusMeaning.h"
#include "qkt/NumberText.h"

#include <algorithm>
#include <array>
#include <regex>

namespace tavwalk {
namespace {

constexpr std::array<std::string_view, 15> kTypeNames = {
    "unknown", "byte",      "short", "long",      "longlong", "float",  "double", "time",
    "string",  "reference", "blob",  "ulonglong", "ulong",    "ushort", "sbyte",
};

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

bool IsLetter(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

/// Whether the text ends with a word of letters that are not all capitals: a name such as "WriteXatf", not "ERROR".
bool EndsWithSourceName(WideView text)
{
    size_t start = text.size();
    while (start > 0 && IsLetter(text[start - 1]))
        --start;
    const WideView word = text.substr(start);
    return std::ranges::any_of(word, [](char16_t unit) { return unit >= u'a' && unit <= u'z'; });
}

/// A located message names the line of the plugin's source that raised it ("WriteXatf(98): ERROR(65): ..."). That
/// line moves with every edit of its file, so it is left out: "WriteXatf: ERROR(65): ...".
StringBase WithoutSourceLines(WideView message)
{
    StringBase text;
    for (size_t at = 0; at < message.size(); ++at) {
        if (message[at] == u'(' && EndsWithSourceName(text)) {
            size_t end = at + 1;
            while (end < message.size() && IsDigit(message[end]))
                ++end;
            if (end > at + 1 && message.substr(end, 2) == u"):") {
                at = end;
                continue;
            }
        }
        text += message[at];
    }
    return text;
}

/// As the ISO 10303-21 writer spells the time of a save: "Tue, 29. Dec 2026 / 16:32:50".
const std::regex kSaveTime(R"([A-Z][a-z]{2}, \d{1,2}\. [A-Z][a-z]{2} \d{4} / \d\d:\d\d:\d\d)");

} // namespace

Transcript::Transcript(const tavhost::Output& out)
    : out_(out),
      sink_([this](std::string_view text) { out_(std::regex_replace(std::string(text), kSaveTime, "(time)")); })
{}

void Transcript::Call(std::string_view call, const ToIntMsgKx& status)
{
    std::string line = Number(step_) + ": ";
    line.append(call).append(" -> ").append(Number(static_cast<int32_t>(status.GetCode())));
    line.append(" ").append(MeaningOf(status.GetCode()));
    if (const StringBase message = status.GetMessage(); !message.empty())
        line.append(": ").append(Quoted(WithoutSourceLines(message)));
    sink_(line += '\n');
}

void Transcript::Note(std::string_view text)
{
    sink_(Number(step_).append(": ").append(text).append("\n"));
}

std::string Number(int64_t value)
{
    return std::string(ov::qkt::NumberText(value).view());
}

std::string Quoted(WideView text)
{
    std::string quoted;
    AppendJson(quoted, text);
    return quoted;
}

std::string NameOf(IEntityKx& entity)
{
    return Quoted(entity.GetMappedName());
}

std::string NameOf(const IPluginInstanceKx* instance)
{
    if (!instance)
        return "null";
    std::string name = Quoted(instance->GetEntityName());
    AppendJson(name += '#', instance->GetId());
    return name;
}

std::string NameOf(IAttributeKx& attribute)
{
    return Quoted(attribute.GetMappedName());
}

std::string_view TypeName(DataTypeCode type)
{
    const auto code = static_cast<size_t>(type);
    return code < kTypeNames.size() ? kTypeNames[code] : "(no type)";
}

std::string ValuesText(const ValueSequence& values)
{
    std::string text(TypeName(values.GetType()));
    if (!HasElementLayout(values.GetType()))
        return text.append(" (").append(Number(values.GetCount())).append(" values)");
    text += " [";
    const char* separator = "";
    VisitDataType<IPluginInstanceKx*>(values.GetType(), [&]<class T>(std::type_identity<T>) {
        for (const T& value : values.Elements<T>()) {
            text += std::exchange(separator, ",");
            if constexpr (std::is_pointer_v<T>)
                text += NameOf(value);
            else
                AppendJson(text, value);
        }
    });
    return text += ']';
}

} // namespace tavwalk
