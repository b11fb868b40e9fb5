#include "instances/QueryXml.h"

#include "instances/Channel.h"
#include "plugin/hosttypes/EntityInterface.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/Format.h"
#include "qkt/NumberText.h"
#include "qkt/TextTools.h"

#include <unordered_set>

namespace Kestrix {
namespace {

IAttributeKx* FindAttributeInHierarchy(IEntityKx& root, const StringBase& name)
{
    std::vector<IEntityKx*> open{&root};
    std::unordered_set<IEntityKx*> seen;
    while (!open.empty()) {
        IEntityKx* entity = open.back();
        open.pop_back();
        if (!seen.insert(entity).second)
            continue;
        if (IAttributeKx* attribute = entity->FindAttributeByName(name))
            return attribute;
        for (int32_t position = entity->GetSubtypeCount(); position-- > 0;)
            open.push_back(entity->GetSubtype(position));
    }
    return nullptr;
}

} // namespace

void AppendXmlElement(StringBase& out, WideView name, WideView content, WideView attributes)
{
    name = ov::qkt::TrimmedView(name, u" ");
    if (!name.empty())
        ov::AppendFormat(out, u"<%s%s%s>%s</%s>", name, attributes.empty() ? u"" : u" ", attributes, content, name);
}

StringBase EscapeXmlText(WideView text)
{
    return StringBase(text).ReplaceAll(u"&", u"&amp;").ReplaceAll(u"<", u"&lt;");
}

WideView OperatorXmlName(FilterOperatorCode code)
{
    constexpr WideView kByCode[] = {u"==", u"&lt;&gt;", u"&lt;", u"&lt;=", u"&gt;", u"&gt;=",
                                    u"",   u"",         u"",     u"",      u"=",    u"!="};
    const auto index = static_cast<size_t>(code);
    return index < std::size(kByCode) ? kByCode[index] : WideView();
}

StringBase ValueToText(const ValueSequence& value)
{
    if (value.GetCount() == 0 || !value.GetData() || !IsStoredType(value.GetType()))
        return {};
    return VisitDataType(value.GetType(), [&]<class T>(std::type_identity<T>) -> StringBase {
        const T& first = value.Elements<T>().front();
        if constexpr (std::integral<T>) {
            return ov::qkt::NumberText(first).wide();
        } else if constexpr (std::floating_point<T>) {
            return ov::qkt::NumberText::General(first).wide();
        } else if constexpr (std::is_same_v<T, ToTimeKx>) {
            char date[ToTimeKx::kAsamDateLength + 1];
            first.FormatAsamDate(ToTimeKx::kAsamDateLength, date);
            return StringBase(date);
        } else if constexpr (std::is_same_v<T, StringBase>) {
            return first;
        }
        return {};
    });
}

void ParseValueText(DataTypeCode type, const char16_t* text, ValueSequence& value)
{
    if (!text)
        throw cErrCodeKx::BadFilterExpression;
    if (!IsStoredType(type) || type == DataTypeCode::Reference)
        return value.Clear();
    VisitDataType(type, [&]<class T>(std::type_identity<T>) {
        if constexpr (std::integral<T>) {
            using Read = std::conditional_t<sizeof(T) < sizeof(int64_t), int32_t, T>;
            value.SetValue(static_cast<T>(ov::qkt::ReadLeadingInteger<Read>(WideView(text)).value));
        } else if constexpr (std::floating_point<T>) {
            value.SetValue(ConvertNumber<T>(TextToDouble(text)));
        } else if constexpr (std::is_same_v<T, ToTimeKx>) {
            value.SetTime(ToTimeKx(NarrowStringBase(text).view()));
        } else {
            value.SetString(StringBase(text));
        }
    });
}

StringBase ConditionToXml(const FilterCondition& condition)
{
    const ValueSequence* value = condition.GetValue();
    if (!value)
        return {};
    const FilterOperatorCode code = condition.GetOperator();
    const bool isPattern = value->GetType() == DataTypeCode::String &&
                           (code == FilterOperatorCode::Like || code == FilterOperatorCode::NotLike);
    const Wildcards wildcards = condition.GetWildcards();

    StringBase operands = u"\n\t\t";
    AppendXmlElement(operands, u"q:identifier", condition.GetFullPath());
    operands += u"\n\t\t";
    AppendXmlElement(operands, u"q:constant", EscapeXmlText(ValueToText(*value)),
                     isPattern ? ov::Format(u"wildcards=\"%c%c\"", wildcards.one, wildcards.any) : StringBase());
    operands += u"\n\t";

    StringBase function = u"\t";
    AppendXmlElement(function, u"q:function", operands, ov::Format(u"name=\"%s\"", OperatorXmlName(code)));
    return function;
}

StringBase QueryToXml(const InstanceFilter* filter)
{
    if (!filter)
        return {};
    StringBase body;
    for (int32_t index = 1; index <= filter->GetTokenCount(); ++index) {
        FilterToken kind{};
        const FilterCondition* condition = nullptr;
        filter->GetToken(index, &kind, &condition);
        if (condition)
            body.Append(u"\n").Append(ConditionToXml(*condition));
    }
    StringBase query;
    AppendXmlElement(query, u"q:function", body + u"\n", u"name=\"AND\"");
    return query;
}

DataTypeCode ResolvePathType(WideView path, IEntityKx* entity)
{
    while (entity) {
        const size_t dot = path.find(u'.');
        IAttributeKx* attribute = FindAttributeInHierarchy(*entity, path.substr(0, dot));
        if (!attribute)
            throw cErrCodeKx::AttributeNotFound;
        if (dot == WideView::npos)
            return attribute->GetDataType();
        if (attribute->GetDataType() != DataTypeCode::Reference)
            throw cErrCodeKx::WrongValueType;
        entity = attribute->GetReferenceTarget(nullptr);
        path.remove_prefix(dot + 1);
    }
    throw cErrCodeKx::InvalidObject;
}

} // namespace Kestrix
