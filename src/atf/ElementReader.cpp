#include "atf/ElementReader.h"

#include "atf/Inheritance.h"
#include "atf/ItemLists.h"
#include "atf/LegacyNames.h"
#include "atf/ReadLog.h"
#include "atf/TypeNames.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "qkt/Ascii.h"
#include "qkt/Format.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

constexpr std::string_view kIllegalElement = "\nIllegal application element!!!\n";
constexpr WideView kBasePrefix = u"ao";

struct BaseModelVersion {
    std::string_view fileVersion;
    WideView schemaFile;
    int32_t number;
};

constexpr BaseModelVersion kVersions[] = {{"V1.3", u"asam15.exp", 15}, {"V1.4", u"asam19.exp", 19}};

StringBase BaseName(WideView written, LegacyNames kind)
{
    StringBase name = TranslateLegacyName(written, kind);
    std::ranges::transform(name, name.begin(), ov::qkt::ToAsciiLower<char16_t>);
    return name;
}

bool HasBasePrefix(WideView name)
{
    return ov::qkt::EqualsNoCase(name.substr(0, kBasePrefix.size()), kBasePrefix);
}

/// A test's or sub-test's list of children may hold measurements and sub-tests.
bool ListsTestLevel(const ToEntityKx& baseElement, const ToAttributeKx& relation, ToEntityKx& target)
{
    const WideView base = baseElement.GetInternalName().view();
    if (relation.name() != u"children" || (base != u"aotest" && base != u"aosubtest"))
        return false;
    const ToStructureKx& model = target.GetStructure();
    return target.DescendsFrom(model.FindEntityByName(u"aomeasurement")) ||
           target.DescendsFrom(model.FindEntityByName(u"aosubtest"));
}

bool HasBaseModel(const ToStructureKx& model)
{
    return model.HasEntity(names::kBaseEntity) && model.HasEntity(names::kNameMap);
}

} // namespace

void ElementReader::BeginModel(std::string_view version)
{
    const auto* row = std::ranges::find_if(
        kVersions, [version](const BaseModelVersion& known) { return version.starts_with(known.fileVersion); });
    const bool isKnown = row != std::end(kVersions);
    if (isKnown) {
        const ToStructureKx::ModelMark before = model_.Mark();
        const ToBaseModelBuilderKx fromFile(model_, row->schemaFile, &log_);
        if (fromFile.SchemaWasRead() && HasBaseModel(model_)) {
            ownSchemaVersion_ = row->number;
        } else {
            // A schema of something else in the working folder would otherwise keep every file of this version out,
            // the saves of older ones among them: it is passed over as one that cannot be read is.
            if (fromFile.SchemaWasRead()) {
                log_.Write(ov::Format("\n%s holds no base model (asam_base_entity and name_map) and is not used.\n",
                                      row->schemaFile));
                model_.RollBack(before);
            } else if (fromFile.SchemaWasDamaged()) {
                log_.Write(ov::Format("\n%s cannot be read (status %d) and is not used.\n", row->schemaFile,
                                      fromFile.SchemaResult()));
            }
            ToBaseModelBuilderKx(row->number).BuildAsamBaseModel(&model_);
        }
    }
    if (!isKnown || !HasBaseModel(model_))
        log_.Stop("\nAsam Generator not initialized.\n");
    for (const auto& entity : model_.entities())
        baseEntities_.insert(entity.get());
}

void ElementReader::BeginElement(const StringBase& name, WideView baseName)
{
    if (baseEntities_.contains(model_.FindEntityByName(name)))
        renames_.try_emplace(name, HasBasePrefix(name) ? name.Substr(kBasePrefix.size()) : name + u'1');

    const StringBase declaredBase = BaseName(baseName, LegacyNames::BaseElement);
    const bool isDeferred = !HasBasePrefix(declaredBase) && !model_.HasEntity(declaredBase);
    const WideView base = isDeferred ? names::kBaseEntity : declaredBase.view();
    element_ = PrepareAtfEntityMapping(model_, base, ElementName(name));
    if (!element_)
        log_.Stop(kIllegalElement);
    base_ = model_.FindEntityByName(base);
    if (isDeferred)
        deferred_[declaredBase].push_back(element_);
}

