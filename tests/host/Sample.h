#pragma once

#include "host/DataFile.h"

/// Seeded models and values, as awkward as a host may make them. A seed gives the same sample on every machine.
namespace test {

using NameFilter = bool (*)(ov::WideView name);

/// Fills an empty model: a measurement hierarchy down to local columns, and elements, subtypes, enumerations,
/// attributes and relations of the application's own. Only names that `usable` admits are given.
void DeclareSampleModel(Kestrix::IModelKx& model, uint32_t seed, NameFilter usable);

/// Adds up to `most` instances to each application element of the file's model, whatever that is, and gives them
/// values, relations, instance attributes and column values.
void AddSampleInstances(tavhost::DataFile& file, uint32_t seed, size_t most);

/// The application elements of a model in EXPRESS, as far as that language has words for them.
std::string ExpressSchemaOf(Kestrix::IModelKx& model);

/// Without the header records of a physical file, which appear as elements once it is read.
inline std::vector<Kestrix::IEntityKx*> ApplicationElements(Kestrix::IModelKx& model)
{
    std::vector<Kestrix::IEntityKx*> elements;
    for (int32_t position = 0; position < model.GetEntityCount(); ++position)
        if (Kestrix::IEntityKx* entity = model.GetEntityAt(position);
            entity->GetBaseEntity() != entity && !entity->GetName().view().starts_with(u"FILE_"))
            elements.push_back(entity);
    return elements;
}

inline std::vector<Kestrix::IAttributeKx*> AttributesOf(Kestrix::IEntityKx& entity)
{
    std::vector<Kestrix::IAttributeKx*> attributes;
    for (int32_t position = 0; position < entity.GetAttributeCount(); ++position)
        attributes.push_back(entity.GetAttribute(position));
    return attributes;
}

} // namespace test
