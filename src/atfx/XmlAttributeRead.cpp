/*
 * Turns the text or the string children of an element into typed values, along two paths. Numbers
 * and times bound for the store are parsed in one pass into raw memory that the object keeps and
 * widens, and the result borrows that memory. Otherwise the values are counted first and a buffer
 * of that size is filled, with references going through a resolver. Parsing works on a copy of one
 * prepared reader, which carries the position in the text, so what calls share is the room and the
 * record of warnings already given.
 */
#include "atfx/XmlAttribute.h"

#include "atfx/DomBuilder.h"
#include "atfx/StringChildReader.h"
#include "instances/UnwritableTime.h"
#include "plugin/hosttypes/AttributeInterface.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/hosttypes/ValueSequenceBuffer.h"
#include "plugin/logging/Log.h"
#include "qkt/Format.h"

#include <algorithm>
#include <cstddef>

#include <limits>

namespace ATFX {
namespace {

/// `produce` is given room for `count` values and answers how many it made. If it throws, `out` ends empty.
template <class Produce>
void fill(ValueSequenceBuffer& out, DataTypeCode type, int32_t count, Produce produce)
{
    // Room is requested for the full `count`, but only as many values as `produce` reports are
    // kept, so a text that ends early gives a shorter result and not an error.
    void* buffer = out.GetBuffer(type, count);
    if (!buffer)
        throw cErrCodeKx::OutOfMemory;
    try {
        out.ReleaseBuffer(produce(buffer));
    } catch (...) {
        out.FreeBuffer();
        throw;
    }
}

} // namespace

// `widenRoom` grows the block with `realloc`, which copies bytes and runs no constructors. A time
// type that needed more than that would break there.
static_assert(std::is_trivially_copyable_v<ToTimeKx>, "times are moved through raw room");

XmlAttribute::XmlAttribute(ILog& log, const StringBase* timeFormat)
    : log_(log), writer_(timeFormat), prototype_(u"", DataTypeCode::Unknown, timeFormat),
      timeFormat_(timeFormat ? *timeFormat : StringBase())
{}

ValueTextReader XmlAttribute::reader(const char16_t* text, DataTypeCode type) const
{
    // The copy takes over the time format as the prototype already holds it. Each caller gets a
    // position of its own, so reading never moves the prototype.
    ValueTextReader copy = prototype_;
    copy.reset(text, type);
    return copy;
}

int32_t XmlAttribute::countValues(const char16_t* text, DataTypeCode type) const
{
    if (!text)
        return 0;
    // A string is never split, so even an empty text counts as one value; only a null text counts
    // as none.
    return type == DataTypeCode::String ? 1 : reader(text, type).countValues();
}

int32_t XmlAttribute::countValues(const char16_t* text, IAttributeKx& attribute) const
{
    return countValues(text, attribute.GetDataType());
}

int32_t XmlAttribute::countElementValues(const DOMElement* element, DataTypeCode type, bool single) const
{
    // Strings are counted by their reader from the element itself, because the joined text would
    // not show where one string ends and the next begins.
    if (type == DataTypeCode::String)
        return StringChildReader(element, single).count();
    return countValues(domHelper::elementText(element).get(), type);
}

int32_t XmlAttribute::countElementValues(const DOMElement* element, IAttributeKx& attribute) const
{
    return countElementValues(element, attribute.GetDataType(), attribute.IsSingleValued());
}

ValueSequence XmlAttribute::readValues(const char16_t* text, DataTypeCode type, const ReferenceResolver& resolver) const
{
    if (text && readsInOnePass(type)) {
        const ValueSequence values = readInOnePass(WideView(text), type, nullptr);
        if (values.GetCount() == 0)
            return {};
        // The values still lie in the shared room, which the next read overwrites, so they are
        // copied before they leave. A copy with a different count is taken as a failed allocation.
        ValueSequence copy(type, values.GetCount(), values.GetData());
        if (copy.GetCount() != values.GetCount())
            throw cErrCodeKx::OutOfMemory;
        return copy;
    }
    ValueSequenceBuffer buffer;
    readValuesAt(text, type, 0, countValues(text, type), buffer, resolver);
    ValueSequence values;
    buffer.Swap(values);
    return values;
}

ValueSequence XmlAttribute::readValuesToStore(WideView text, DataTypeCode type, IAttributeKx& attribute,
                                              WideView ownName) const
{
    // No resolver is passed on, so a reference list that holds ids ends in `MissingObject`.
    return text.data() && readsInOnePass(type) ? readInOnePass(text, type, &attribute, ownName)
                                               : readValues(text.data(), type);
}

ValueSequence XmlAttribute::readColumnValuesToStore(WideView text, DataTypeCode type, IAttributeKx& column) const
{
    // The final `true` marks the values as kept even where the column attribute is single-valued,
    // which matters only for the warning about times beyond the date texts.
    return text.data() && readsInOnePass(type) ? readInOnePass(text, type, &column, {}, true)
                                               : readValues(text.data(), type);
}

bool XmlAttribute::readsInOnePass(DataTypeCode type)
{
    return type == DataTypeCode::Time || Kestrix::IsNumberType(type);
}

ValueSequence XmlAttribute::readInOnePass(WideView text, DataTypeCode type, IAttributeKx* attribute, WideView ownName,
                                          bool intoSequence) const
{
    ValueTextReader values = reader(text.data(), type);
    values.knowEnd(text.data() + text.size());
    const size_t size = Kestrix::DataTypeElementSize(type);
    int32_t count = 0;
    // A full room means that more values may follow, so the loop ends only when a read leaves
    // space. Starting from a fresh object, 600 values take rooms of 256, 512 and 1024: the reads
    // give 256, 256 and 88, and 600 differs from 1024. Exactly 256 values need a second read that
    // finds nothing.
    for (int32_t room = 0; count == room;) {
        // The count is an `int32_t`, so the room cannot grow further. A text that ends exactly
        // here is still accepted; one more value is an error.
        if (room == kAll) {
            if (values.skipValue())
                throw cErrCodeKx::OutOfRange;
            break;
        }
        room = widenRoom(size, room);
        // The reader goes on from where it stopped, and the new values go behind those already
        // read. The address is taken from `room_` each time because widening may have moved the
        // block.
        count += values.read(static_cast<std::byte*>(room_.get()) + size * static_cast<size_t>(count), room - count);
    }
    // A single value is all that such an attribute keeps: a list is dropped whole.
    const bool kept = count == 1 || intoSequence || !attribute || !attribute->IsSingleValued();
    warnOfUnreadTime(values, attribute, ownName, kept);
    ValueSequence borrowed;
    if (count != 0)
        borrowed.Borrow(type, count, room_.get());
    return borrowed;
}

int32_t XmlAttribute::widenRoom(size_t elementSize, int32_t used) const
{
    constexpr size_t kFirstRoom = 256;
    // The limit is applied to the number of elements, before it becomes bytes, so the room never
    // exceeds what an `int32_t` can count.
    const size_t wanted = std::min(std::max(kFirstRoom, 2 * static_cast<size_t>(used)), size_t{kAll}) * elementSize;
    if (roomBytes_ < wanted) {
        void* wider = std::realloc(room_.get(), wanted);
        if (!wider)
            throw cErrCodeKx::OutOfMemory;
        // After success `realloc` has already disposed of the old block, so the pointer must be
        // released, not freed again by `reset`. After a failure the old block is still valid and
        // still owned.
        room_.release();
        room_.reset(wider);
        roomBytes_ = wanted;
    }
    // The answer is what the whole block can hold for this element size, which can exceed the
    // request: 2048 bytes left by 256 eight-byte values hold 512 four-byte ones.
    return static_cast<int32_t>(std::min(roomBytes_ / elementSize, size_t{kAll}));
}

void XmlAttribute::warnOfUnreadTime(const ValueTextReader& values, IAttributeKx* attribute, WideView ownName,
                                    bool kept) const
{
    using enum ValueTextReader::TimeFault;
    // The warning is opened only when a message is certain, so a read without complaints writes
    // nothing to the log.
    const auto line = [&]() -> ILogOut& {
        ILogOut& out = log_.Warning();
        if (attribute && !ownName.empty())
            return out << "Attribute '" << *attribute->GetEntity() << "." << ownName << "': the";
        if (attribute)
            return out << "Attribute '" << *attribute->GetEntity() << "." << *attribute << "': the";
        return out << "The";
    };
    const WideView unread = values.unreadTime();
    // `emplace` both tests and records, and stands last so that nothing is recorded without a
    // fault. Reads without an attribute share one entry, so they warn once per object.
    if (!unread.empty() && unreadTimesTold_.emplace(attribute, ownName).second) {
        if (values.unreadTimeFault() == BeyondYears)
            line() << " time '" << unread << "' lies beyond the years " << ValueTextReader::kFirstYear << " to "
                   << ValueTextReader::kLastYear << "\n";
        else if (values.unreadTimeFault() == LongSpan)
            line() << " time format '" << timeFormat_ << "' reads '" << unread
                   << "' as a span that is too long: of more than " << std::numeric_limits<int32_t>::max()
                   << " seconds\n";
        else
            line() << " time format '" << timeFormat_ << "' cannot read '" << unread << "'\n";
    }
    if (const auto& beyond = values.timeBeyondDateTexts();
        beyond && kept && timesBeyondDateTextsTold_.emplace(attribute, ownName).second) {
        const Kestrix::DateTime date = beyond->GetDateTime();
        // The sign is written apart from the digits because `%04d` would count it in the width:
        // year -44 becomes "-0044", not "-044".
        line() << ov::Format(u" time %s%04d-%02d-%02dT%02d:%02d:%02d lies beyond the years %d to %d of ATF classic and "
                             u"ISO 10303-21\n",
                             date.year < 0 ? u"-" : u"", std::abs(date.year), date.month, date.day, date.hour,
                             date.minute, date.second, Kestrix::AsamDateYears().First(),
                             Kestrix::AsamDateYears().Last());
    }
}

void XmlAttribute::readAllValues(const DOMElement* element, DataTypeCode type, bool single, ValueSequenceBuffer& out,
                                 const ReferenceResolver& resolver) const
{
    const int32_t count = countElementValues(element, type, single);
    // The readers below leave `out` untouched for a count of 0, so old content has to be cleared
    // here.
    if (count == 0)
        out.Truncate(0);
    else if (type == DataTypeCode::String)
        readStrings(element, single, 0, count, out);
    else
        parseValues(domHelper::elementText(element).get(), type, 0, count, out, resolver);
}

void XmlAttribute::readValueRange(const DOMElement* element, IAttributeKx& attribute, int32_t start, int32_t count,
                                  ValueSequenceBuffer& out, const ReferenceResolver& resolver) const
{
    // With 5 values, a start of 3 leaves 2, a start of 5 leaves 0 and returns quietly, and a start
    // of 6 gives -1, which the next check rejects. A negative start skips the subtraction, which
    // could overflow.
    if (count == kAll && start >= 0)
        count = countElementValues(element, attribute) - start;
    if (start < 0 || count < 0)
        throw cErrCodeKx::OutOfRange;
    if (count == 0)
        return;
    if (attribute.GetDataType() == DataTypeCode::String)
        return readStrings(element, attribute.IsSingleValued(), start, count, out);

    // This object must stay alive until parsing is done, since the reader works on the text it
    // holds. An element without text gets here only with an explicit count, as `kAll` has become 0
    // or less by then.
    const domHelper::ElementText text(element);
    if (!text.get())
        throw attribute.IsOptional() ? cErrCodeKx::OutOfRange : cErrCodeKx::AttributeNotFound;
    parseValues(text.get(), attribute.GetDataType(), start, count, out, resolver);
}

void XmlAttribute::readValuesAt(const char16_t* text, DataTypeCode type, int32_t start, int32_t count,
                                ValueSequenceBuffer& out, const ReferenceResolver& resolver) const
{
    if (!text && start > 0)
        throw cErrCodeKx::OutOfRange;
    if (!text || count == 0)
        return;
    if (type != DataTypeCode::String)
        return parseValues(text, type, start, count, out, resolver);
    fill(out, type, 1, [text](void* buffer) {
        *static_cast<StringBase*>(buffer) = text;
        return 1;
    });
}

void XmlAttribute::parseValues(const char16_t* text, DataTypeCode type, int32_t start, int32_t count,
                               ValueSequenceBuffer& out, const ReferenceResolver& resolver) const
{
    if (type == DataTypeCode::Unknown)
        throw cErrCodeKx::WrongValueType;
    if (!text || count == 0)
        return;
    ValueTextReader values = reader(text, type);
    // Skipping comes before any buffer is requested, so a start beyond the values leaves `out` as
    // it was.
    if (!values.skip(start))
        throw cErrCodeKx::OutOfRange;
    if (!HasElementLayout(type))
        throw cErrCodeKx::WrongDataType;

    // `count` sets the size of the buffer, so `kAll` must be turned into a real count before the
    // call, as `readValueRange` does.
    fill(out, type, count, [&](void* buffer) {
        if (type == DataTypeCode::Reference)
            return readReferences(values, resolver, static_cast<void**>(buffer), count);
        return values.read(buffer, count);
    });
}

void XmlAttribute::readStrings(const DOMElement* element, bool single, int32_t start, int32_t count,
                               ValueSequenceBuffer& out)
{
    if (count == 0)
        return;
    StringChildReader strings(element, single);
    if (!strings.skip(start))
        throw cErrCodeKx::OutOfRange;
    fill(out, DataTypeCode::String, count,
         [&](void* buffer) { return strings.read(static_cast<StringBase*>(buffer), count); });
}

int32_t XmlAttribute::readReferences(ValueTextReader& text, const ReferenceResolver& resolver, void** values,
                                     int32_t count) const
{
    if (!resolver)
        throw cErrCodeKx::MissingObject;
    int32_t done = 0;
    // `done` advances only for ids that resolve, so dropped ones leave no gap. For ids 7, 8 and 9
    // with 8 invalid, a count of 2 gives the values of 7 and 9, and a count of 3 gives the same
    // two.
    for (uint32_t id = 0; done < count && text.readReference(id);) {
        try {
            void* value = resolver(id);
            values[done++] = value;
        } catch (cErrCodeKx code) {
            // Only `InvalidInstance` lets the list go on. Any other code is thrown again with the
            // id added, and `fill` then empties the buffer.
            if (code != cErrCodeKx::InvalidInstance) {
                throw ToIntMsgKx("XmlAttribute", __LINE__, code)
                    << "Found reference to nonexistant instance tav" << id << ".";
            }
            log_.Warning() << "Invalid reference (tav" << id << ") found.\n";
        }
    }
    return done;
}

void XmlAttribute::truncateValues(DOMElement* element, IAttributeKx& attribute, int32_t count) const
{
    if (count < 1)
        throw cErrCodeKx::OutOfRange;
    const DataTypeCode type = attribute.GetDataType();
    if (type == DataTypeCode::String)
        return StringChildReader(element, attribute).removeAfter(count);
    // An element without text is left as it is, so no empty text is written into it.
    if (const domHelper::ElementText text(element); text.get())
        element->setTextContent(reader(text.get(), type).truncateAt(count).c_str());
}

} // namespace ATFX
