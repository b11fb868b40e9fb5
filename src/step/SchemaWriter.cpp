/*
 * Renders the model as the text of an EXPRESS schema: the enumerations first, then the entities
 * with their attributes. While the text of an attribute is made, the named types it needs are
 * collected in a second buffer, which is appended once the entity is closed. A set of names
 * already declared is shared by the whole run, so a type used by many entities is declared once.
 * The caller gets the schema as one string.
 */
#include "model/Structure.h"
#include "qkt/Format.h"
#include "step/Header.h"
#include "step/InverseSide.h"
#include "step/Names.h"
#include "step/SimpleTypes.h"
#include "step/Writer.h"

#include <set>
#include <utility>

namespace Kestrix::step {
namespace {

using ov::AppendFormat;

constexpr std::string_view kUnknownMembers =
    "SELECT (\n  t_short,\n  t_long,\n  t_float,\n  t_double,\n  t_string,\n  t_boolean )";

/// A name is spelled alike wherever it stands, and an entity's may stand before its supertype clause, where
/// "abstract" would read as the keyword "abstract SUPERTYPE OF".
std::string LowerName(WideView name)
{
    return WrittenName(name, LetterCase::Lower, {" ;", "\n SUPERTYPE OF ("});
}

std::string NameList(std::span<ToEntityKx* const> entities, std::string_view separator)
{
    std::string list;
    for (const ToEntityKx* entity : entities)
        list.append(list.empty() ? "" : separator) += LowerName(entity->GetInternalName());
    return list;
}

// A maximum of 0 or less means no upper bound and a negative minimum counts as 0: -1 and 0 give
// "0:?", 1 and 3 give "1:3".
std::string AggregateText(const ToAttributeKx& attribute)
{
    const uint32_t kind = attribute.GetProperty(AttributeProperty::AggrType);
    const AttributeShape shape = attribute.shape();
    std::string text = kind < std::size(kAggregateKeywords) ? std::string(kAggregateKeywords[kind]) + " [" : "";
    return AppendFormat(text, shape.max > 0 ? "%d:%d] OF " : "%d:?] OF ", std::max(shape.min, 0), shape.max);
}

class SchemaWriter {
public:
    explicit SchemaWriter(ToStructureKx& store) : store_(store) {}

    // To be called once for a writer, since it adds to the text and to the declared names that are
    // already there.
    std::string Text()
    {
        AppendFormat(text_, "SCHEMA %s;\n  (* %s *)\n\n",
                     WrittenName(EffectiveSchemaName(store_), LetterCase::AsStored), MakeTimeStampText());
        for (int32_t position = 0; position < store_.GetEnumCount(); ++position)
            PutEnumeration(*store_.GetEnumAt(position));
        for (const auto& entity : store_.entities()) {
            // Entities of the header schema describe the file's header and are no part of the
            // schema itself.
            if (entity->GetSchemaName().view() != kHeaderSchema)
                PutEntity(*entity);
        }
        return text_ + "\nEND_SCHEMA;\n";
    }

private:
    void PutEnumeration(IEnumKx& enumeration)
    {
        AppendFormat(text_, "TYPE %s = ENUMERATION OF (\n", WrittenName(enumeration.GetName(), LetterCase::AsStored));
        const int32_t count = enumeration.GetItemCount();
        for (int32_t position = 0; position < count; ++position) {
            // The end mark stands before the comment with the value. Items red and blue with the
            // values 1 and 2 give "red, (* 1 *)" and "blue); (* 2 *)".
            const std::string_view end = position + 1 < count ? "," : ");";
            AppendFormat(text_, "    %s%s (* %d *)\n",
                         WrittenName(enumeration.GetItemNameAt(position), LetterCase::AsStored, {end}), end,
                         enumeration.GetItemValueAt(position));
        }
        // The last item closes the list, so without items it has to be closed here.
        text_.append(count == 0 ? ");\n" : "") += "END_TYPE;\n\n";
    }

    void PutEntity(const ToEntityKx& entity)
    {
        text_ += "\nENTITY " + LowerName(entity.GetInternalName());
        PutHierarchy(entity);
        text_ += ";\n";

        // EXPRESS wants the inverse attributes behind the explicit ones, but the model may mix
        // them, so their text is held back until the loop is done.
        std::string inverse;
        for (int32_t index = 1; index <= entity.AttributeCount(); ++index) {
            const ToAttributeKx& attribute = *entity.GetAttributeByIndex(index);
            // Inherited attributes are left out because the supertype declares them.
            // `AttributeText` does not change `text_`; it may add to `pendingTypes_`.
            if (!attribute.Is(Inheritance::Inherited))
                (IsInverseSide(attribute) ? inverse : text_) += AttributeText(attribute, index) + ";\n";
        }
        if (!inverse.empty())
            text_ += " INVERSE\n" + inverse;
        // Emptying the buffer here keeps the types from being repeated after the next entity.
        text_ += "END_ENTITY;\n" + std::exchange(pendingTypes_, {});
    }