void ElementReader::EndElement()
{
    const auto waiting = deferred_.find(element_->GetInternalName());
    if (waiting == deferred_.end())
        return;
    const ToEntityKx& root = *model_.FindEntityByName(names::kBaseEntity);
    for (ToEntityKx* derived : waiting->second) {
        if (element_->IsKindOf(derived))
            log_.Stop(kIllegalElement);
        element_->AddSubtype(*derived);
        derived->AddSupertype(*element_);
        derived->RemoveSupertype(root);
    }
}

void ElementReader::EndModel()
{
    for (ToAttributeKx* reference : std::exchange(baseReferences_, {})) {
        const StringBase& target = ElementName(reference->targets().front()->GetInternalName());
        reference->SetReferenceTargets({model_.FindEntityByName(target)});
    }
    for (const auto& entity : model_.entities()) {
        if (IsPlaceholder(*entity) && entity->SubtypeCount() > 0)
            log_.Stop(kIllegalElement);
    }
    CheckBaseRelations();
    InheritFromParents(model_, idAttributes_);
    FinishAtfReferences(model_, log_, idAttributes_);
    model_.LinkTestLevelInverses();
}

void ElementReader::SetType(std::string_view typeName)
{
    statement_.type = DeclaredType(typeName);
    statement_.isBoolean = typeName == kBooleanType;
}

void ElementReader::SetTypeWithItems(std::string_view typeName, std::string items)
{
    statement_.items = &enumerations_.BuildEnumFromList(std::move(items));
    statement_.type = typeName == kEnumerationType ? DataTypeCode::String : DataTypeCode::Unknown;
}

void ElementReader::SetTarget(const StringBase& name)
{
    statement_.type = DataTypeCode::Reference;
    statement_.targetName = name;
    statement_.namesBaseEntity = baseEntities_.contains(&FindOrCreateAtfEntity(model_, name));
}

void ElementReader::SetBase(WideView name)
{
    const bool isTest = base_->GetInternalName() == u"aotest" || base_->GetInternalName() == u"aosubtest";
    statement_.baseName = BaseName(name, isTest ? LegacyNames::TestAttribute : LegacyNames::Attribute);
}

/// A base attribute declared without a type takes the form of the declaration it stands for: the nearest one of an
/// element above, or else the base model's.
void ElementReader::SetBaseAndItsType(WideView name)
{
    SetBase(name);
    const ToAttributeKx* attribute = DeclaredAbove(statement_.baseName);
    statement_.type = attribute ? attribute->type() : DataTypeCode::Reference;
    if (attribute && !attribute->targets().empty())
        statement_.targetName = attribute->targets().front()->GetInternalName();
}

void ElementReader::SetName(const StringBase& name)
{
    statement_.name = name;
    if (statement_.baseName == names::kId)
        idAttributes_[element_] = name;
}

void ElementReader::SetBounds(int64_t min, int64_t max)
{
    statement_.min = static_cast<int32_t>(min);
    statement_.max = static_cast<int32_t>(max);
}

/// A base attribute declared again without bounds takes those of the declaration it stands for, as it takes its form.
void ElementReader::TakeBoundsFromBase()
{
    const ToAttributeKx* attribute = statement_.baseName.empty() ? nullptr : DeclaredAbove(statement_.baseName);
    if (attribute && attribute->IsAggregate()) {
        statement_.min = attribute->shape().min;
        statement_.max = attribute->shape().max;
    }
}

