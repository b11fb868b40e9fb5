/*
 * Decides whether a subtype's redeclaration of an inherited name may stand, by testing the
 * document's values against the declared form. `add` must have recorded the application elements
 * first, since the other methods look them up by entity. `keepsOwn` takes the form from `ownForm`
 * and asks `valuesFit`, which gathers the values of the entity and its inheriting subtypes and
 * passes each to `fits`. Instances and values are indexed on first use and not refreshed, so the
 * model's entities and the escape flag must be settled before the first such question.
 */
#include "atfx/Redeclarations.h"

#include "atfx/Names.h"
#include "model/Structure.h"
#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/LeadingInteger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace ATFX {
namespace {

using namespace domHelper;

constexpr WideView kBlanks = u" \t\r\n";

// The tokens are views into `text`, which must outlive them. Leading, trailing and repeated blanks
// yield no empty tokens.
std::vector<WideView> tokensOf(WideView text)
{
    std::vector<WideView> tokens;
    for (size_t start = text.find_first_not_of(kBlanks); start != WideView::npos;
         start = text.find_first_not_of(kBlanks, start)) {
        // The last token may have no blank after it; `npos` is then cut down to the end of the
        // text.
        const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
        tokens.push_back(text.substr(start, end - start));
        start = end;
    }
    return tokens;
}

/// A number that the type cannot hold would be read as another: a byte of 300 as 44, a short of 40000 as -25536.
template <std::integral T>
bool isIntegerOf(WideView token)
{
    using Limits = std::numeric_limits<T>;
    const auto read = ov::qkt::ReadLeadingInteger<int64_t>(token);
    // The length test refuses trailing characters, as in "12a". For `int64_t` the two limits
    // exclude nothing, so there the overflow flag alone catches a number that is too large.
    return read.length == token.size() && !read.overflow && read.value >= int64_t{Limits::min()} &&
           read.value <= int64_t{Limits::max()};
}

/// A finite number that the type cannot hold would be read as infinite.
template <std::floating_point T>
bool isRealOf(WideView token)
{
    // These spellings are accepted first because the finiteness test below would refuse them. That
    // test is meant for numbers such as 1e400; the limit after it refuses 1e39 for a float but not
    // for a double.
    if (token == u"NaN" || token == u"INF" || token == u"-INF")
        return true;
    const char16_t* end = nullptr;
    const double value = Kestrix::TokenToDouble(token.data(), token.data() + token.size(), end);
    return end == token.data() + token.size() && std::isfinite(value) &&
           std::fabs(value) <= double{std::numeric_limits<T>::max()};
}

bool isItem(IEnumKx& items, WideView token, bool booleans)
{
    return items.HasItemName(StringBase(token)) || (booleans && (token == u"1" || token == u"0"));
}

/// How many tokens one value takes, or 0 for a kind whose text is not checked.
size_t tokensPerValue(DataType scalar)
{
    switch (scalar) {
    case DataType::Short:
    case DataType::Float:
    case DataType::Byte:
    case DataType::Long:
    case DataType::Double:
    case DataType::LongLong:
    case DataType::Id:
    case DataType::Boolean:
    case DataType::Enum:
        return 1;
    case DataType::Complex:
    case DataType::DComplex:
        return 2;
    default:
        return 0;
    }
}

// Takes one token at a time, so each half of a complex value is tested as a real of its own width.
// Without a known enumeration, any token passes for an item or a boolean.
bool tokenFits(WideView token, DataType scalar, IEnumKx* items)
{
    switch (scalar) {
    case DataType::Short:
        return isIntegerOf<int16_t>(token);
    case DataType::Byte:
        return isIntegerOf<uint8_t>(token);
    case DataType::Long:
        return isIntegerOf<int32_t>(token);
    case DataType::LongLong:
    case DataType::Id:
        return isIntegerOf<int64_t>(token);
    case DataType::Float:
    case DataType::Complex:
        return isRealOf<float>(token);
    case DataType::Double:
    case DataType::DComplex:
        return isRealOf<double>(token);
    case DataType::Boolean:
    case DataType::Enum:
        return !items || isItem(*items, token, scalar == DataType::Boolean);
    default:
        return true;
    }
}

bool hasChildElements(const DOMElement* element)
{
    return element->getFirstElementChild() != nullptr;
}

} // namespace

