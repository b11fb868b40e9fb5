/*
 * Turns one attribute declaration of the application model into an attribute of its entity, and
 * logs what does not fit instead of throwing. createApplicationAttribute is the entry: it first
 * settles a clash with an attribute that is already present, then either derives from a base
 * attribute or builds one from the declared datatype. A derived attribute takes its form from the
 * base, so a differing datatype is merely reported; without a base, the datatype, cardinality and
 * enumeration name decide. Every helper reads its texts through the AttributeDeclaration, which
 * also supplies the log prefix and the target entity.
 */
#include "atfx/AttributeDeclaration.h"
#include "atfx/Names.h"
#include "model/Structure.h"
#include "plugin/logging/Log.h"

#include <algorithm>

namespace ATFX {
namespace {

/// A type that a base attribute had in earlier versions of the base model.
struct ObsoleteForm {
    /// Empty for every element.
    WideView baseElement;
    WideView baseAttribute;
    // Compared exactly, so a sequence of this type does not match the row.
    DataType type;
};

// A row changes just the log level and wording in reportOtherType; the attribute is derived in the
// base's form with or without it.
constexpr ObsoleteForm kObsoleteForms[] = {
    {u"", u"id", DataType::Long},
    {u"", u"version", DataType::Long},
    {u"aounit", u"factor", DataType::Float},
    {u"aounit", u"offset", DataType::Float},
    {u"aousergroup", u"superuser_flag", DataType::Byte},
};

bool isObsoleteForm(WideView baseElement, WideView baseAttribute, DataType type)
{
    return std::ranges::any_of(kObsoleteForms, [&](const ObsoleteForm& form) {
        // For example, Long for "id" matches under any base element, while Float for "factor"
        // matches under "aounit" alone.
        return (form.baseElement.empty() || form.baseElement == baseElement) && form.baseAttribute == baseAttribute &&
               form.type == type;
    });
}

void reportOtherType(const AttributeDeclaration& declaration, DataType given, IAttributeKx& base)
{
    const bool obsolete = isObsoleteForm(declaration.baseElement.GetName(), base.GetName(), given);
    ILog& log = declaration.context.log;
    declaration.prefix(obsolete ? log.Warning() : log.Error())
        << (obsolete ? "Obsolete" : "Given") << " data type (" << dataTypeName(given) << ") "
        << (obsolete ? "used for" : "does not fit to") << " base attribute data type ("
        << dataTypeName(attributeDataType(base)) << ")!\n";
}

/// The base attribute decides type and bounds, whatever the declaration says.
void deriveAttribute(const AttributeDeclaration& declaration, DataType type)
{
    const StringBase baseName = declaration.text(tag::kBaseAttribute);
    IAttributeKx* base = declaration.baseElement.FindAttributeByName(baseName);
    if (!base) {
        declaration.error() << "Base entity \"" << declaration.baseElement << "\" does not own attribute " << baseName
                            << "!\n";
        return;
    }
    // Reported without returning: the attribute is still derived, with the base's single value.
    if (isSequenceDataType(type) && base->IsSingleValued())
        declaration.error() << "DataTypes differentiate! One is scalar, one a vector\n";
    // Searched by internal name, since the application name may differ: a second declaration for
    // the same base attribute is dropped even when it is called something else.
    if (declaration.entity.FindAttributeByInternalName(baseName)) {
        declaration.error() << "there already exists an attribute derived from '" << *base->GetEntity() << "." << *base
                            << "' so '" << declaration.name << "' is not created but ignored!\n";
        return;
    }

    IAttributeKx* attribute = declaration.entity.DeriveAttributeFrom(declaration.name, base);
    // Without the element, the property stays as the derivation left it.
    if (const StringBase obligatory = declaration.text(tag::kObligatory); !obligatory.empty())
        attribute->SetProperty(property::kObligatory, obligatory == u"true" ? u"true" : u"false");
    // A derived attribute may leave out its datatype, and then there is nothing to compare.
    if (!declaration.text(tag::kDatatype).empty() && valueCodeFromDataType(type) != base->GetDataType())
        reportOtherType(declaration, type, *base);
}

/// Empty, after an error line, when the declaration names none.
StringBase readEnumerationName(const AttributeDeclaration& declaration)
{
    if (StringBase name = declaration.text(tag::kEnumerationType); !name.empty())
        return name;
    // The older spelling is still honoured: the error is logged, but the name is returned and the
    // attribute gets created.
    StringBase name = declaration.text(tag::kEnumtype);
    if (name.empty()) {
        declaration.error() << "is marked as enumeration but does not point to an \"enumtype\"!\n";
    } else {
        declaration.error() << "This attribute is marked as enumeration. In the first spec \"enumtype\" was given in "
                               "the example, while the xsd used \"enumeration_type\". Please make sure that you use "
                               "\"enumeration_type\" in your files!\n";
    }
    return name;
}

/// Answers what it made, or null.
IAttributeKx* readAttributeDatatype(const AttributeDeclaration& declaration, DataType type)
{
    if (type == DataType::Unknown) {
        declaration.error() << "No valid datatype given!\n";
        return nullptr;
    }
    // Takes the full type, because the scalar type below no longer tells a sequence from a single
    // value.
    const auto [min, max] = declaration.readCardinality(type);
    const DataType scalar = scalarDataType(type);
    const DataTypeCode code = valueCodeFromDataType(type);

    // Handled ahead of the value code check, as both kinds are created through an enumeration; a
    // Boolean uses the fixed kBoolEnum and needs no name in the file.
    if (scalar == DataType::Boolean || scalar == DataType::Enum) {
        const StringBase name = scalar == DataType::Boolean ? kBoolEnum : readEnumerationName(declaration);
        return name.empty() ? nullptr
                            : declaration.entity.CreateEnumAttribute(declaration.name,
                                                                     declaration.context.model.GetEnum(name), min, max);
    }
    // The datatype name was recognised, but the host has no value code for it.
    if (code == DataTypeCode::Unknown) {
        declaration.prefix(declaration.context.log.Warning())
            << "is of type " << dataTypeName(type)
            << " which is currently not supported right now. The attribute is ignored!\n";
        return nullptr;
    }
    IAttributeKx* attribute = declaration.entity.CreateAttribute(declaration.name, code, min, max);
    if (isComplexDataType(type))
        attribute->SetProperty(property::kComplex, property::kComplex);
    return attribute;
}

/// Whether a declaration gives values of another type, items or number than the attribute that it would replace.
bool declaresOtherValues(const AttributeDeclaration& declaration, IAttributeKx& present)
{
    // Without a form of its own the declaration cannot differ, so the present attribute stays.
    const std::optional<ValueForm> form = ownForm(declaration.context, declaration.element);
    if (!form)
        return false;
    const DataType scalar = scalarDataType(form->type);
    const bool enumerated = scalar == DataType::Boolean || scalar == DataType::Enum;
    // Same order of names as readEnumerationName, but silent, as this is a mere comparison.
    StringBase items = scalar == DataType::Boolean ? StringBase(kBoolEnum) : declaration.text(tag::kEnumerationType);
    if (scalar == DataType::Enum && items.empty())
        items = declaration.text(tag::kEnumtype);
    IEnumKx* presentItems = present.GetEnumeration();
    // Past this check, enumerated implies that presentItems is not null, which the comparison of
    // names below relies on.
    if (enumerated != (presentItems != nullptr) || form->single != present.IsSingleValued())
        return true;
    return enumerated ? items != presentItems->GetName() : valueCodeFromDataType(form->type) != present.GetDataType();
}

} // namespace

void createApplicationAttribute(const AttributeDeclaration& declaration)
{
    if (declaration.name.empty()) {
        declaration.context.log.Error()
            << "[Ent:\"" << declaration.entity
            << "\"] : does contain an attribute section that does not contain a <name> element!\n";
        return;
    }
    // Comes before any creation, so that a name already taken is either redeclared or ignored,
    // never created twice.
    if (IAttributeKx* present = declaration.findNamesake(tag::kBaseAttribute)) {
        const bool otherForm =
            declaration.mayRedeclare(*present, tag::kBaseAttribute) && declaresOtherValues(declaration, *present);
        // The optional holds a value here, because declaresOtherValues answers false when ownForm
        // gives none.
        if (otherForm && declaration.redeclares(*ownForm(declaration.context, declaration.element))) {
            const DataType type = dataTypeFromName(declaration.text(tag::kDatatype));
            // Builds from the declaration passed to the callback, not from the outer one.
            return declaration.redeclare(
                *present, [type](const AttributeDeclaration& spelled) { return readAttributeDatatype(spelled, type); });
        }
        declaration.error() << "there already exists an attribute \"" << *present << "\" which is inherited from \""
                            << present->GetInternalName() << "\". The second occurrence will be ignored!"
                            << (otherForm ? " The values of the file are in the inherited form.\n" : "\n");
        return;
    }

    const DataType type = dataTypeFromName(declaration.text(tag::kDatatype));
    // The presence of the element decides, not its text: a name that the base element does not
    // know ends in an error without an attribute, not in a plain one.
    if (domHelper::childElementByName(declaration.element, tag::kBaseAttribute))
        deriveAttribute(declaration, type);
    else
        readAttributeDatatype(declaration, type);
}

} // namespace ATFX