void ElementReader::EndAttribute()
{
    Statement statement = std::exchange(statement_, {});
    if (statement.baseName == names::kValues && statement.type == DataTypeCode::Unknown) {
        statement.type = DataTypeCode::Reference;
        statement.targetName = names::kValueSequence;
    }
    const ToAttributeKx* base = BaseAttributeOf(statement);
    if (!CanHold(statement))
        return;
    const StringBase& storeName = StoreNameOf(*element_, statement);
    const bool existed = element_->HasAttribute(storeName);
    const cErrCodeKx code = AddAtfAttribute(*element_, statement);
    if (code == cErrCodeKx::AttributeNotFound)
        log_.Error("\nWrong BaseAttribute Name\n");
    if (statement.isBoolean)
        element_->SetAttributeProperty(statement.name, LogicalKind::Boolean);
    // A schema without attribute maps keeps no alias, yet the attribute is made.
    ToAttributeKx* added = existed ? nullptr : element_->FindStoredAttribute(storeName);
    if (!added)
        return;
    if (!statement.baseName.empty())
        declaredAsBase_.insert(added);
    if (statement.items)
        items_[added] = statement.items;
    if (statement.namesBaseEntity)
        baseReferences_.push_back(added);
    // Every relation: one declared without a base name takes the place of an inherited base relation of its name.
    const bool baseIsRelation = base && base->IsReference() && !base->targets().empty();
    if (added->IsReference())
        baseRelations_.emplace_back(added, baseIsRelation ? base->targets().front() : nullptr);
}

/// The attribute of that name that the element's base holds, or else the nearest declaration of the base attribute
/// above it, or the base model's. Above the base, an attribute of its own that only has the name is none.
const ToAttributeKx* ElementReader::DeclaredAbove(WideView baseName) const
{
    if (const ToAttributeKx* attribute = base_->FindStoredAttribute(baseName))
        return attribute;
    int32_t steps = model_.EntityCount();
    const ToEntityKx* holder = IsApplicationElement(*base_) ? base_->GetLastSupertype() : nullptr;
    for (; holder && IsApplicationElement(*holder) && steps-- > 0; holder = holder->GetLastSupertype()) {
        if (const ToAttributeKx* attribute = holder->FindStoredAttribute(baseName))
            return !attribute->Is(Inheritance::Own) || declaredAsBase_.contains(attribute) ? attribute : nullptr;
    }
    return holder ? holder->FindStoredAttribute(baseName) : nullptr;
}

const ToAttributeKx* ElementReader::BaseAttributeOf(const Statement& statement) const
{
    const ToEntityKx* parent = element_->GetLastSupertype();
    const ToAttributeKx* base = FindBaseAttribute(*element_, statement);
    if (!base && parent && !statement.baseName.empty())
        base = FindInheritedAttribute(*parent, statement.baseName);
    if (!statement.baseName.empty() && !base) {
        log_.Write(ov::Format("\n%s.%s: %s has no base attribute %s; it is read as an attribute of its own.\n",
                              element_->GetInternalName().view(), statement.name.view(),
                              parent ? parent->GetInternalName().view() : u"", statement.baseName.view()));
    }
    return base;
}

/// An attribute of its own cannot have the name by which the element holds an inherited one.
bool ElementReader::CanHold(const Statement& statement)
{
    const ToAttributeKx* above = element_->GetLastSupertype()->HasAttribute(statement.baseName)
                                     ? nullptr
                                     : ClaimedAbove(*element_, statement.name);
    if (above) {
        log_.Write(ov::Format("\n%s.%s is left out: it would hide %s.%s, which it inherits under that name.\n",
                              element_->GetInternalName().view(), statement.name.view(),
                              above->owner().GetInternalName().view(), above->GetBaseName().view()));
        leftOut_[element_].insert(statement.name);
    }
    return !above;
}

bool ElementReader::IsLeftOut(const ToEntityKx& element, WideView name) const
{
    const auto names = leftOut_.find(&element);
    return names != leftOut_.end() && names->second.contains(name);
}

