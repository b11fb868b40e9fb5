// The statements of an instance.

#include "atf/InstanceWriter.h"

#include "atf/Columns.h"
#include "atf/Hierarchy.h"
#include "atf/Inheritance.h"
#include "atf/Spelling.h"
#include "atf/TypeNames.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "platform/CodePage.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Format.h"
#include "qkt/NumberText.h"
#include "qkt/TextCompare.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace Kestrix::atf {
namespace {

using ov::qkt::NumberText;

constexpr size_t kReferenceLineLength = 72;

/// Whether a reader would put an assignment of that name into one of the entity's attributes. One of unknown type
/// takes no value: its values live in an instance attribute.
bool IsTaken(ToEntityKx& entity, const StringBase& name)
{
    return name == names::kId ||
           entity.GetAttributeTypeByName(entity.AttributeAliasToName(name)) != DataTypeCode::Unknown;
}

/// A reader meets an attribute that is not declared as a value of the instance's own, so one without a value is
/// left out: its `UNDEFINED` would come back as nothing, and the file saved again would lack the line.
bool IsUnknownToReader(const ToInstKx& instance, const Field& field)
{
    return !field.isDeclared && !field.isInherited && instance.GetValueCountAt(field.index) == 0;
}

/// A relation whose target the model never named is not declared, and a host sees none of its values.
bool LacksTarget(const Field& field)
{
    const ToAttributeKx& attribute = *field.attribute;
    return field.role != FieldRole::ColumnValues && attribute.IsReference() && !attribute.GetReferenceTargetByIndex(1);
}

/// A reader gives an assignment to the first attribute of its name that it knows, whatever the case, so a later field
/// of that name that holds nothing is left out: its `UNDEFINED` would only undo the earlier one's values.
std::vector<bool> LaterNamesakes(const std::vector<Field>& fields)
{
    // A line of elements may give one many fields, so the names met are kept in a set. Each is widened as the
    // comparison of 8-bit names does, so that the set takes two names for one where that does.
    std::unordered_set<std::u16string, ov::qkt::NoCaseHash, ov::qkt::NoCaseEqual> known;
    std::vector<bool> later(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        std::u16string name(fields[i].assigned.size(), u'\0');
        ov::platform::WidenAnsi(fields[i].assigned, name.data());
        later[i] = known.contains(name);
        if (fields[i].isDeclared || fields[i].isInherited)
            known.insert(std::move(name));
    }
    return later;
}

/// The element that a reader takes a reference attribute to point to: where the attribute is a copy of one above, the
/// target declared there, whatever a load later made of the copy. (A load gives an empty list of children the element
/// of the first child that names its parent.)
const ToEntityKx* ReadTarget(const ToEntityKx& entity, int32_t index)
{
    const ToAttributeKx* attribute = entity.GetAttributeByIndex(index);
    for (int32_t steps = entity.GetStructure().EntityCount(); attribute && steps-- > 0;) {
        const ToEntityKx* parent = attribute->owner().GetLastSupertype();
        const ToAttributeKx* above = attribute->Is(Inheritance::Inherited) && parent && IsApplicationElement(*parent)
                                         ? parent->FindStoredAttribute(attribute->name())
                                         : nullptr;
        if (!above)
            break;
        attribute = above;
    }
    return attribute ? attribute->GetReferenceTargetByIndex(1) : nullptr;
}

ToIntMsgKx Unwritable(const UnwritableTime& fault, const ToInstKx& instance, WideView attribute, bool list)
{
    return UnwritableTimeFailure(ToIntMsgKx(cErrCodeKx::WriteFailed), fault, instance, attribute, list);
}

} // namespace

