#pragma once

#include "plugin/hosttypes/Interface.h"

#include <span>
#include <string>

namespace Kestrix {
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

/// The records of a HEADER section are instances of entities in a schema of their own.
namespace Kestrix::step {

inline constexpr WideView kHeaderSchema = u"header_schema";
inline constexpr WideView kFileDescription = u"file_description";
inline constexpr WideView kFileName = u"file_name";
inline constexpr WideView kFileSchema = u"file_schema";
inline constexpr WideView kSchemaIdentifiers = u"schema_identifiers";

/// Gives the three standard entities their attributes, and any other none. The store must lack the name.
ToEntityKx& CreateHeaderEntity(ToStructureKx& store, WideView name, int32_t id);

/// A load gives a host the header's entities as elements of the application, so a host's model hands them back as
/// such. Each of the three standard ones that is `named` and has no more than its header attributes and the host's
/// instance attributes, and no subtype, returns to the header's schema: a save then writes it as the header, and not
/// as data or as an element of the model. An application's entity of the same name and attributes stays its own.
void ReclaimHeaderEntities(ToStructureKx& store, std::span<const StringBase> named);

/// The store's schema name, or the one that stands in for an empty one.
StringBase EffectiveSchemaName(const ToStructureKx& store);

/// The local time, as "Sat,  5. Dec 2026 / 14:46:20".
std::string MakeTimeStampText();

} // namespace Kestrix::step