/// A base relation leads to elements of its base's target. A document names the base relation only for an element right
/// below the base model, and its reader checks the target there, against its base model: this log says what that
/// reader will say of the saved document. Below that element the document keeps the target declared there, and a
/// reader finds references only below it, so a relation that an element further down leads elsewhere is logged too.
void ElementReader::CheckBaseRelations()
{
    for (const auto& [relation, declaredTarget] : std::exchange(baseRelations_, {})) {
        ToEntityKx& owner = relation->owner();
        ToEntityKx* target = relation->GetReferenceTargetByIndex(1);
        const auto* baseElement = static_cast<ToEntityKx*>(owner.GetBaseEntity());
        if (!target || IsPlaceholder(*target) || !baseElement)
            continue;
        if (owner.GetLastSupertype() != baseElement) {
            CheckInheritedTarget(*relation, *target, *baseElement);
            continue;
        }
        if (!declaredTarget)
            continue;
        const ToAttributeKx* base = baseElement->FindStoredAttribute(relation->name());
        const ToEntityKx* baseTarget = base && !base->targets().empty() ? base->targets().front() : declaredTarget;
        const bool listsTestLevel = ListsTestLevel(*baseElement, *relation, *target);
        WideView expected = baseTarget->GetInternalName().view();
        bool derived = target->DescendsFrom(baseTarget) || listsTestLevel;
        if (const ToEntityKx* builtIn = derived ? BuiltInTarget(*baseElement, relation->name()) : nullptr) {
            expected = builtIn->GetInternalName().view();
            derived = target->DescendsFrom(model_.FindEntityByName(expected)) || listsTestLevel;
        }
        if (derived)
            continue;
        log_.ErrorInFull(ov::Format("\n*** ERROR: [Ent:\"%s\" Att:\"%s\"] : %s is not derived from %s ***\n",
                                    owner.GetMappedName().view(), relation->GetMappedName().view(),
                                    target->GetMappedName().view(), expected));
    }
}

void ElementReader::CheckInheritedTarget(ToAttributeKx& relation, ToEntityKx& target, const ToEntityKx& baseElement)
{
    const ToEntityKx* top = &relation.owner();
    for (int32_t steps = model_.EntityCount(); top && top->GetLastSupertype() != &baseElement && steps > 0; --steps)
        top = top->GetLastSupertype();
    const ToAttributeKx* declared = top ? top->FindStoredAttribute(relation.name()) : nullptr;
    if (!declared || !declaredAsBase_.contains(declared) || !declared->IsReference() || declared->targets().empty())
        return;
    ToEntityKx* inherited = declared->targets().front();
    // A base entity as the target stands for the elements derived from it.
    const auto outside = [&](const std::unique_ptr<ToEntityKx>& element) {
        return IsApplicationElement(*element) && element->DescendsFrom(&target) && !element->DescendsFrom(inherited);
    };
    if (IsPlaceholder(*inherited) || target.DescendsFrom(inherited) || std::ranges::none_of(model_.entities(), outside))
        return;
    log_.ErrorInFull(ov::Format("\n*** ERROR: [Ent:\"%s\" Att:\"%s\"] : %s is not derived from %s ***\n",
                                relation.owner().GetMappedName().view(), relation.GetMappedName().view(),
                                target.GetMappedName().view(), inherited->GetMappedName().view()));
}

const ToEntityKx* ElementReader::BuiltInTarget(const ToEntityKx& baseElement, WideView relation)
{
    if (ownSchemaVersion_ == 0)
        return nullptr;
    if (!builtInBase_) {
        builtInBase_ = CreateStructure();
        ToBaseModelBuilderKx(ownSchemaVersion_).BuildAsamBaseModel(builtInBase_.get());
    }
    const ToEntityKx* element = builtInBase_->FindEntityByName(baseElement.GetInternalName());
    const ToAttributeKx* same = element ? element->FindStoredAttribute(relation) : nullptr;
    return same && same->IsReference() && !same->targets().empty() ? same->targets().front() : nullptr;
}

const StringBase& ElementReader::ElementName(const StringBase& written) const
{
    const auto renamed = renames_.find(written);
    return renamed != renames_.end() ? renamed->second : written;
}

IEnumKx* ElementReader::ItemsOf(const ToAttributeKx* attribute) const
{
    // A copy has the items of the attribute that the parent declared.
    for (int32_t steps = model_.EntityCount(); attribute && steps > 0; --steps) {
        if (const auto found = items_.find(attribute); found != items_.end())
            return found->second;
        const ToEntityKx* parent =
            attribute->Is(Inheritance::Inherited) ? attribute->owner().GetLastSupertype() : nullptr;
        attribute = parent ? parent->FindStoredAttribute(attribute->name()) : nullptr;
    }
    return nullptr;
}

} // namespace Kestrix::atf