void InstanceWriter::WriteInstElem(const Element& element)
{
    const ToEntityKx& entity = *element.entity;
    const std::string head = "INSTELEM " + names_.AtfOutputEntityName(entity) + "\n";
    const int32_t instanceAttributes = entity.FindAttributeIndex(names::kInstanceAttributes);
    const std::vector<bool> laterNamesakes = LaterNamesakes(element.fields);
    for (const auto& instance : entity.instances()) {
        text_ += head;
        for (size_t i = 0; i < element.fields.size(); ++i) {
            if (element.givesId && i == element.givenIdAt)
                WriteGivenId(*instance, element);
            const Field& field = element.fields[i];
            // The id that the element is given takes the place of one that is not declared, which holds no value.
            const bool givesWay = !element.hasId && field.attribute->name() == names::kId;
            const bool undoes = laterNamesakes[i] && instance->GetValueCountAt(field.index) == 0;
            if (field.isUnwritten && !field.isDeclared && !field.isInherited) {
                // Left out with its declaration, as a reader would find none of its targets.
                NoteUnsaved(*instance, field.index,
                            std::ranges::count_if(ListOf(*instance, field.index).targets,
                                                  [](const ToInstKx* target) { return target; }));
                continue;
            }
            if (field.role != FieldRole::InstanceAttributes && !givesWay && !undoes &&
                !IsUnknownToReader(*instance, field) && !LacksTarget(field))
                WriteField(*instance, field);
        }
        // Where it is declared, the id that the element is given comes back before its instance attributes.
        if (element.givesId && element.givenIdAt >= element.fields.size())
            WriteGivenId(*instance, element);
        WriteInstanceAttributes(*instance, instanceAttributes);
        text_ += "ENDINSTELEM;\n\n";
        Flush();
    }
}

void InstanceWriter::WriteGivenId(const ToInstKx& instance, const Element& element)
{
    text_.append("  ")
        .append(element.givenIdName)
        .append(" = ")
        .append(NumberText(instance.GetId()).view())
        .append(";\n");
}

void InstanceWriter::WriteField(const ToInstKx& instance, const Field& field)
{
    text_.append("  ").append(field.assigned).append(" = ");
    const bool column = field.role == FieldRole::ColumnValues;
    const int32_t count = column ? instance.GetValueCountAt(field.index) : CountToWrite(instance, field.index);
    try {
        if (const std::optional id = field.role == FieldRole::Id && count <= 1 ? ids_.Of(instance) : std::nullopt)
            text_ += NumberText(*id).view();
        else if (count == 0)
            text_ += kUndefined;
        else if (column)
            WriteCarried(SequenceToWrite(instance));
        else
            WriteValues(instance, field.index, count, &field);
    } catch (const UnwritableTime& fault) {
        ToAttributeKx& attribute = *instance.GetAttribute(field.index);
        throw Unwritable(fault, instance, attribute.GetMappedName(), column || attribute.IsAggregate());
    }
    text_ += ";\n";
}

void InstanceWriter::WriteInstanceAttributes(const ToInstKx& instance, int32_t list)
{
    const int32_t count = instance.GetValueCountAt(list);
    for (int32_t position = 1; position <= count; ++position) {
        const ToInstKx* carrier = instance.ValueAt<ToInstKx*>(list, position).value_or(nullptr);
        if (!carrier)
            continue;
        const StringBase name = carrier->Value<StringBase>(names::kName).value_or(u"");
        // A reader makes no instance attribute of a name without a value.
        if (IsTaken(instance.GetEntity(), name) || !HasValues(*carrier))
            continue;
        text_.append("  ").append(EscapeAtfName(name)).append(" = ");
        try {
            WriteCarried(carrier);
        } catch (const UnwritableTime& fault) {
            throw Unwritable(fault, instance, name, false);
        }
        text_ += ";\n";
    }
}

bool InstanceWriter::HasValues(const ToInstKx& carrier) const
{
    const int32_t index = carrier.FindAttribute(names::kValues);
    return index != 0 && CountToWrite(carrier, index) > 0;
}

