/*
 * Writes a whole physical file: it finds or makes the three header entities with an instance of
 * each, composes the HEADER section mostly from their values, and hands the data entities to the
 * record writer. The header is prepared before any output, so a failure to make an instance leaves
 * the stream untouched. Preparing may add entities and instances to the store, and a later save
 * finds and uses them again.
 */
#include "instances/Instance.h"
#include "model/Structure.h"
#include "step/Header.h"
#include "step/RecordWriter.h"
#include "step/Strings.h"
#include "step/Writer.h"

namespace Kestrix::step {
namespace {

constexpr int32_t kHeaderEntityId = 0;
constexpr size_t kHeaderEntityCount = 3;

struct HeaderInstances {
    const ToInstKx* description;
    const ToInstKx* name;
    const ToInstKx* schema;

    bool HasOneOf(const ToEntityKx* entity) const
    {
        return description->IsOfEntity(entity) || name->IsOfEntity(entity) || schema->IsOfEntity(entity);
    }
};

struct DefaultText {
    WideView attribute;
    WideView text;
    int32_t position = 1;
};

ToEntityKx& ProvideHeaderEntity(ToStructureKx& store, WideView name)
{
    if (ToEntityKx* entity = store.FindEntityByName(name))
        return *entity;
    // Gives a store without a schema name the substitute one. CreateHeaderEntity puts back the
    // name it finds, so the substitute remains after the call.
    store.SetSchemaName(EffectiveSchemaName(store));
    ToEntityKx& entity = CreateHeaderEntity(store, name, kHeaderEntityId);
    if (name == kFileSchema) {
        // A file that is read may name several schemas; a store has one.
        entity.SetReplaceAttributes(true);
        // Takes the place of the list-shaped attribute that CreateHeaderEntity has just added.
        // Replacing is switched on for this one call.
        entity.AddAttributeOfType(kSchemaIdentifiers, DataTypeCode::String, AttributeShape::Mandatory());
        entity.SetReplaceAttributes(false);
    }
    return entity;
}

/// The last instance, or a new one with the defaults; null when none can be made.
const ToInstKx* ProvideHeaderInstance(ToStructureKx& store, WideView name, std::initializer_list<DefaultText> defaults)
{
    ToEntityKx& entity = ProvideHeaderEntity(store, name);
    // Defaults never mix into an existing instance. A value that it lacks stays missing, and Text
    // writes it as an empty string.
    if (!entity.instances().empty())
        return entity.instances().back().get();
    ToInstKx* instance = entity.CreateInstance();
    if (!instance)
        return nullptr;
    for (const DefaultText& value : defaults)
        instance->SetStringValue(value.attribute, value.text, value.position);
    return instance;
}

std::optional<HeaderInstances> PrepareStepHeader(ToStructureKx& store, WideView timeStamp, WideView schemaName)
{
    // All three are attempted before the check for null, so a failure may leave some of them in
    // the store. The two organization entries fill positions 1 and 2 of one list.
    const HeaderInstances header{
        ProvideHeaderInstance(store, kFileDescription,
                              {{u"description", u"STEP Export"}, {u"implementation_level", u"2;1"}}),
        ProvideHeaderInstance(store, kFileName,
                              {{u"name", u"STEP Physical File"},
                               {u"time_stamp", timeStamp},
                               {u"author", u" "},
                               {u"organization", u"Orvane"},
                               {u"organization", u"Measurement Data", 2},
                               {u"preprocessor_version", u"2.5"},
                               {u"originating_system", u"Kestrix"},
                               {u"authorisation", u" "}}),
        ProvideHeaderInstance(store, kFileSchema, {{kSchemaIdentifiers, schemaName}}),
    };
    return header.description && header.name && header.schema ? std::optional(header) : std::nullopt;
}

std::string Quoted(WideView text)
{
    std::string quoted;
    AppendQuoted(quoted, text, HighBytes::Raw);
    return quoted;
}

std::string Text(const ToInstKx& instance, WideView attribute, int32_t position = 1)
{
    return Quoted(instance.Value<StringBase>(attribute, position).value_or(StringBase()));
}

std::string TextList(const ToInstKx& instance, WideView attribute)
{
    // Positions count from 1. Two values give "(x,y)" with each of them quoted, and no values give
    // "()".
    std::string list = "(";
    for (int32_t position = 1; position <= instance.GetValueCount(attribute); ++position)
        list.append(position > 1 ? "," : "") += Text(instance, attribute, position);
    return list + ')';
}

std::string HeaderSection(const HeaderInstances& header, WideView timeStamp, WideView schemaName)
{
    const ToInstKx& description = *header.description;
    const ToInstKx& name = *header.name;
    std::string text = "HEADER;\n";
    text += "FILE_DESCRIPTION(" + TextList(description, u"description") + ',' +
            Text(description, u"implementation_level") + ");\n";
    // The stamp is that of this save, and not the one that a reused instance may hold from an
    // earlier file. The schema name below is likewise taken from the argument.
    text += "FILE_NAME(" + Text(name, u"name") + ',' + Quoted(timeStamp) + ",\n";
    text += TextList(name, u"author") + ',' + TextList(name, u"organization") + ',' +
            Text(name, u"preprocessor_version") + ',' + Text(name, u"originating_system") + ',' +
            Text(name, u"authorisation") + ");\n";
    return text + "FILE_SCHEMA((" + Quoted(schemaName) + "));\nENDSEC;\n";
}

/// A schema may itself declare the header's entities, as its last three.
std::vector<const ToEntityKx*> DataEntities(const ToStructureKx& store, const HeaderInstances& header,
                                            const StringBase& schemaName)
{
    const auto all = store.entities();
    // Taking the last entity needs a store that is not empty, which PrepareStepHeader has ensured
    // by providing the header's entities.
    const bool endsWithHeader = all.back()->GetInternalName().view() == u"FILE_SCHEMA";
    std::vector<const ToEntityKx*> entities;
    for (size_t i = 0; i < all.size(); ++i) {
        const ToEntityKx* entity = all[i].get();
        // Among ten entities, indexes 7, 8 and 9 pass the test of position. This test catches
        // header entities that carry the store's own schema name; those in the header's schema
        // already fail the comparison of names below.
        const bool inHeader = endsWithHeader && i + kHeaderEntityCount >= all.size() && header.HasOneOf(entity);
        if (!inHeader && (entity->GetSchemaName().empty() || entity->GetSchemaName() == schemaName))
            entities.push_back(entity);
    }
    return entities;
}

} // namespace

cErrCodeKx WriteStepStream(ToStructureKx& store, ov::platform::BufferedWriter& out, WideView schemaName)
{
    const StringBase ownSchema = EffectiveSchemaName(store);
    const StringBase timeStamp(MakeTimeStampText());
    const std::optional<HeaderInstances> header = PrepareStepHeader(store, timeStamp, ownSchema);
    if (!header)
        return cErrCodeKx::CannotCreateInstance;

    out.WriteText("ISO-10303-21;\n");
    // A schema name from the caller changes just this text. Which entities are written still
    // depends on the store's own name.
    out.WriteText(HeaderSection(*header, timeStamp, schemaName.empty() ? ownSchema.view() : schemaName));
    out.WriteText("DATA;\n");
    WriteRecords(store, DataEntities(store, *header, ownSchema), out);
    // There is no final line break. ReadLine still delivers such a last line, so the reader
    // recognises the end.
    out.WriteText("ENDSEC;\nEND-ISO-10303-21;");
    return cErrCodeKx::Ok;
}

} // namespace Kestrix::step