    // The supertype clause has to stand before the subtype clause. "ABSTRACT" is part of the
    // former, so it appears only for an entity that has subtypes.
    void PutHierarchy(const ToEntityKx& entity)
    {
        if (!entity.subtypes().empty()) {
            text_ += entity.IsAbstract() ? "\n ABSTRACT SUPERTYPE OF (" : "\n SUPERTYPE OF (";
            const std::string list = NameList(entity.subtypes(), ",\n   ");
            if (const SupertypeConstraint constraint = entity.GetSupertypeConstraint();
                constraint != SupertypeConstraint::None)
                AppendFormat(text_, "%s(\n   %s) )", kConstraintKeywords[static_cast<size_t>(constraint)], list);
            else
                AppendFormat(text_, "\n   %s)", list);
        }
        if (!entity.supertypes().empty())
            AppendFormat(text_, "\n SUBTYPE OF (%s)", NameList(entity.supertypes(), ",\n    "));
    }

    std::string AttributeText(const ToAttributeKx& attribute, int32_t index)
    {
        std::string text = "  " + LowerName(attribute.name()) + " : ";
        // Whatever is not marked as mandatory is written as optional.
        if (!attribute.Is(Presence::Mandatory))
            text += "OPTIONAL ";
        if (attribute.IsAggregate())
            text += AggregateText(attribute);
        return text + BaseType(attribute, index);
    }

    std::string BaseType(const ToAttributeKx& attribute, int32_t index)
    {
        // The order of these tests matters: a logical value is held as a small integer and would
        // otherwise come out as "INTEGER".
        if (!attribute.Is(LogicalKind::None))
            return attribute.Is(LogicalKind::Boolean) ? "BOOLEAN" : "LOGICAL";
        if (attribute.enumeration())
            return WrittenName(attribute.enumeration()->GetName(), LetterCase::AsStored);
        if (attribute.IsReference())
            return TargetType(attribute, index) + PartnerText(attribute);
        const StringBase alias = DefinedTypeName(attribute);
        // Asked before the alias is declared, so that "t_date" or "t_unknown" is declared ahead of
        // a type that is defined by it.
        const std::string plain = PlainType(attribute.type());
        if (alias.empty())
            return plain;
        // A type that has no form here is named, but not declared: "TYPE t = ;" would not read.
        return plain.empty() ? LowerName(alias) : Declared(LowerName(alias), plain);
    }

    /// Empty for the types that have no name.
    std::string PlainType(DataTypeCode type)
    {
        using enum DataTypeCode;
        switch (type) {
        case Unknown:
            return Declared("t_unknown", kUnknownMembers);
        case Time:
            return Declared("t_date", "STRING");
        case String:
            return "STRING";
        case Float:
        case Double:
            return "REAL";
        default:
            // The comparison relies on the order of the enumerators: a new code placed before
            // `LongLong` is written as "INTEGER" unless it gets a case above.
            return type <= LongLong || type == ULongLong ? "INTEGER" : "";
        }
    }

    // A single target is named directly. Several need a select type, as an attribute can name just
    // one type.
    std::string TargetType(const ToAttributeKx& attribute, int32_t index)
    {
        const auto targets = attribute.targets();
        if (targets.size() <= 1)
            return targets.empty() ? "???" : NameList(targets, "");
        StringBase name = DefinedTypeName(attribute);
        // The index and the owner make up a name where the model has none: the third attribute of
        // "part" gets "sel_3_part".
        if (name.empty())
            name = ov::Format(u"sel_%d_%s", index, attribute.owner().GetInternalName());
        return Declared(LowerName(name), "SELECT (\n  " + NameList(targets, ",\n  ") + " )");
    }

    static std::string PartnerText(const ToAttributeKx& attribute)
    {
        const StringBase& partner = attribute.GetInverseName();
        // Adds the "FOR" clause, which names the attribute on the other side; without a partner's
        // name there is none.
        return IsInverseSide(attribute) && !partner.empty() ? " FOR " + LowerName(partner) : "";
    }

    StringBase DefinedTypeName(const ToAttributeKx& attribute) const
    {
        const auto entry = static_cast<int32_t>(attribute.GetProperty(AttributeProperty::DefinedType));
        return store_.GetDefinedTypeMember(entry, kNameWord);
    }

    /// Answers the name. A type is declared once, behind the first entity that uses it.
    std::string Declared(const std::string& name, std::string_view definition)
    {
        // The name alone decides. A second definition under the same name is dropped, and the
        // first one stands for both.
        if (declaredTypes_.insert(name).second)
            AppendFormat(pendingTypes_, "\nTYPE %s = %s;\nEND_TYPE;\n", name, definition);
        return name;
    }

    ToStructureKx& store_;
    std::string text_;
    std::string pendingTypes_;
    std::set<std::string> declaredTypes_;
};

} // namespace

void WriteExpressStream(ToStructureKx& store, ov::platform::BufferedWriter& out)
{
    // The whole text is made before anything is written, so an exception on the way leaves the
    // output untouched.
    out.WriteText(SchemaWriter(store).Text());
}

} // namespace Kestrix::step
