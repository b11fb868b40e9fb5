// A record's identity, attributes and flags.

#include "instances/Instance.h"

#include "model/Entity.h"

#include <algorithm>

namespace Kestrix {
namespace {

constexpr WideView kUndefinedTypeName = u"undefined";

/// By type code.
constexpr WideView kTypeNames[] = {
    u"NoTyp",           u"Byte", u"I16", u"I32", u"I64", u"R32", u"R64", u"Time", u"Text", kUndefinedTypeName,
    kUndefinedTypeName, u"U64"};

} // namespace

ToInstKx::ToInstKx(ToEntityKx& entity) : values_(entity, entity.TakeNextId()) {}

ToStructureKx& ToInstKx::GetModel() const
{
    return GetEntity().GetStructure();
}

bool ToInstKx::IsKindOf(ToEntityKx* entity) const
{
    return GetEntity().IsKindOf(entity);
}

void ToInstKx::SetSelectionFlag(bool selected)
{
    if (index_ != 0)
        GetEntity().flaggedCount_ += int32_t{selected} - static_cast<int32_t>(selected_);
    selected_ = selected;
}

bool ToInstKx::IsAttributeIndex(int32_t index) const
{
    return GetAttribute(index) != nullptr;
}

int32_t ToInstKx::FindAttribute(WideView name) const
{
    return GetEntity().FindAttributeIndex(name);
}

bool ToInstKx::HasAttribute(WideView name, DataTypeCode type, bool aggregate) const
{
    const ToAttributeKx* attribute = GetEntity().FindStoredAttribute(name);
    return attribute && attribute->type() == type && attribute->IsAggregate() == aggregate;
}

int32_t ToInstKx::GetAttributeCount() const
{
    return GetEntity().AttributeCount();
}

ToAttributeKx* ToInstKx::GetAttribute(int32_t index) const
{
    return GetEntity().GetAttributeByIndex(index);
}

StringBase ToInstKx::GetAttributeName(int32_t index) const
{
    return GetEntity().GetAttributeName(index);
}

DataTypeCode ToInstKx::GetDataTypeAt(int32_t index) const
{
    return GetEntity().GetAttributeType(index);
}

DataTypeCode ToInstKx::GetDataType(WideView name) const
{
    return GetDataTypeAt(FindAttribute(name));
}

WideView ToInstKx::GetDataTypeNameAt(int32_t index) const
{
    const auto code = static_cast<size_t>(GetDataTypeAt(index));
    return IsAttributeIndex(index) && code < std::size(kTypeNames) ? kTypeNames[code] : kUndefinedTypeName;
}

WideView ToInstKx::GetDataTypeName(WideView name) const
{
    const int32_t index = FindAttribute(name);
    return index != 0 ? GetDataTypeNameAt(index) : WideView();
}

std::optional<ToInstKx::AttributeInfo> ToInstKx::GetAttributeInfo(WideView name)
{
    const int32_t index = FindAttribute(name);
    ToChaHandleKx* handle = GetChannelAt(index);
    if (!handle)
        return std::nullopt;
    return AttributeInfo{handle->GetDataType(), GetEntity().IsAggregateAttribute(index), index, handle};
}

bool ToInstKx::IsModified() const
{
    bool modified = modified_;
    for (int32_t index = 1; !modified && index <= GetAttributeCount(); ++index)
        modified = values_.IsModified(index);
    return modified;
}

void ToInstKx::SetModified()
{
    MarkModified();
    for (int32_t index = 1; index <= GetAttributeCount(); ++index)
        values_.SetModified(index, true);
}

void ToInstKx::ClearModified()
{
    UnmarkModified();
    for (int32_t index = 1; index <= GetAttributeCount(); ++index)
        values_.SetModified(index, false);
}

bool ToInstKx::IsAttributeModified(WideView name) const
{
    return values_.IsModified(FindAttribute(name));
}

void ToInstKx::SetAttributeModified(WideView name)
{
    if (const int32_t index = FindAttribute(name))
        values_.SetModified(index, true);
}

void ToInstKx::ClearAttributeModified(WideView name)
{
    values_.SetModified(FindAttribute(name), false);
}

} // namespace Kestrix
