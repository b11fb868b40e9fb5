/*
 * Carries out the actions of the grammar while one file is parsed. BeginFile comes first, then
 * BeginInstance for each instance and BeginAssignment for each of its attributes, and the values
 * that follow go to the assignment under way. References by id gather in the reference table until
 * EndFile, when all instances are known, and only then are undefined elements removed.
 */
#include "atf/ReadState.h"

#include "atf/Columns.h"
#include "atf/TypeNames.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "platform/Console.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/Format.h"

#include <array>

namespace Kestrix::atf {

using ov::platform::WriteStandardOutput;

ov::util::parse::ParseResult AtfReadState::AtfParser(WideView path)
{
    return ov::util::parse::RunParser([&] {
        scanner.Open(path);
        return atfparse(*this);
    });
}

void AtfReadState::AddReals(std::string_view first, bool readOn)
{
    assignment->AddReal(TextToDouble(first));
    if (!readOn)
        return;
    // Converted numbers are handed on in blocks, not one at a time. For 10000 numbers after the
    // first these are two blocks of 4096 and a last one of 1808.
    constexpr size_t kRun = 4096;
    std::array<double, kRun> run;
    size_t size = 0;
    while (const std::optional<std::string_view> next = scanner.NextSeparatedReal()) {
        run[size++] = TextToDouble(*next);
        // The exchange passes the full count and empties the block for the next numbers.
        if (size == kRun)
            assignment->AddReals(std::span(run.data(), std::exchange(size, 0)));
    }
    assignment->AddReals(std::span(run.data(), size));
}

void AtfReadState::BeginFile(std::string_view version)
{
    log.StartClock();
    // Every version that does not start with V1.3 is read in the V14 dialect.
    dialect_ = version.starts_with("V1.3") ? Assignment::Dialect::V13 : Assignment::Dialect::V14;
    elements.BeginModel(version);
}

void AtfReadState::BeginInstance(const StringBase& element)
{
    // No instance yet means that the model section has just ended, so the first instance closes
    // it. A file without instances has it closed by EndBody.
    if (!instance_)
        elements.EndModel();
    instance_ = CreateAtfInstanceByAlias(model, elements.ElementName(element));
    if (!instance_)
        log.Stop(kFileError);
    // This also ends the previous instance in the table and queues its references.
    references_.BeginInstance(*instance_);
    if (!elements.idAttributes().contains(&instance_->GetEntity()))
        log.Error("\nInstance of entity without ID attribute.");
}

AssignedAttribute AtfReadState::DescribeAttribute(const StringBase& written) const
{
    ToEntityKx& entity = instance_->GetEntity();
    AssignedAttribute attribute;
    // An attribute that is left out gets only its name. One that the entity lacks, or whose type
    // is unknown, returns below with name and index but no type.
    if (elements.IsLeftOut(entity, written)) {
        attribute.name = written;
        return attribute;
    }
    attribute.name = TranslateAtfAttributeName(&entity, written, ToBaseModelBuilderKx::Translation::ToInternalName);
    attribute.index = entity.FindAttributeIndex(attribute.name);
    const ToAttributeKx* stored = entity.GetAttributeByIndex(attribute.index);
    if (!stored || stored->type() == DataTypeCode::Unknown)
        return attribute;

    const auto id = elements.idAttributes().find(&entity);
    attribute.type = stored->type();
    // Also where the file assigns it by the name that the store holds it under, as where no alias is kept.
    attribute.isId = id != elements.idAttributes().end() && (id->second == written || attribute.name == names::kId);
    attribute.isColumnValues = stored->IsReference() && attribute.name == names::kValues && IsLocalColumn(entity);
    attribute.enumeration = stored->enumeration();
    attribute.declaredItems = elements.ItemsOf(stored);
    return attribute;
}

void AtfReadState::BeginAssignment(std::string_view name)
{
    // Described once for each entity and token, so a thousand instances of an entity share one
    // description. The assignment may refer to it, since entries of an unordered map stay in place
    // as the map grows.
    const auto [known, isNew] = attributes_[&instance_->GetEntity()].try_emplace(name);
    if (isNew)
        known->second = DescribeAttribute(NameValue(name));
    assignment.emplace(*instance_, known->second, dialect_, references_, log);
    assigned_ = name;
}

ToEntityKx& AtfReadState::NamedEntity(const StringBase& element)
{
    ToEntityKx& entity = FindOrCreateAtfEntity(model, elements.ElementName(element));
    // Only the first use of an undefined element is noted, as entity, attribute and the name
    // written; EndFile hands these notes to the removal.
    if (IsPlaceholder(entity) && !placeholderUses_.contains(&entity)) {
        placeholderUses_.emplace(&entity,
                                 ov::Format("%s.%s = REF_TYPE %s", instance_->GetEntity().GetInternalName().view(),
                                            assigned_, element.view()));
    }
    return entity;
}

void AtfReadState::AddComponent(const StringBase& name, std::string_view typeName, int64_t count)
{
    layout.type = ComponentType(typeName);
    layout.count = count;
    // The exchange leaves an empty layout behind, so that nothing of this component carries over
    // into the next.
    assignment->AddComponent(name, components.FindComponent(name), std::exchange(layout, {}));
}

void AtfReadState::EndBody(Content content)
{
    switch (content) {
    case Content::Model:
        elements.EndModel();
        return WriteStandardOutput("loe=-1.\nonly metadata read.\n");
    case Content::ModelAndInstances:
        return WriteStandardOutput("loe=0.\nmetadata and instdata read.\n");
    case Content::Everything:
        return WriteStandardOutput("filedata/metadata/instdata read.\n");
    }
}

void AtfReadState::EndFile()
{
    // Must come before the removal below, because the waiting references hold pointers to their
    // target entities, placeholders included, and a failure logs the target's index in the model.
    references_.ResolvePendingReferences();
    CompleteInversesOfBaseTargets(model, elements.idAttributes(), elements.baseEntities(), log);
    // The references that named them stay unset, and are logged as such.
    RemoveUndefinedReferences(model, log, placeholderUses_);
    // Last, when the inverses are complete and the undefined entities are gone.
    model.LinkInverseAttributes();
}

void AtfReadState::ReportOutcome()
{
    log.Trace(log.HasErrors() ? "\nNon-fatal errors found, check logfile.\n" : "\nATF-File read successfully.\n");
    log.LogElapsedTime("Ganzer File ");
}

} // namespace Kestrix::atf
