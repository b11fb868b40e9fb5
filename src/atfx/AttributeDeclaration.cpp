/*
 * Works out what an XML attribute declaration means for an entity that may already have such an
 * attribute. `findNamesake` finds the present one, `mayRedeclare` and `redeclares` test whether
 * the declaration may take its place, and `redeclare` carries that out through a callback.
 * Separately, `readCardinality` turns the declared bounds into the ones to store, repairing and
 * logging those that make no sense.
 */
#include "atfx/AttributeDeclaration.h"

#include "atfx/Names.h"
#include "model/Structure.h"
#include "plugin/hosttypes/ModelInterfaces.h"
#include "plugin/hosttypes/ValueSequence.h"
#include "plugin/logging/Log.h"

#include <algorithm>

namespace ATFX {
namespace {

using Kestrix::kMany;

/// The store counts in 32 bits.
constexpr int64_t kLargestBound = std::numeric_limits<int32_t>::max();

// The constructor calls this, so no declaration exists for an entity without a base element.
IEntityKx& baseElementOf(IEntityKx& entity)
{
    IEntityKx* base = entity.GetBaseEntity();
    if (!base)
        throw cErrCodeKx::SupertypeNotFound;
    return *base;
}

int64_t readBound(const AttributeDeclaration& declaration, const StringBase& text, int64_t whenMissing)
{
    if (text.empty())
        return whenMissing;
    return declaration.context.valueText.readValues(text.c_str(), DataTypeCode::LongLong).GetLongLong();
}

Cardinality declaredCardinality(const AttributeDeclaration& declaration, DataType type)
{
    // For a blob neither the bounds nor the obligatory flag are looked at.
    if (type == DataType::Blob)
        return {0, kMany};

    const StringBase minText = declaration.text(tag::kMinOccurs);
    const StringBase maxText = declaration.text(tag::kMaxOccurs);
    // Being a lambda, this parses the maximum only on the paths that use it.
    const auto readMax = [&] { return maxText == kManyText ? kMany : readBound(declaration, maxText, kMany); };
    // A sequence type with only a maximum of 5 gets 0 to 5. Another type needs both bounds to get
    // here; with one alone the obligatory flag sets the minimum, and the maximum is 1 unless the
    // type is `Id`.
    if (isSequenceDataType(type) || (!minText.empty() && !maxText.empty()))
        return {readBound(declaration, minText, 0), readMax()};

    const StringBase obligatory = declaration.text(tag::kObligatory);
    const int64_t min = obligatory.empty() || obligatory == u"false" ? 0 : 1;
    // Nothing but its maximum says that a relation is a list.
    return {min, type == DataType::Id && !maxText.empty() ? readMax() : 1};
}

/// Whether the element above that declared the inherited attribute derived it from an attribute of the base model.
bool derivesFromBase(IAttributeKx& inherited)
{
    const Kestrix::ToAttributeKx* declared = Kestrix::AsStored(&inherited);
    // The climb passes through elements that merely inherit the attribute. Counting down from the
    // number of entities ends it even if the supertypes form a loop.
    for (int32_t steps = declared->owner().GetStructure().EntityCount();
         declared && declared->Is(Kestrix::Inheritance::Inherited); --steps) {
        const Kestrix::ToEntityKx* above = declared->owner().GetLastSupertype();
        declared = steps > 0 && above ? above->FindStoredAttribute(declared->name()) : nullptr;
    }
    // A climb that finds no declaring element counts as derived from the base, which makes
    // `mayRedeclare` refuse.
    return !declared || !declared->Is(Kestrix::Inheritance::Own);
}

} // namespace

AttributeDeclaration::AttributeDeclaration(const ReadContext& readContext, const DeclaredElements& declared,
                                           IEntityKx& owner, const DOMElement* node)
    : context(readContext), elements(declared), entity(owner), baseElement(baseElementOf(owner)), element(node),
      name(context.childName(node, tag::kName))
{}

ILogOut& AttributeDeclaration::prefix(ILogOut& line) const
{
    return line << "[Ent:\"" << entity << "\" Att:\"" << name << "\"] : ";
}

ILogOut& AttributeDeclaration::error() const
{
    return prefix(context.log.Error());
}

IAttributeKx* AttributeDeclaration::findNamesake(const XMLCh* baseTag) const
{
    IAttributeKx* found = entity.FindAttributeByName(name);
    if (!found || found->GetMappedName() == name)
        return found;
    // An internal name that hides behind an alias is free to be the alias of another base attribute.
    const StringBase baseName = text(baseTag);
    // The attribute found is set aside only when the declaration names a base attribute and the
    // entity has none with that internal name yet.
    return baseName.empty() || entity.FindAttributeByInternalName(baseName) ? found : nullptr;
}

bool AttributeDeclaration::mayRedeclare(IAttributeKx& present, const XMLCh* baseTag) const
{
    const Kestrix::Inheritance* inheritance = present.GetInheritance();
    // Only an inherited attribute qualifies, found under its internal name, with no base attribute
    // named in the declaration and none behind the inherited one. The climb through the supertypes
    // comes last, so it runs only when the other tests have passed.
    return inheritance && *inheritance == Kestrix::Inheritance::Inherited && present.GetInternalName() == name &&
           !domHelper::childElementByName(element, baseTag) && !derivesFromBase(present);
}

bool AttributeDeclaration::redeclares(const ValueForm& declared) const
{
    if (!elements.valuesFit(entity, name, declared))
        return false;
    // An information line only: our own saves read back so, and so does any file whose values are in its forms.
    prefix(context.log.Stream(Kestrix::Logging::kLevelDetail))
        << "takes the place of the attribute that it inherits, since the values of the file "
           "are in the form that it declares.\n";
    return true;
}

void AttributeDeclaration::redeclare(IAttributeKx& present,
                                     const std::function<IAttributeKx*(const AttributeDeclaration&)>& create) const
{
    // The callback gets a copy that carries the internal name of the present attribute, so the new
    // one keeps that spelling while this declaration stays unchanged.
    AttributeDeclaration spelled = *this;
    spelled.name = present.GetInternalName();
    Kestrix::AsStored(&entity)->RedeclareInPlace(spelled.name, [&] { return create(spelled); });
}

Cardinality AttributeDeclaration::readCardinality(DataType type) const
{
    auto [min, max] = declaredCardinality(*this, type);
    // The order matters: each bound is repaired by itself before the two are compared. A minimum
    // of -2 with a maximum of 0 becomes 0 to many; 5 with 3 becomes 5 to 5.
    if (min < 0) {
        error() << "has a <minoccures> value " << min << " thats smaller than 0 which makes no sense! 0 is assumed!\n ";
        min = 0;
    }
    if (max != kMany && max < 1) {
        error() << "<maxoccures> has an invalid value! Many is assumed!\n";
        max = kMany;
    }
    if (max != kMany && max < min) {
        error() << "has a <minoccures> " << min << " which is greater than <maxoccures> " << max
                << "! max is set to min\n";
        max = min;
    }

    const int64_t places = isComplexDataType(type) ? 2 : 1;
    // A complex value takes two places, so a bound of 3 is stored as 6. Dividing the limit before
    // multiplying keeps the result within 32 bits: 2147483647 / 2 * 2 gives 2147483646. `kMany` is
    // a marker and not a count, so it bypasses this.
    const auto stored = [places](int64_t bound) { return std::min(bound, kLargestBound / places) * places; };
    return {stored(min), max == kMany ? kMany : stored(max)};
}

} // namespace ATFX
