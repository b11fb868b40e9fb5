/*
 * Writes a model as the text of an EXPRESS schema, the enumerations first and then one ENTITY
 * block per application element. EntityBlock decides which attributes a block declares and which
 * of them go under INVERSE; Declaration and ElementType word the single line. No state is kept
 * between calls. Names go in unchanged, so the model should hold only names that EXPRESS accepts,
 * which the filter of DeclareSampleModel can see to.
 */
#include "host/Sample.h"
#include "platform/Utf8.h"

namespace test {
namespace {

using namespace Kestrix;
using ov::platform::ToUtf8;

std::string ElementType(IAttributeKx& attribute)
{
    // Comes before the data type, because an enumeration is written by its name.
    if (IEnumKx* enumeration = attribute.GetEnumeration())
        return ToUtf8(enumeration->GetName());
    switch (attribute.GetDataType()) {
    case DataTypeCode::Byte:
        return "INTEGER(1)";
    case DataTypeCode::Short:
        return "INTEGER(2)";
    case DataTypeCode::Float:
        return "REAL(4)";
    case DataTypeCode::Double:
        return "REAL";
    case DataTypeCode::Time:
        return "t_date";
    case DataTypeCode::String:
        return "STRING";
    case DataTypeCode::Reference:
        return ToUtf8(attribute.GetReferenceTarget(nullptr)->GetName());
    // Long, LongLong and ULongLong end here, so the schema does not tell them apart.
    default:
        return "INTEGER";
    }
}

// The bounds of a list are not carried over: {1, kMany} and {0, 5} both read [0:?].
std::string Declaration(IAttributeKx& attribute)
{
    return ToUtf8(attribute.GetName()) + (attribute.IsSingleValued() ? " : " : " : LIST [0:?] OF ") +
           ElementType(attribute);
}

/// Of two relations that are inverse to each other, one is derived from the other.
bool IsDerivedEnd(IAttributeKx& attribute)
{
    IAttributeKx* partner =
        attribute.GetDataType() == DataTypeCode::Reference ? attribute.GetInverseAttribute() : nullptr;
    // A single-valued end stays explicit, so of two single ends neither is derived. A list facing
    // a single end is derived. Of two lists the one with the later name is: between "T" and "U",
    // that is "U".
    return partner && !attribute.IsSingleValued() &&
           (partner->IsSingleValued() || partner->GetName() < attribute.GetName());
}

/// Only the local column keeps its base element, and takes over all of that one's attributes.
std::string EntityBlock(IEntityKx& entity)
{
    IEntityKx& parent = *entity.GetSupertype();
    const bool isColumn = entity.GetCategory() == EntityCategory::LocalColumn;
    // An element made straight from a base element has that one as its supertype and gets no
    // SUBTYPE OF, unless it is a local column.
    const bool inherits = isColumn || &parent != entity.GetBaseEntity();
    std::string text = "ENTITY " + ToUtf8(entity.GetName());
    text += inherits ? " SUBTYPE OF (" + ToUtf8(parent.GetName()) + ");\n" : ";\n";
    std::string derived;
    for (IAttributeKx* attribute : AttributesOf(entity)) {
        const StringBase name = attribute->GetInternalName();
        const bool isRelation = attribute->GetDataType() == DataTypeCode::Reference;
        // Below an application element, what the parent has is left to inheritance. A local column
        // leaves out only the plain attributes of its base element and declares its relations
        // itself.
        if (name == u"instance_attributes" || name == u"values" ||
            (inherits && parent.FindAttributeByInternalName(name) &&
             (!isRelation || &parent != entity.GetBaseEntity())))
            continue;
        // EXPRESS wants INVERSE after the explicit attributes, hence the separate text. FOR names
        // the partner, which is explicit, since two ends cannot both be derived.
        if (IsDerivedEnd(*attribute))
            derived +=
                "  " + Declaration(*attribute) + " FOR " + ToUtf8(attribute->GetInverseAttribute()->GetName()) + ";\n";
        else
            text += "  " + Declaration(*attribute) + ";\n";
    }
    return text + (derived.empty() ? "" : " INVERSE\n" + derived) + "END_ENTITY;\n";
}

std::string EnumerationBlock(IEnumKx& enumeration)
{
    std::string text = "TYPE " + ToUtf8(enumeration.GetName()) + " = ENUMERATION OF ";
    // The first item brings the opening bracket, so an enumeration needs at least one item. The
    // values of the items are not written.
    for (int32_t position = 0; position < enumeration.GetItemCount(); ++position)
        text += (position == 0 ? "(" : ", ") + ToUtf8(enumeration.GetItemNameAt(position));
    return text + ");\nEND_TYPE;\n";
}

} // namespace

std::string ExpressSchemaOf(IModelKx& model)
{
    std::string text = "SCHEMA sample;\nTYPE t_date = STRING;\nEND_TYPE;\n";
    for (int32_t position = 0; position < model.GetEnumCount(); ++position)
        if (IEnumKx& enumeration = *model.GetEnumAt(position); !enumeration.IsForeignSchema())
            text += EnumerationBlock(enumeration);
    for (IEntityKx* entity : ApplicationElements(model))
        text += EntityBlock(*entity);
    return text + "END_SCHEMA;\n";
}

} // namespace test