void InstanceWriter::WriteCarried(const ToInstKx* carrier)
{
    const int32_t index = carrier ? carrier->FindAttribute(names::kValues) : 0;
    if (index == 0) {
        text_ += kUndefined;
        return;
    }
    // A sequence without values is its type alone, which a reader makes an empty sequence of again.
    text_.append("DATATYPE ").append(AtfTypeName(*carrier->GetAttribute(index)));
    const int32_t count = CountToWrite(*carrier, index);
    if (count == 0 && !components_.HasComponent(*carrier))
        return;
    text_ += "\n,";
    Flush();
    if (!components_.WriteComponentReference(out_, *carrier))
        WriteValues(*carrier, index, count, nullptr);
}

InstanceWriter::ReferenceList InstanceWriter::ListOf(const ToInstKx& instance, int32_t index) const
{
    ReferenceList list;
    const int32_t count = instance.GetValueCountAt(index);
    list.targets.resize(static_cast<size_t>(count));
    for (int32_t position = 1; position <= count; ++position)
        list.targets[position - 1] = instance.ValueAt<ToInstKx*>(index, position).value_or(nullptr);
    // A reader looks a name up at once, but an id once the file is read: a list of both would come back in another
    // order. An instance whose id is a text and that no name finds is not found by a number either.
    list.byName =
        std::ranges::any_of(list.targets,
                            [&](const ToInstKx* target) { return target && NameOf(instance, *target, index); }) &&
        std::ranges::all_of(list.targets, [&](const ToInstKx* target) {
            return !target || NameOf(instance, *target, index) || ids_.HasTextId(*target);
        });
    return list;
}

bool InstanceWriter::IsWritten(const ToInstKx& instance, int32_t index, const ToInstKx* target, bool byName) const
{
    return target && (byName ? NameOf(instance, *target, index).has_value() : !ids_.HasTextId(*target));
}

std::unordered_set<const ToAttributeKx*>
InstanceWriter::ReferencesNotWritten(const std::vector<Element>& elements) const
{
    std::unordered_set<const ToAttributeKx*> unwritten;
    for (const Element& element : elements) {
        for (const Field& field : element.fields) {
            if (field.role == FieldRole::Plain && field.attribute->IsReference() && WritesNone(element, field))
                unwritten.insert(field.attribute);
        }
    }
    return unwritten;
}

bool InstanceWriter::WritesNone(const Element& element, const Field& field) const
{
    bool holdsAny = false;
    for (const auto& instance : element.entity->instances()) {
        const ReferenceList list = ListOf(*instance, field.index);
        const std::vector<const ToInstKx*>& targets = list.targets;
        const bool byName = list.byName;
        const auto isUnsaved = [&](const ToInstKx* target) {
            return target && !IsWritten(*instance, field.index, target, byName);
        };
        const auto firstUnsaved = std::ranges::find_if(targets, isUnsaved);
        // Children that a reader enters by itself come back all the same.
        if (std::ranges::any_of(
                targets, [&](const ToInstKx* target) { return IsWritten(*instance, field.index, target, byName); }) ||
            (firstUnsaved != targets.end() && EndsInChildrenNamingIt(*instance, field.index, targets, firstUnsaved)))
            return false;
        holdsAny |= firstUnsaved != targets.end();
    }
    return holdsAny;
}

