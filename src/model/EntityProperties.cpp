/*
 * Reads and writes the properties of an entity's attributes, found by index or name, with the
 * property given directly or as a text keyword. The keyword table resolves the text and also
 * limits the values that may be set by name, whichever way the property was given. Defined types
 * work differently: they are numbered entries in the store, and the attribute keeps only the
 * number. Failures come back as codes or neutral values such as 0, -1 or an empty text.
 */
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix {
namespace {

// Values up to and including `highest` are accepted; a greater one is answered with `refusal`.
struct Keyword {
    WideView text;
    AttributeProperty property;
    uint32_t highest;
    cErrCodeKx refusal = cErrCodeKx::WrongValueType;
};

// One enumerator supplies both the property, by way of PropertyOf, and the limit, so a row must
// name the highest value that a caller may set.
template <class Value>
constexpr Keyword UpTo(WideView text, Value highest, cErrCodeKx refusal = cErrCodeKx::WrongValueType)
{
    return {text, PropertyOf(highest), static_cast<uint32_t>(highest), refusal};
}

// Searched by text and by property. A property without a row has no upper limit in
// SetAttributeProperty.
constexpr Keyword kKeywords[] = {
    UpTo(u"AGGRTYPE", AggregateKind::Array, cErrCodeKx::NotAvailable),
    UpTo(u"OPTIONAL", Presence::Optional),
    UpTo(u"INVERSE", InverseRole::Partner),
    UpTo(u"INHERITED", Inheritance::Redeclared),
    UpTo(u"DEFTYPE", TypeOrigin::DefinedType),
    UpTo(u"LOGICAL", LogicalKind::Logical),
    UpTo(u"REFTYPE", RelationKind::Info),
};

const Keyword* FindKeyword(WideView text)
{
    const auto* found =
        std::ranges::find_if(kKeywords, [&](const Keyword& each) { return ov::qkt::EqualsNoCase(each.text, text); });
    return found == std::end(kKeywords) ? nullptr : found;
}

} // namespace

uint32_t ToEntityKx::GetAttributeProperty(int32_t index, AttributeProperty property) const
{
    const ToAttributeKx* attribute = GetAttributeByIndex(index);
    // A missing attribute reads the same as a property whose value is 0.
    return attribute ? attribute->GetProperty(property) : 0;
}

cErrCodeKx ToEntityKx::SetAttributePropertyAt(int32_t index, AttributeProperty property, uint32_t value)
{
    ToAttributeKx* attribute = GetAttributeByIndex(index);
    // Goes straight to the attribute, without the limits and the change of bounds that setting by
    // name brings.
    return attribute ? attribute->SetProperty(property, value) : cErrCodeKx::OutOfRange;
}

int32_t ToEntityKx::GetAttributePropertyByName(WideView name, WideView keyword) const
{
    const ToAttributeKx* attribute = FindStoredAttribute(name);
    const Keyword* known = FindKeyword(keyword);
    // Here -1 sets an unknown name or keyword apart from a property that is 0.
    return attribute && known ? static_cast<int32_t>(attribute->GetProperty(known->property)) : -1;
}

cErrCodeKx ToEntityKx::SetAttributeProperty(WideView name, WideView keyword, uint32_t value)
{
    if (const Keyword* known = FindKeyword(keyword))
        return SetAttributeProperty(name, known->property, value);
    // An unknown keyword is passed over with Ok, provided that the attribute exists.
    return HasAttribute(name) ? cErrCodeKx::Ok : cErrCodeKx::AttributeNotFound;
}

cErrCodeKx ToEntityKx::SetAttributeProperty(WideView name, AttributeProperty property, uint32_t value)
{
    ToAttributeKx* attribute = FindStoredAttribute(name);
    if (!attribute)
        return cErrCodeKx::AttributeNotFound;
    const auto* keyword = std::ranges::find(kKeywords, property, &Keyword::property);
    if (keyword != std::end(kKeywords) && value > keyword->highest)
        return keyword->refusal;
    // Keeps the bounds of a single value in step with its presence: 0 makes them 1 to 1, and 1
    // makes them 0 to 1. An aggregate keeps the bounds it has.
    if (property == AttributeProperty::Optional && !attribute->IsAggregate())
        attribute->SetBounds(value == 0 ? 1 : 0, 1);
    return attribute->SetProperty(property, value);
}

cErrCodeKx ToEntityKx::SetAttributeKeywords(WideView name, AggregateKind aggregate, Presence presence,
                                            InverseRole inverse, Inheritance inheritance)
{
    cErrCodeKx code = cErrCodeKx::Ok;
    // A value above its limit is skipped, so a caller can leave a property as it is by passing a
    // greater one.
    const auto setUpTo = [&](auto value, auto highest) {
        if (value <= highest)
            code = SetAttributeProperty(name, value);
    };
    setUpTo(aggregate, AggregateKind::Array);
    setUpTo(presence, Presence::Optional);
    setUpTo(inverse, InverseRole::Partner);
    setUpTo(inheritance, Inheritance::Inherited);
    return code;
}

cErrCodeKx ToEntityKx::SetAttributeDefinedType(WideView name, WideView typeName)
{
    ToAttributeKx* attribute = FindStoredAttribute(name);
    if (!attribute)
        return cErrCodeKx::AttributeNotFound;
    // Entry 0 means that the store has no such type yet. A new entry gets the type's name as its
    // first member, the one that is read back for "ENUM" and "SELECT".
    int32_t entry = store_.FindDefinedType(typeName);
    if (entry == 0) {
        entry = store_.AddDefinedType(DefinedTypeKind::Select);
        store_.AddDefinedTypeMember(entry, typeName);
    }
    attribute->SetProperty(AttributeProperty::DefinedType, entry);
    attribute->Set(TypeOrigin::DefinedType);
    return cErrCodeKx::Ok;
}

StringBase ToEntityKx::GetAttributeDefinedTypeText(WideView name, WideView selector) const
{
    using ov::qkt::EqualsNoCase;
    const int32_t index = FindAttributeIndex(name);
    const auto entry = static_cast<int32_t>(GetAttributeProperty(index, AttributeProperty::DefinedType));
    if (EqualsNoCase(selector, u"ENUM") || EqualsNoCase(selector, u"SELECT"))
        return store_.GetDefinedTypeMember(entry, 1);
    if (!EqualsNoCase(selector, u"ITEMS"))
        return {};

    int32_t words = 0;
    store_.DefinedTypeCount(entry, &words);
    const int64_t members = GetAttributeProperty(index, AttributeProperty::DefinedTypeMembers);
    StringBase items;
    // Member 1 is the name, so the items start at member 2, and `words` keeps the loop within the
    // entry. With 4 words and a count of 3 it reads members 2, 3 and 4; with 3 words and a count
    // of 5 it stops after members 2 and 3.
    for (int32_t member = 1; member <= members && member < words; ++member) {
        if (member > 1)
            items += u' ';
        items += store_.GetDefinedTypeMember(entry, member + 1);
    }
    return items;
}

} // namespace Kestrix
