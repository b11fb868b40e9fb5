/*
 * Turns stored instances into the text of numbered records, one entity after another. The
 * instances of the entities to be written are counted first, so that a reference can be given its
 * target's number even if the target's record comes later. A record is built attribute by
 * attribute in a text buffer, which goes to the output at line breaks and at the end of the
 * record. The attribute and the position at hand are kept as members, because the forms of some
 * values depend on them. Reals have a formatting function of their own that other code can call
 * too.
 */
#include "step/RecordWriter.h"

#include "instances/Instance.h"
#include "instances/UnwritableTime.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/LeadingInteger.h"
#include "qkt/NumberText.h"
#include "step/InverseSide.h"
#include "step/Names.h"
#include "step/Strings.h"
#include "util/conv/TimeFields.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Kestrix::step {
namespace {

using ov::qkt::NumberText;

constexpr int kRealDigits = 14;

// Lines are broken by an estimate of the column, in which most types have a fixed width.
constexpr size_t kBreakColumn = 60;
constexpr size_t kStringBreakColumn = 76;
// Stands for "#", the number, "=" and "(". It fits a number of four digits, as in "#1234=(", and
// is used whatever the real length is.
constexpr size_t kHeadWidth = 7;
constexpr size_t kAbsentWidth = 2;
constexpr size_t kShortWidth = 4;
constexpr size_t kFloatWidth = 12;
constexpr size_t kTimeWidth = 17;
constexpr size_t kReferenceWidth = 5;
// 8 for the 64-bit types, 3 for the others. Values of `int16_t` have an overload of their own,
// which uses `kShortWidth`.
template <std::integral T>
constexpr size_t kIntegerWidth = sizeof(T) == sizeof(int64_t) ? 8 : 3;

class RecordWriter {
public:
    RecordWriter(const ToStructureKx& store, std::span<const ToEntityKx* const> entities,
                 ov::platform::BufferedWriter& out)
        : store_(store), out_(out)
    {
        // Entities with 3, 2 and 4 instances get the offsets 0, 3 and 5, so the second instance of
        // the third one is "#7". The numbers hold only as long as no instances are added or
        // removed before the last record is written.
        int64_t count = 0;
        for (const ToEntityKx* entity : entities) {
            offsets_.emplace(entity, count);
            count += std::ssize(entity->instances());
        }
    }

    void WriteEntity(const ToEntityKx& entity)
    {
        const std::string name = WrittenName(entity.GetInternalName(), LetterCase::Upper, {"("});
        for (const auto& instance : entity.instances()) {
            text_.append("#").append(NumberText(NumberOf(*instance))).append("=").append(name) += '(';
            // A name of 5 characters starts the values at column 12.
            column_ = name.size() + kHeadWidth;
            PutAttributes(*instance);
            text_ += ");\n";
            Flush();
        }
    }

private:
    /// 0 for an instance that is not written.
    int64_t NumberOf(const ToInstKx& instance) const
    {
        const auto offset = offsets_.find(&instance.GetEntity());
        const int32_t index = instance.GetEntity().IndexOfInstance(&instance);
        // An index of 0 counts as "not found"; the others start at 1. The iterator is read only
        // after the test against `end()`.
        return offset == offsets_.end() || index == 0 ? 0 : offset->second + index;
    }

    void PutAttributes(const ToInstKx& instance)
    {
        // The index cannot tell whether a comma is due: if the first attribute is an inverse side
        // and is left out, the second one begins the list.
        bool first = true;
        for (int32_t index = 1; index <= instance.GetAttributeCount(); ++index) {
            attribute_ = instance.GetAttribute(index);
            if (IsInverseSide(*attribute_))
                continue;
            if (!std::exchange(first, false))
                text_ += ',';
            BreakLineIf(column_ > kBreakColumn);
            try {
                PutAttribute(instance, index);
            } catch (const UnwritableTime& fault) {
                // The value's own code knows neither the instance nor the attribute, so the
                // failure is completed here. Records before this one have already been handed to
                // the output.
                throw UnwritableTimeFailure(ToIntMsgKx(cErrCodeKx::WriteFailed), fault, instance,
                                            attribute_->GetMappedName(), attribute_->IsAggregate());
            }
            // The property counts places after this attribute that have no attribute any more. For
            // 2 it adds ",$,$", so that the values behind them keep their positions in the record.
            for (uint32_t gap = attribute_->GetProperty(AttributeProperty::RemovedFollowers); gap > 0; --gap)
                text_ += ",$";
        }
    }

