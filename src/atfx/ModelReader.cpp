/*
 * Builds the store's model from an ATF-XML document in a fixed run of passes, in which the later
 * ones look up what the earlier ones put into the store. The head comes first, because it picks
 * the base model in which element types are looked up. Enumerations follow, then application
 * elements, then their attributes and relations, and last the inverse names, which may refer to
 * relations on other elements. The `ReadContext` carries the store, the log and the component
 * paths through these steps. Changing the order of the passes makes lookups fail for declarations
 * that are in the document.
 */
#include "atfx/ModelReader.h"

#include "atfx/AttributeDeclaration.h"
#include "atfx/Names.h"
#include "model/Structure.h"
#include "plugin/logging/Log.h"
#include "qkt/LeadingInteger.h"

#include <algorithm>
#include <unordered_set>

namespace ATFX {
namespace {

using namespace domHelper;
using Kestrix::DeriveMode;
using Kestrix::Logging::kLevelDetail;
using Kestrix::Logging::kLevelInfo;

using OrdinalSet = std::unordered_set<StringBase, ov::qkt::OrdinalHash, ov::qkt::OrdinalEqual>;

// Ties an element of the document to the entity made from it. The later passes walk the children
// of `node` and put what they declare on `entity`.
struct ApplicationElement {
    const DOMElement* node;
    /// Null when it was not created.
    IEntityKx* entity = nullptr;
};

void checkVersionTag(WideView version, ILog& log)
{
    // The marker may stand anywhere in the tag, not just at its start. A tag without it is logged,
    // and reading goes on as for the supported version.
    if (version.find(u"atfx_file: V") != WideView::npos)
        log.Stream(kLevelInfo) << "ASAM ODS XML file version: '" << version << "'.\n";
    else
        log.Error() << "Wrong version tag: '" << version << "'. Version '" << kVersionText << "' assumed!\n";
}

bool escapesNames(const DOMElement& root)
{
    const StringBase flag = childText(childElementByName(&root, tag::kDocumentation), tag::kEscapeSpecialChars);
    return flag == u"1" || flag == u"true";
}

// Returns the text behind the prefix, so "asam30" gives "30". A bare "30" has no prefix: it is
// logged and replaced by "29", just like an empty text.
StringBase readBaseModelVersion(const DOMElement& root, ILog& log)
{
    constexpr WideView kPrefix = u"asam";
    const StringBase text = childText(&root, tag::kBaseModelVersion);
    if (text.view().starts_with(kPrefix))
        return text.view().substr(kPrefix.size());

    ILogOut& line = log.Error() << "Model version <base_model_version> ";
    if (text.empty())
        line << "missing";
    else
        line << "has wrong format: " << text;
    line << "!\n Assume 'asam 29' instead!\n";
    return u"29";
}

void readComponentFiles(ReadContext& context, const DOMElement* files)
{
    for (const DOMElement* component : ChildElements(files)) {
        const StringBase identifier = childText(component, tag::kIdentifier);
        const StringBase fileName = childText(component, tag::kFilename);
        // Both checks run, so a component with neither an identifier nor a file name gets two
        // messages. Only a complete pair is stored, and a repeated identifier ends up with the
        // file name that comes last.
        if (identifier.empty())
            context.log.Error() << "Component found that has no \"indentifier\"!\n";
        if (fileName.empty())
            context.log.Error() << "Component \"" << identifier << "\" has no filename defined!\n";
        if (!identifier.empty() && !fileName.empty())
            context.componentFiles[identifier] = context.makeComponentPathAbsolute(fileName);
    }
}

void readHead(ReadContext& context, const DOMElement& root)
{
    checkVersionTag(getAttribute(&root, tag::kVersion), context.log);
    // Set before the application model is read, since the names there are fetched through the
    // context's `childName`.
    context.escapeSpecialChars = escapesNames(root);

    const StringBase version = readBaseModelVersion(root, context.log);
    // The base model has to be in the store before `readEnumerations` and `findBaseElement` run:
    // the first collects the enumerations already present, the second looks for base elements.
    context.model.SetBaseModel(u"ASAM", version);
    context.log.Stream(kLevelDetail) << "base_model_version = " << version << "\n";

    readComponentFiles(context, childElementByName(&root, tag::kFiles));
}

void createBoolEnum(IModelKx& model)
{
    IEnumKx* booleans = model.CreateEnum(kBoolEnum);
    booleans->AddItemWithValue(u"false", 0);
    booleans->AddItemWithValue(u"true", 1);
}

// Reports both ways of failing as false: a text that does not begin with a number, where no
// characters are read, and an item that the store refuses by throwing. Catching the error code
// here lets the remaining items of the enumeration still be read.
bool addItem(IEnumKx& enumeration, const StringBase& name, WideView valueText)
{
    const auto number = ov::qkt::ReadLeadingInteger<int32_t>(valueText);
    try {
        return number.length != 0 && enumeration.AddItemWithValue(name, number.value);
    } catch (cErrCodeKx) {
        return false;
    }
}

void readItems(IEnumKx& enumeration, const DOMElement* element, ILog& log)
{
    for (auto* item = childElementByName(element, tag::kItem); item; item = nextSiblingElement(item)) {
        const StringBase name = childText(item, tag::kName);
        const StringBase value = childText(item, tag::kValue);
        // An item with an empty value is passed over without a message; a value that is present
        // but unusable is logged.
        if (!value.empty() && !addItem(enumeration, name, value))
            log.Error() << "Could not create item \"" << name << "\"\n";
    }
}

// Collects the enumeration names exactly as the attributes spell them, for the case-sensitive test
// in `readEnumerations`. Attributes without an enumeration type may add an empty name, which does
// no harm because empty declarations are rejected before the set is asked.
OrdinalSet usedEnumerations(const DOMElement* section)
{
    OrdinalSet used;
    for (const DOMElement* element : ChildElements(section, tag::kApplicationElement)) {
        for (const DOMElement* attribute : ChildElements(element, tag::kApplicationAttribute))
            used.insert(childText(attribute, tag::kEnumerationType));
    }
    return used;
}

void readEnumerations(ToStructureKx& model, const DOMElement* section, ILog& log)
{
    // The store tells enumerations apart by case, but a document may not, unless it could not be read otherwise.
    const OrdinalSet used = usedEnumerations(section);
    // Starts with what the store already holds, which includes the boolean enumeration made just
    // before, so that a declaration of the same name counts as a repeat.
    std::unordered_set<StringBase, ov::qkt::NoCaseHash, ov::qkt::NoCaseEqual> names;
    for (int32_t i = 0; i < model.GetEnumCount(); ++i)
        names.insert(model.GetEnumAt(i)->GetName());

    for (const DOMElement* element : ChildElements(section, tag::kApplicationEnumeration)) {
        const StringBase name = childText(element, tag::kName);
        if (name.empty()) {
            log.Error() << "Model contains enumeration declaration that has an empty name!\n";
        } else if (names.insert(name).second || (used.contains(name) && !model.FindEnum(name))) {
            readItems(*model.CreateEnum(name), element, log);
        } else if (name == kDatatypeEnum) {
            log.Warning()
                << "The enumeration datatype is already contained in the base model! In the "
                   "5.0 specification this enumeration was allowed to show up in the datafile itself! "
                   "Because this leaded to redundant information that may differ this was changed in 5.1 "
                   "and it is no longer allowed to include base model enumerations in the data file itself!\n";
        } else {
            log.Error() << "Enumeration of name '" << name << "' does already exist and is not created twice!\n";
        }
    }
}

// Null means that no base was found and that the reason has been logged. The three messages tell
// apart an absent tag, an empty name and a name that the store does not know.
IEntityKx* findBaseElement(const ReadContext& context, const DOMElement* element, WideView name)
{
    const StringBase baseName = context.childName(element, tag::kBasetype);
    if (IEntityKx* base = baseName.empty() ? nullptr : context.model.FindEntity(baseName))
        return base;

    ILogOut& line = context.log.Error() << "Application element with name '" << name << "' ";
    if (!childElementByName(element, tag::kBasetype))
        line << "has no basetype given! All entities must at least derive from AoAny!\n";
    else if (baseName.empty())
        line << "has an basetype with an empty name!\n";
    else
        line << "refers to basetype '" << baseName << "' that does not exist!\n";
    return nullptr;
}

IEntityKx* createApplicationElement(const ReadContext& context, const DOMElement* element, IEntityKx* parent)
{
    const StringBase name = context.childName(element, tag::kName);
    if (name.empty()) {
        context.log.Error() << "application element found that has no name!\n";
        return nullptr;
    }
    // The first entity created keeps the name. Since inheriting elements are created in a second
    // round, an element that does not inherit wins over an inheriting one of the same name, even
    // if it stands later in the document.
    if (context.model.FindEntity(name)) {
        context.log.Error() << "Entity name '" << name << "' is used twice! The second one is ignored!\n";
        return nullptr;
    }
    // The base is required even when there is a parent. In that case it serves as a check alone,
    // because the entity is then created from the parent.
    IEntityKx* base = findBaseElement(context, element, name);
    if (!base)
        return nullptr;

    IEntityKx* entity = parent ? context.model.CreateEntityFromBase(name, parent, DeriveMode::Inherit)
                               : context.model.CreateEntityFromBase(name, base, DeriveMode::FromBaseModel);
    if (!entity)
        context.log.Error() << "Entity \"" << name << "\" could not be created\n";
    return entity;
}

/// In document order. Those that inherit are created last, so most find their parent wherever it stands.
std::vector<ApplicationElement> createApplicationElements(const ReadContext& context, const DOMElement* section)
{
    std::vector<ApplicationElement> elements;
    for (const DOMElement* node : ChildElements(section, tag::kApplicationElement)) {
        const bool inherits = !childText(node, tag::kInheritsFrom).empty();
        // An inheriting element is entered with a null entity to hold its place in document order,
        // and the second loop fills it in.
        elements.push_back({node, inherits ? nullptr : createApplicationElement(context, node, nullptr)});
    }
    for (ApplicationElement& element : elements) {
        const StringBase parentName = context.childName(element.node, tag::kInheritsFrom);
        if (parentName.empty())
            continue;
        // Among the inheriting elements document order still counts. If A inherits from B and B
        // from C, B has to stand before A to be found here; otherwise A is logged and created from
        // its base type.
        IEntityKx* parent = context.model.FindEntity(parentName);
        if (!parent) {
            context.log.Error() << "There is an entity which tells that it is inherited from \"" << parentName
                                << "\" but this entity does not exist in the file! So we assume the entity is not "
                                   "inherited!\n";
        }
        element.entity = createApplicationElement(context, element.node, parent);
    }
    // `readApplicationModel` and `readDeclarations` dereference `entity` without a check, so
    // elements that were not created have to be gone before the list is returned.
    std::erase_if(elements, [](const ApplicationElement& element) { return !element.entity; });
    return elements;
}

using Read = void (*)(const AttributeDeclaration&);

// A declaration put off until the others are read, with the function for its kind, so that
// attributes and relations can wait in one list and be sorted together.
struct Declaration {
    IEntityKx* entity;
    const DOMElement* node;
    Read read;
};

/// Attributes, then relations, each in document order. A declaration of a name that an element above declares too, or
/// that an element above derives from a base attribute or relation, is read at the end, after that one, wherever the
/// two stand and whichever is a relation: so each finds what it would redeclare, or collide with. The upper ones come
/// first.
void readDeclarations(const ReadContext& context, const DeclaredElements& declared,
                      std::span<const ApplicationElement> elements)
{
    std::vector<Declaration> waiting;
    // The kinds form the outer loop, so the attributes of all elements are handled before the
    // first relation of any element.
    for (const auto& [kind, read] :
         {std::pair<const XMLCh*, Read>{tag::kApplicationAttribute, createApplicationAttribute},
          {tag::kRelationAttribute, createRelationAttribute}}) {
        for (const ApplicationElement& element : elements) {
            for (const DOMElement* node : ChildElements(element.node, kind)) {
                if (declared.declaredAbove(*element.entity, context.childName(node, tag::kName)))
                    waiting.push_back({element.entity, node, read});
                else
                    read(AttributeDeclaration(context, declared, *element.entity, node));
            }
        }
    }
    // The sort has to be stable: within one depth the declarations keep the order in which they
    // were put off, attributes before relations.
    std::ranges::stable_sort(waiting, {}, [&](const Declaration& each) { return declared.depth(*each.entity); });
    for (const Declaration& each : waiting)
        each.read(AttributeDeclaration(context, declared, *each.entity, each.node));

    // A separate pass, because the inverse may belong to an element that is read later or to a
    // declaration that had to wait. Until then it could not be found on the target.
    for (const ApplicationElement& element : elements) {
        for (const DOMElement* node : ChildElements(element.node, tag::kRelationAttribute))
            readInverseName(AttributeDeclaration(context, declared, *element.entity, node));
    }
}

} // namespace

bool readApplicationModel(ReadContext& context, const DOMElement& root)
{
    readHead(context, root);
    const DOMElement* section = childElementByName(&root, tag::kApplicationModel);
    if (!section) {
        context.log.Error() << "This is not a ATF-XML file! Application model tag <application_model> missing!\n";
        return false;
    }

    // Has to come before `readEnumerations`, which would otherwise not count this name as taken.
    createBoolEnum(context.model);
    readEnumerations(context.model, section, context.log);
    const std::vector<ApplicationElement> elements = createApplicationElements(context, section);
    DeclaredElements declared(context, childElementByName(&root, tag::kInstanceData));
    // All elements are registered before the first declaration is read, since `declaredAbove` is
    // asked about names that other elements declare.
    for (const ApplicationElement& element : elements)
        declared.add(*element.entity, element.node);
    readDeclarations(context, declared, elements);
    return true;
}

} // namespace ATFX