std::optional<ValueForm> ownForm(const ReadContext& context, const DOMElement* declaration)
{
    const auto text = [declaration](const XMLCh* childTag) { return childText(declaration, childTag); };
    if (WideView(declaration->getTagName()) == WideView(tag::kRelationAttribute)) {
        if (childElementByName(declaration, tag::kBaseRelation))
            return std::nullopt;
        const StringBase most = text(tag::kMaxOccurs);
        // A missing `max_occurs` counts as one. Any other text than "1", such as "Many", makes the
        // relation a list.
        return ValueForm{DataType::Id, most.empty() || most == u"1"};
    }
    if (childElementByName(declaration, tag::kBaseAttribute))
        return std::nullopt;
    const DataType type = dataTypeFromName(text(tag::kDatatype));
    const DataType scalar = scalarDataType(type);
    ValueForm form{type, !isSequenceDataType(type)};
    if (scalar == DataType::Boolean) {
        // The enumeration may be missing from the model. `items` is then null, and the declaration
        // still has a form.
        form.items = context.model.FindEnum(kBoolEnum);
    } else if (scalar == DataType::Enum) {
        const StringBase items = text(tag::kEnumerationType);
        // `enumeration_type` wins; `enumtype` is consulted only when that is absent or empty.
        form.items = context.model.FindEnum(items.empty() ? text(tag::kEnumtype) : items);
    } else if (valueCodeFromDataType(type) == DataTypeCode::Unknown) {
        return std::nullopt;
    }
    return form;
}

DeclaredElements::DeclaredElements(const ReadContext& context, const DOMElement* instanceData)
    : context_(context), instanceData_(instanceData)
{}

// Both maps get an entry even if the node declares nothing. Presence in `names_` therefore means
// that the document has the element, and `declaredAbove` can use `bases_.at` without a further
// check. If a name is repeated, also in another case, `emplace` keeps the first declaration.
void DeclaredElements::add(IEntityKx& entity, const DOMElement* node)
{
    auto& names = names_[&entity];
    auto& bases = bases_[&entity];
    for (const DOMElement* declaration : ChildElements(node)) {
        const WideView kind = declaration->getTagName();
        const bool relation = kind == WideView(tag::kRelationAttribute);
        if (!relation && kind != WideView(tag::kApplicationAttribute))
            continue;
        names.emplace(context_.childName(declaration, tag::kName), declaration);
        if (StringBase base = childText(declaration, relation ? tag::kBaseRelation : tag::kBaseAttribute);
            !base.empty())
            bases.insert(std::move(base));
    }
}

bool DeclaredElements::declares(const IEntityKx& entity, WideView name) const
{
    const auto names = names_.find(&entity);
    return names != names_.end() && names->second.contains(name);
}

bool DeclaredElements::declaredAbove(IEntityKx& entity, WideView name) const
{
    // The climb ends at the first supertype that the document does not have, even if one further
    // up is in it. `depth` counts by the same rule.
    for (IEntityKx* above = entity.GetSupertype(); above && names_.contains(above); above = above->GetSupertype()) {
        if (declares(*above, name) || bases_.at(above).contains(name))
            return true;
    }
    return false;
}

int32_t DeclaredElements::depth(IEntityKx& entity) const
{
    int32_t depth = 0;
    for (IEntityKx* above = entity.GetSupertype(); above && names_.contains(above); above = above->GetSupertype())
        ++depth;
    return depth;
}

const std::vector<const DOMElement*>& DeclaredElements::instancesOf(const IEntityKx& entity) const
{
    // One pass sorts the instances of all entities, so later calls are lookups.
    if (!instances_) {
        instances_.emplace();
        ov::qkt::OrdinalMap<const IEntityKx*> kinds;
        for (const DOMElement* instance : ChildElements(instanceData_)) {
            const WideView tagName = instance->getTagName();
            auto kind = kinds.find(tagName);
            // Entities that are not found are remembered as null, so a tag unknown to the model is
            // looked up once and its instances are left out.
            if (kind == kinds.end())
                kind = kinds.emplace(tagName, context_.model.FindEntityByName(context_.unescapeName(tagName))).first;
            if (kind->second)
                (*instances_)[kind->second].push_back(instance);
        }
    }
    static const std::vector<const DOMElement*> none;
    const auto found = instances_->find(&entity);
    return found == instances_->end() ? none : found->second;
}