    void PutAttribute(const ToInstKx& instance, int32_t index)
    {
        const int32_t count = instance.GetValueCountAt(index);
        const bool aggregate = attribute_->IsAggregate();
        // An attribute that cannot be written still takes its place as "$". With no values at all,
        // a single attribute becomes "$" too, but an aggregate goes on and becomes "()".
        if (!IsStoredType(attribute_->type()) || attribute_->name() == names::kInstanceAttributes ||
            (count == 0 && !aggregate))
            return PutAbsent();
        text_ += aggregate ? "(" : "";
        VisitDataType<ToInstKx*>(attribute_->type(), [&]<class T>(std::type_identity<T>) {
            // A reader ends a list at its last value, so one written as "$" after that would not come back.
            const auto absent = [&](int32_t position) {
                const std::optional<T> value = instance.ValueAt<T>(index, position);
                return !value || IsAbsent(*value);
            };
            // Absent values are cut from the end alone: 1, none, 3, none, none is written
            // "(1,$,3)". A single value is not cut, as it needs its "$".
            int32_t last = count;
            while (aggregate && last > 0 && absent(last))
                --last;
            for (int32_t position = 1; position <= last; ++position) {
                position_ = position;
                text_ += position > 1 ? "," : "";
                BreakLineIf(column_ > kBreakColumn);
                // The position may hold no value at all, or one that counts as absent; the
                // overloads of `PutValue` look after the second case themselves.
                if (const std::optional<T> value = instance.ValueAt<T>(index, position))
                    PutValue(*value);
                else
                    PutAbsent();
            }
        });
        text_ += aggregate ? ")" : "";
    }

    /// Whether the value is written as "$".
    template <std::integral T>
    static bool IsAbsent(T)
    {
        return false;
    }
    template <std::floating_point T>
    static bool IsAbsent(T value)
    {
        // Infinities and NaN have no form as a STEP real.
        return !std::isfinite(value);
    }
    bool IsAbsent(const ToTimeKx& value) const
    {
        // The marker for "none" is by default the time that a text which is no time reads as, and a host reads it
        // as that time; so is it written where it is the default.
        return value == store_.UndefinedTime() && value != ToTimeKx(std::string_view());
    }
    bool IsAbsent(const StringBase& value) const { return value == store_.UndefinedString(); }
    bool IsAbsent(const ToInstKx* target) const { return !target || NumberOf(*target) == 0; }

    template <std::integral T>
    void PutValue(T value)
    {
        Put(NumberText(value), kIntegerWidth<T>);
    }

    // As it is no template, this overload is preferred to the one above for 16-bit values, which
    // may be logical ones.
    void PutValue(int16_t value)
    {
        // A logical value holds 0, 1 or 2; any other number reads back only as itself.
        if (attribute_->Is(LogicalKind::None) || value < 0 || value > 2)
            Put(NumberText(value), kShortWidth);
        else
            Put(value == 0 ? ".F." : value == 1 ? ".T." : ".U.", kShortWidth);
    }

    /// Six decimals, unless they would read back as another value.
    void PutValue(float value)
    {
        if (IsAbsent(value))
            return PutAbsent();
        // 0.5 passes as "0.500000". 1.5E-7 would become "0.000000", which reads back as 0, so it
        // takes the form with an exponent.
        if (const auto fixed = NumberText::Fixed(value); ConvertNumber<float>(TextToDouble(fixed.view())) == value)
            Put(fixed, kFloatWidth);
        else
            PutValue(double{value});
    }

    void PutValue(double value)
    {
        if (IsAbsent(value))
            return PutAbsent();
        const std::string text = FormatStepReal(value, kRealDigits);
        // Here the width is exact, with one more for the comma.
        Put(text, text.size() + 1);
    }

