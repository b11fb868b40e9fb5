#include "atf/ElementWriter.h"

#include "atf/ElementMapping.h"
#include "atf/Inheritance.h"
#include "atf/ModelPasses.h"
#include "atf/Spelling.h"
#include "atf/TypeNames.h"
#include "model/BaseModelBuilder.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "qkt/Ascii.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

constexpr std::string_view kManyValues = ",CARDINALITY 0,MANY";
constexpr std::string_view kOneValue = ",CARDINALITY 0,1";
/// The id of an element that declares none. A reader takes it for a declared one, so it is spelled as one, and the
/// file saved again keeps its bytes.
std::string GivenId(const Element& element)
{
    return "  APPLATTR " + element.givenIdName + ",BASEATTR id,DATATYPE DT_LONG;\n";
}

/// Such an element is declared only by a model that lacks the base model's root.
bool IsOwnBase(ToEntityKx& entity)
{
    return ToBaseModelBuilderKx::IsAoElement(entity) && entity.GetBaseEntity() == &entity;
}

std::string BaseType(const Element& element, OutputNames& names)
{
    if (element.isLowerTestLevel)
        return "aosubtest";
    ToEntityKx& entity = *element.entity;
    ToEntityKx* base = IsOwnBase(entity) ? &entity : entity.GetLastSupertype();
    if (base && base->GetBaseEntity() == base)
        return EscapeAtfName(base->GetInternalName());
    return names.AtfOutputEntityName(base ? *base : entity);
}

std::string TypePart(const Field& field, OutputNames& names)
{
    const ToAttributeKx& attribute = *field.attribute;
    if (attribute.IsReference())
        return ",REF_TO " + names.AtfOutputEntityName(*attribute.GetReferenceTargetByIndex(1));
    if (!attribute.enumeration())
        return std::string(",DATATYPE ").append(AtfTypeName(attribute));
    return field.itemList.empty() ? ",DATATYPE DT_ENUM" : ",DATATYPE DT_ENUM " + field.itemList;
}

/// The attribute that a copy was made from, as its element declares it.
const ToAttributeKx& Original(const ToAttributeKx& attribute)
{
    const ToAttributeKx* original = &attribute;
    int32_t steps = attribute.owner().GetStructure().EntityCount();
    while (original->Is(Inheritance::Inherited) && steps-- > 0) {
        const ToEntityKx* parent = original->owner().GetLastSupertype();
        const ToAttributeKx* above = parent ? parent->FindStoredAttribute(original->name()) : nullptr;
        if (!above)
            break;
        original = above;
    }
    return *original;
}

/// A reader takes an element's own numeric or text id for its id only where the file says so, and finds a real one by
/// the whole number it holds. Below another element, that binds a number to the id that the other one is declared or
/// given; a text id goes with one that is not given. Right below the base model, a save refers to an instance by the
/// whole number of its id, so an integer one is declared as the id there too, which it reads back as unchanged; but
/// not where an element below holds an id of its own, which would then read back as this one.
bool IsOwnId(const Field& field, const ToAttributeKx& original)
{
    const ToEntityKx* parent = original.owner().GetLastSupertype();
    const DataTypeCode type = original.type();
    const bool isText = original.name() == names::kId && !IsNumberType(type) && !original.IsReference();
    const bool isNumber = field.role == FieldRole::Id;
    if (!parent)
        return false;
    if (IsApplicationElement(*parent))
        return isText || isNumber;
    const bool isInteger = isNumber && type != DataTypeCode::Float && type != DataTypeCode::Double;
    return isInteger && std::ranges::none_of(original.owner().Descendants(), [](const ToEntityKx* heir) {
               const ToAttributeKx* id = heir->FindStoredAttribute(names::kId);
               return id && id->Is(Inheritance::Own);
           });
}

/// A reader takes a base attribute's name in any case, and the base model spells each in lower case: an element's own
/// id may be named otherwise.
StringBase BaseNameOf(const ToAttributeKx& attribute)
{
    StringBase name = attribute.name();
    std::ranges::transform(name, name.begin(), ov::qkt::ToAsciiLower<char16_t>);
    return name;
}

/// Below another element, a reader finds a base attribute only where an element above declares it, and reads one that
/// it cannot find as an attribute of the element's own: such as the other side of a base relation that a reader adds,
/// or a relation whose target the model never named, which a save leaves out.
bool IsReadAsBase(const ToAttributeKx& attribute)
{
    int32_t steps = attribute.owner().GetStructure().EntityCount();
    const ToEntityKx* above = attribute.owner().GetLastSupertype();
    if (!above || !IsApplicationElement(*above))
        return true;
    for (; above && IsApplicationElement(*above) && steps-- > 0; above = above->GetLastSupertype()) {
        if (const ToAttributeKx* held = above->FindStoredAttribute(attribute.name()))
            return !IsAddedInverse(*held) && !(held->IsReference() && !held->GetReferenceTargetByIndex(1));
    }
    return false;
}

/// All that follows the attribute's name.
std::string Declaration(const Field& field, OutputNames& names)
{
    if (field.role == FieldRole::ColumnValues)
        return ", BASEATTR values, DATATYPE DT_UNKNOWN, CARDINALITY 0,MANY";
    const ToAttributeKx& attribute = *field.attribute;
    const ToAttributeKx& original = field.isInherited ? Original(attribute) : attribute;
    std::string text;
    const bool writesBase = (!original.Is(Inheritance::Own) && IsReadAsBase(original)) || IsOwnBase(original.owner()) ||
                            IsOwnId(field, original);
    if (writesBase)
        text.append(",BASEATTR ").append(EscapeAtfName(BaseNameOf(attribute)));
    text.append(TypePart(field, names));
    if (attribute.IsAggregate())
        return text.append(kManyValues);
    // Without a cardinality, a reader takes that of the base attribute, which may hold many.
    const ToEntityKx* parent = IsOwnBase(attribute.owner()) ? nullptr : attribute.owner().GetLastSupertype();
    const ToAttributeKx* base = writesBase && parent ? FindInheritedAttribute(*parent, attribute.name()) : nullptr;
    return base && base->IsAggregate() ? text.append(kOneValue) : text;
}

} // namespace

void WriteApplElem(ov::platform::BufferedWriter& out, const Element& element, OutputNames& names)
{
    ToEntityKx& entity = *element.entity;
    out.WriteText("APPLELEM " + names.AtfOutputEntityName(entity) + ",BASETYPE " + BaseType(element, names) + "\n");
    for (size_t i = 0; i <= element.fields.size(); ++i) {
        if (element.givesId && i == element.givenIdAt)
            out.WriteText(GivenId(element));
        if (i < element.fields.size() && element.fields[i].isDeclared)
            out.WriteText("  APPLATTR " + element.fields[i].name + Declaration(element.fields[i], names) + ";\n");
    }
    out.WriteText("ENDAPPLELEM;\n\n");
}

} // namespace Kestrix::atf