// Walks down from the entity, leaving out each subtype that keeps its own declaration. Say B
// redeclares x as an integer and its subtype C inherits it: a value "abc" in C makes B's form
// fail. If C redeclares x as a single text, C keeps its values and B is judged without them.
bool DeclaredElements::valuesFit(IEntityKx& entity, WideView name, const ValueForm& form) const
{
    std::vector<Kestrix::ToEntityKx*> holders{Kestrix::AsStored(&entity)};
    std::unordered_set<const Kestrix::ToEntityKx*> seen(holders.begin(), holders.end());
    // `holders` grows during the walk, so it is indexed: a `push_back` may move the elements and
    // would invalidate iterators. `seen` stops an entity from being queued twice.
    for (size_t next = 0; next < holders.size(); ++next) {
        for (Kestrix::ToEntityKx* subtype : holders[next]->subtypes()) {
            if (!keepsOwn(*subtype, name) && seen.insert(subtype).second)
                holders.push_back(subtype);
        }
    }
    return std::ranges::all_of(holders, [&](const Kestrix::ToEntityKx* holder) {
        const auto& byName = valuesOf(*holder);
        const auto values = byName.find(name);
        return values == byName.end() ||
               std::ranges::all_of(values->second, [&](const DOMElement* value) { return fits(value, form); });
    });
}

// Calls `valuesFit` for the subtype, which in turn calls this for the subtypes below, so the
// lowest redeclarations are settled first.
bool DeclaredElements::keepsOwn(IEntityKx& subtype, WideView name) const
{
    const auto names = names_.find(&subtype);
    if (names == names_.end())
        return false;
    const auto declaration = names->second.find(name);
    if (declaration == names->second.end())
        return false;
    // One that is left out leaves the subtype with the attribute above, and its values with it.
    const std::optional<ValueForm> form = ownForm(context_, declaration->second);
    return form && valuesFit(subtype, name, *form);
}

const ov::qkt::NoCaseMap<std::vector<const DOMElement*>>& DeclaredElements::valuesOf(const IEntityKx& entity) const
{
    auto [found, added] = values_.try_emplace(&entity);
    if (added) {
        // Most instances of an element spell the names alike, so each tag is unescaped once.
        ov::qkt::OrdinalMap<std::vector<const DOMElement*>*> byTag;
        for (const DOMElement* instance : instancesOf(entity)) {
            for (const DOMElement* value : ChildElements(instance)) {
                const WideView tag = value->getTagName();
                auto values = byTag.find(tag);
                if (values == byTag.end())
                    values = byTag.emplace(tag, &found->second[context_.unescapeName(tag)]).first;
                values->second->push_back(value);
            }
        }
    }
    return found->second;
}

bool DeclaredElements::timesFit(const char16_t* text, bool single) const
{
    ValueTextReader times = context_.valueText.reader(text, DataTypeCode::Time);
    ToTimeKx time;
    int32_t count = 0;
    // Times are read singly until the reader yields none. A stop at a text it cannot read differs
    // from the end by what `unreadTime` then holds.
    while (times.read(&time, 1) == 1)
        ++count;
    return times.unreadTime().empty() && (!single || count == 1);
}

bool DeclaredElements::fits(const DOMElement* value, const ValueForm& form) const
{
    const DataType scalar = scalarDataType(form.type);
    const bool texts = scalar == DataType::String || scalar == DataType::ExternalReference;
    // A blob or a byte string is a list of bytes.
    const bool bytes = scalar == DataType::Blob || scalar == DataType::ByteStr;
    if (hasChildElements(value)) {
        // Only a list of texts or items has elements, one for each.
        return !form.single && (texts || form.items) &&
               countChildElements(value, tag::kString) == countChildElements(value);
    }
    const ElementText text(value);
    if (text.view().find_first_not_of(kBlanks) == WideView::npos)
        return true;
    // Plain text is one text, blanks included. A list of texts needs child elements to show where
    // each one ends.
    if (texts)
        return form.single;
    if (scalar == DataType::Date)
        return timesFit(text.c_str(), form.single);
    const size_t perValue = bytes ? 1 : tokensPerValue(scalar);
    if (perValue == 0)
        return true;
    const std::vector<WideView> tokens = tokensOf(text.view());
    // One blob or byte string holds many byte tokens, so the test for a single value must not
    // apply to it.
    const bool single = form.single && !bytes;
    if (single && form.items) {
        // An item's name may contain blanks, so a single one is compared as the whole span from
        // the first token to the last: " Not valid " is looked up as "Not valid". The blank text
        // was dealt with above, so `front` and `back` exist.
        const WideView whole(tokens.front().data(), tokens.back().data() + tokens.back().size());
        return tokenFits(whole, scalar, form.items);
    }
    // A single complex value needs exactly two tokens: "1 2" goes on to the test of each token,
    // while "1" and "1 2 3" fail.
    if (single && tokens.size() != perValue)
        return false;
    return std::ranges::all_of(
        tokens, [&](WideView token) { return tokenFits(token, bytes ? DataType::Byte : scalar, form.items); });
}

} // namespace ATFX