    /// Throws `UnwritableTime` for one that would read back as another.
    void PutValue(const ToTimeKx& value)
    {
        constexpr size_t kWholeSeconds = 14;
        constexpr std::string_view kEmptyGroup = "000";
        if (IsAbsent(value))
            return PutAbsent();
        // The check is made on the converted time, since that is the one whose digits are written.
        const ToTimeKx shown = ov::util::conv::shownTime(value);
        AsamDateYears().Check(shown, position_);
        char digits[ToTimeKx::kAsamDateLength + 1];
        shown.FormatAsamDate(ToTimeKx::kAsamDateLength, digits);
        std::string_view text = digits;
        // Zeros go in groups of three, and the first 14 digits, down to the seconds, stay:
        // "20240131120000500000" becomes "20240131120000500".
        while (text.size() > kWholeSeconds && text.ends_with(kEmptyGroup))
            text.remove_suffix(kEmptyGroup.size());
        text_.append("'").append(text) += '\'';
        column_ += kTimeWidth;
    }

    void PutValue(const StringBase& value)
    {
        BreakLineIf(column_ + value.size() > kStringBreakColumn);
        if (IsAbsent(value))
            return PutAbsent();
        // An item that cannot stand between points is read back from a string as well.
        if (std::string item = attribute_->Is(TypeOrigin::Enumeration) ? AsNameCharacters(value) : ""; !item.empty()) {
            std::ranges::transform(item, item.begin(), ov::qkt::ToAsciiUpper<char>);
            text_.append(".").append(item) += '.';
        } else {
            AppendQuoted(text_, value, HighBytes::Escaped);
        }
        // Counts two delimiters and a comma, but not what escaping adds.
        column_ += value.size() + 3;
    }

    void PutValue(const ToInstKx* target)
    {
        if (IsAbsent(target))
            return PutAbsent();
        text_ += '#';
        Put(NumberText(NumberOf(*target)), kReferenceWidth);
    }

    void PutAbsent() { Put("$", kAbsentWidth); }

    void Put(std::string_view text, size_t width)
    {
        text_ += text;
        column_ += width;
    }

    // Callers ask for a break before a value begins, so it cannot split a token. Flushing here
    // also keeps the buffer short when a list is long.
    void BreakLineIf(bool full)
    {
        if (!full)
            return;
        text_ += '\n';
        column_ = 0;
        Flush();
    }

    void Flush()
    {
        out_.WriteText(text_);
        text_.clear();
    }

    const ToStructureKx& store_;
    ov::platform::BufferedWriter& out_;
    /// For each entity, how many instances are written before its first.
    std::unordered_map<const ToEntityKx*, int64_t> offsets_;
    // Set by `PutAttributes` before any value is written; the overloads for 16-bit integers and
    // strings choose their form by it.
    ToAttributeKx* attribute_ = nullptr;
    /// Of the value being written, from 1.
    int32_t position_ = 0;
    std::string text_;
    size_t column_ = 0;
};

} // namespace

void WriteRecords(const ToStructureKx& store, std::span<const ToEntityKx* const> entities,
                  ov::platform::BufferedWriter& out)
{
    // Writing in the order of the span makes the numbers rise by one from record to record, as the
    // offsets assume.
    RecordWriter writer(store, entities, out);
    for (const ToEntityKx* entity : entities)
        writer.WriteEntity(*entity);
}

std::string FormatStepReal(double value, int precision)
{
    // The text is cut at the "e" because the point has to stand before the exponent. "1.5e-07"
    // gives "1.5" and -7, joined as "1.5E-7"; "100" has no exponent and becomes "100.". The value
    // must be finite, which `PutValue` makes sure of.
    const NumberText general = NumberText::General(value, precision);
    const size_t exponent = general.view().find('e');
    std::string text(general.view().substr(0, exponent));
    if (text.find('.') == std::string::npos)
        text += '.';
    if (exponent != std::string_view::npos)
        text.append("E").append(NumberText(ov::qkt::Atoi(general.view().substr(exponent + 1))));
    return text;
}

} // namespace Kestrix::step
