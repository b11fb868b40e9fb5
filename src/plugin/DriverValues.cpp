// The driver's operations on the values of one instance.

#include "plugin/Driver.h"
#include "plugin/OperationFrame.h"
#include "plugin/hosttypes/ValueBufferGuard.h"

#include <cstring>
#include <tuple>

namespace PLUGIN {
namespace {

struct Range {
    int32_t start;
    int32_t count;
};

void ReadAs(DataTypeCode type, const ToInstKx& record, int32_t index, Range range, ValueSequence& values)
{
    ValueBufferGuard guard(values, type, range.count);
    ThrowIfFailed(record.GetValuesAt(index, range.start, range.count, guard.Buffer(), type));
    guard.Commit(range.count);
}

/// Where the host's model fixes another type than the store keeps, as the base model does for `id`, a value that does
/// not convert reads as 0, and a time as the host's buffer held it. Where the types agree, a failure is thrown.
void ReadConverted(DataTypeCode type, const ToInstKx& record, int32_t index, Range range, ValueSequence& values)
{
    if (type == record.GetDataTypeAt(index))
        return ReadAs(type, record, index, range, values);
    ValueBufferGuard guard(values, type, range.count);
    if (IsNumberType(type))
        std::memset(guard.Buffer(), 0, size_t{DataTypeElementSize(type)} * range.count);
    std::ignore = record.GetValuesAt(index, range.start, range.count, guard.Buffer(), type);
    guard.Commit(range.count);
}

/// A number that is no item reads as the first item.
void ReadItemNames(IEnumKx& enumeration, const ToInstKx& record, int32_t index, Range range, ValueSequence& names)
{
    ValueSequence numbers;
    ReadAs(record.GetDataTypeAt(index), record, index, range, numbers);
    ValueBufferGuard guard(names, DataTypeCode::String, range.count);
    for (int32_t i = 0; i < range.count; ++i) {
        const int32_t number = numbers.GetLong(i);
        guard.Buffer<StringBase>()[i] =
            enumeration.HasItemValue(number) ? enumeration.GetItemName(number) : enumeration.GetItemNameAt(0);
    }
    guard.Commit(range.count);
}

/// The host attribute's enumeration, if the store keeps its values as numbers.
IEnumKx* NumberedEnumeration(IAttributeKx& attribute, const ToInstKx& record, int32_t index)
{
    return record.GetDataTypeAt(index) != DataTypeCode::String ? attribute.GetEnumeration() : nullptr;
}

int32_t Write(ToInstKx& record, int32_t index, int32_t start, size_t count, const void* values, DataTypeCode type)
{
    if (count > 0)
        ThrowIfFailed(record.SetValuesAt(index, start, static_cast<int32_t>(count),
                                         &Require(static_cast<const char*>(values)), type));
    return static_cast<int32_t>(count);
}

/// The store refuses what turns negative here, except for the count that means "to the end".
int32_t Signed(uint32_t number)
{
    return static_cast<int32_t>(number);
}

} // namespace

void ToDriver::ReadValues(const ToInstKx& record, ValuesRequest& request)
{
    IAttributeKx& attribute = request.GetAttribute();
    const int32_t index = record.FindAttribute(attribute.GetInternalName());
    const int32_t first = request.GetStartIndex();
    const int64_t last = std::min<int64_t>(int64_t{first} + request.GetCount(), record.GetValueCountAt(index));
    if (index == 0 || last == 0)
        return;
    if (last <= first)
        throw cErrCodeKx::OutOfRange;

    const Range range{first + 1, static_cast<int32_t>(last - first)};
    if (IEnumKx* enumeration = NumberedEnumeration(attribute, record, index)) {
        ReadItemNames(*enumeration, record, index, range, request.Values());
    } else if (attribute.GetDataType() == DataTypeCode::Reference) {
        std::vector<ToInstKx*> targets(range.count);
        ThrowIfFailed(record.GetValuesAt(index, range.start, range.count, targets.data(), DataTypeCode::Reference));
        WrapRecordsAsHandles(targets, request.Values());
    } else {
        ReadConverted(attribute.GetDataType(), record, index, range, request.Values());
    }
}

int32_t ToDriver::WriteValues(ToInstKx& record, int32_t index, const ValuesRequest& request)
{
    IAttributeKx& attribute = request.GetAttribute();
    const ValueSequence& values = request.Values();

    // Whatever the attribute claims to be, a handle must never reach the store as if it were a record.
    if (attribute.GetDataType() == DataTypeCode::Reference || values.GetType() == DataTypeCode::Reference) {
        std::vector<ToInstKx*> targets;
        for (const IPluginInstanceKx* handle : values.Elements<IPluginInstanceKx*>())
            if (handle)
                targets.push_back(&MapInstance(handle));
        return Write(record, index, request.GetStart(), targets.size(), targets.data(), DataTypeCode::Reference);
    }

    IEnumKx* enumeration = NumberedEnumeration(attribute, record, index);
    if (enumeration && values.GetType() == DataTypeCode::String) {
        std::vector<int32_t> numbers;
        for (const StringBase& name : values.Elements<StringBase>())
            numbers.push_back(enumeration->GetItemValue(name));
        return Write(record, index, request.GetStart(), numbers.size(), numbers.data(), DataTypeCode::Long);
    }
    return Write(record, index, request.GetStart(), std::max(values.GetCount(), 0), values.GetData(), values.GetType());
}

void ToDriver::GetValues(IPluginInstanceKx* instance, ValuesRequest* request, ToIntMsgKx& status)
{
    RunOperation(log_, u"ValuesGet", status, [&] { ReadValues(MapInstance(instance), Require(request)); });
}

void ToDriver::MakeIntern(IPluginInstanceKx* instance, int32_t count, ValuesRequest* const* requests,
                          ToIntMsgKx& status)
{
    RunOperation(log_, u"InstanceMakeIntern", status, [&] {
        for (int32_t i = 0; i < count; ++i)
            GetValues(instance, (&Require(requests))[i], status);
    });
}

void ToDriver::SetValuesCore(IPluginInstanceKx* instance, ValuesRequest* request, bool truncate, ToIntMsgKx& status)
{
    RunOperation(log_, u"ValuesSet", status, [&] {
        ToInstKx& record = MapInstance(instance);
        const int32_t index = record.FindAttribute(Require(request).GetAttribute().GetInternalName());
        if (index == 0)
            return;
        const InstanceIds::Change change(ids_, record, index);
        const int32_t end = request->GetStartIndex() + WriteValues(record, index, *request);
        if (truncate && record.GetValueCountAt(index) > end)
            ThrowIfFailed(record.SetChannelLengthAt(index, end));
    });
}

void ToDriver::SetValues(IPluginInstanceKx* instance, ValuesRequest* request, ToIntMsgKx& status)
{
    SetValuesCore(instance, request, false, status);
}

void ToDriver::ApplyValueRequests(IPluginInstanceKx* instance, IValuesRequestSource& source, ToIntMsgKx& status)
{
    while (ValuesRequest* request = source.Next()) {
        ToIntMsgKx result;
        if (request->Values().GetCount() > 0) {
            SetValuesCore(instance, request, true, result);
        } else {
            // A request without an attribute fails in the frame of the channel operation, so the others still run.
            RunOperation(log_, u"ChannelLengthSet", result,
                         [&] { SetChannelLength(instance, &request->GetAttribute(), 0, result); });
        }
        if (result != cErrCodeKx::Ok)
            status = result;
    }
}

void ToDriver::MakeExtern(IPluginInstanceKx* instance, IValuesRequestSource* values, ToIntMsgKx& status)
{
    RunOperation(log_, u"InstanceMakeExtern", status,
                 [&] { ApplyValueRequests(&Require(instance), Require(values), status); });
}

void ToDriver::CountValues(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t* count, ToIntMsgKx& status)
{
    RunOperation(log_, u"ValuesCount", status,
                 [&] { Require(count) = MapInstance(instance).GetValueCount(Require(attribute).GetInternalName()); });
}

void ToDriver::SetChannelLength(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t length,
                                ToIntMsgKx& status)
{
    RunOperation(log_, u"ChannelLengthSet", status, [&] {
        ToInstKx& record = MapInstance(instance);
        const InstanceIds::Change change(ids_, record, record.FindAttribute(Require(attribute).GetInternalName()));
        status = record.SetChannelLength(attribute->GetInternalName(), Signed(length));
    });
}

void ToDriver::InsertInChannel(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t position, uint32_t count,
                               ToIntMsgKx& status)
{
    RunOperation(log_, u"ChannelInsertIn", status, [&] {
        ToInstKx& record = MapInstance(instance);
        const InstanceIds::Change change(ids_, record, record.FindAttribute(Require(attribute).GetInternalName()));
        status = record.InsertInChannel(attribute->GetInternalName(), Signed(position), Signed(count));
    });
}

void ToDriver::DeleteInChannel(IPluginInstanceKx* instance, IAttributeKx* attribute, uint32_t position, uint32_t count,
                               ToIntMsgKx& status)
{
    RunOperation(log_, u"ChannelDeleteIn", status, [&] {
        ToInstKx& record = MapInstance(instance);
        const InstanceIds::Change change(ids_, record, record.FindAttribute(Require(attribute).GetInternalName()));
        status = record.DeleteInChannel(attribute->GetInternalName(), Signed(position), Signed(count));
    });
}

} // namespace PLUGIN