void InstanceWriter::WriteReferences(const ToInstKx& instance, int32_t index)
{
    const ToEntityKx* const declared = ReadTarget(instance.GetEntity(), index);
    const ReferenceList list = ListOf(instance, index);
    const std::vector<const ToInstKx*>& targets = list.targets;
    const bool byName = list.byName;
    const auto isWritten = [&](const ToInstKx* target) { return IsWritten(instance, index, target, byName); };
    const auto isUnsaved = [&](const ToInstKx* target) { return target && !isWritten(target); };
    const auto firstUnsaved = std::ranges::find_if(targets, isUnsaved);
    // The list ends at its last target that is written, as a reader reads it back, or before the children that a
    // reader enters by itself.
    auto last = std::ranges::find_if(targets.rbegin(), targets.rend(), isWritten).base();
    if (firstUnsaved != targets.end() && EndsInChildrenNamingIt(instance, index, targets, firstUnsaved))
        last = firstUnsaved;
    else
        NoteUnsaved(instance, index, std::ranges::count_if(targets, isUnsaved));
    if (last == targets.begin()) {
        text_ += kUndefined;
        return;
    }

    const ToEntityKx* current = declared;
    size_t lineStart = text_.size();
    // A load closes the gaps in a list, so one that is not saved leaves none.
    bool isFirst = true;
    for (auto at = targets.begin(); at != last; ++at) {
        const ToInstKx* target = *at;
        if (isUnsaved(target))
            continue;
        if (!std::exchange(isFirst, false))
            text_ += ',';
        if (!target) {
            text_ += kUndefined;
            continue;
        }
        if (std::exchange(current, &target->GetEntity()) != &target->GetEntity())
            text_.append("REF_TYPE ").append(names_.AtfOutputEntityName(*current)) += ' ';
        if (text_.size() - lineStart > kReferenceLineLength) {
            text_ += '\n';
            Flush();
            lineStart = 0;
        }
        if (byName) {
            text_ += *NameOf(instance, *target, index);
            continue;
        }
        const std::optional<int64_t> id = ids_.Of(*target);
        if (!id) {
            throw ToIntMsgKx(cErrCodeKx::WriteFailed)
                << u"An instance of " << target->GetEntity().GetInternalName().view()
                << u" is referred to, but has no id by which a reader finds it again.";
        }
        text_ += NumberText(*id).view();
    }
}

bool InstanceWriter::EndsInChildrenNamingIt(const ToInstKx& parent, int32_t index,
                                            const std::vector<const ToInstKx*>& targets,
                                            std::vector<const ToInstKx*>::const_iterator end) const
{
    std::vector<NamingChild> entered = ChildrenNaming(parent, parent.GetAttributeName(index).view());
    // A child whose reference to its parent would not be read back names none.
    std::erase_if(entered, [&](const NamingChild& named) {
        return std::find(targets.begin(), end, named.child) != end ||
               (!NameOf(*named.child, parent, named.attribute) && ids_.HasTextId(parent));
    });
    return std::equal(end, targets.cend(), entered.begin(), entered.end(),
                      [](const ToInstKx* target, const NamingChild& named) { return target == named.child; });
}

void InstanceWriter::NoteUnsaved(const ToInstKx& instance, int32_t index, std::ptrdiff_t count)
{
    if (count == 0)
        return;
    const auto [at, isNew] = unsavedAt_.try_emplace({&instance.GetEntity(), index}, unsaved_.size());
    if (isNew)
        unsaved_.push_back({instance.GetEntity().GetInternalName(), instance.GetAttributeName(index), 0});
    unsaved_[at->second].count += count;
}

std::vector<std::u16string> InstanceWriter::Notices() const
{
    std::vector<std::u16string> notices;
    for (const auto& [element, attribute, count] : unsaved_) {
        const StringBase notice = ov::Format(u"%s.%s: references not saved: %I64d (each to an instance whose id is a "
                                             u"text and that no name in the file finds).",
                                             element, attribute, static_cast<int64_t>(count));
        notices.emplace_back(notice.view());
    }
    return notices;
}

std::optional<std::string_view> InstanceWriter::NameOf(const ToInstKx& instance, const ToInstKx& target,
                                                       int32_t index) const
{
    const ToEntityKx* declared = ReadTarget(instance.GetEntity(), index);
    return declared ? ids_.NameOf(target, instance, *declared) : std::nullopt;
}

void InstanceWriter::Flush()
{
    out_.WriteText(text_);
    text_.clear();
}

} // namespace Kestrix::atf
