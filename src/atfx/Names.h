#pragma once

/// The words of an ATFX document; docs/formats/atfx.md shows how they nest.
namespace ATFX {

inline constexpr char16_t kAtfxNamespace[] = u"http://www.asam.net/ODS/5.1/Schema";
inline constexpr char16_t kVersionText[] = u"atfx_file: V1.1.0";
/// A `max_occurs` without an upper bound.
inline constexpr char16_t kManyText[] = u"Many";
/// The enumeration that stands for booleans in the store. It is never written.
inline constexpr char16_t kBoolEnum[] = u"bool_enum";
/// The base model's enumeration of the scalar data types.
inline constexpr char16_t kDatatypeEnum[] = u"datatype";

/// Elements and XML attributes.
namespace tag {

inline constexpr char16_t kAtfxFile[] = u"atfx_file";
inline constexpr char16_t kVersion[] = u"version";
inline constexpr char16_t kDocumentation[] = u"documentation";
inline constexpr char16_t kEscapeSpecialChars[] = u"escape_special_chars";
inline constexpr char16_t kBaseModelVersion[] = u"base_model_version";
inline constexpr char16_t kFiles[] = u"files";
inline constexpr char16_t kFilename[] = u"filename";

inline constexpr char16_t kApplicationModel[] = u"application_model";
inline constexpr char16_t kApplicationEnumeration[] = u"application_enumeration";
inline constexpr char16_t kItem[] = u"item";
inline constexpr char16_t kName[] = u"name";
inline constexpr char16_t kValue[] = u"value";
inline constexpr char16_t kApplicationElement[] = u"application_element";
inline constexpr char16_t kBasetype[] = u"basetype";
inline constexpr char16_t kInheritsFrom[] = u"inherits_from";
inline constexpr char16_t kApplicationAttribute[] = u"application_attribute";
inline constexpr char16_t kBaseAttribute[] = u"base_attribute";
inline constexpr char16_t kDatatype[] = u"datatype";
inline constexpr char16_t kEnumerationType[] = u"enumeration_type";
inline constexpr char16_t kEnumtype[] = u"enumtype";
inline constexpr char16_t kObligatory[] = u"obligatory";
inline constexpr char16_t kRelationAttribute[] = u"relation_attribute";
inline constexpr char16_t kRefTo[] = u"ref_to";
inline constexpr char16_t kBaseRelation[] = u"base_relation";
inline constexpr char16_t kMinOccurs[] = u"min_occurs";
inline constexpr char16_t kMaxOccurs[] = u"max_occurs";
inline constexpr char16_t kInverseName[] = u"inverse_name";

inline constexpr char16_t kInstanceData[] = u"instance_data";
inline constexpr char16_t kString[] = u"s";
inline constexpr char16_t kExternalReference[] = u"external_reference";
inline constexpr char16_t kDescription[] = u"description";
inline constexpr char16_t kMimetype[] = u"mimetype";
inline constexpr char16_t kLocation[] = u"location";

inline constexpr const char16_t* kExternalReferenceParts[] = {kDescription, kMimetype, kLocation};
inline constexpr char16_t kComponent[] = u"component";
inline constexpr char16_t kIdentifier[] = u"identifier";
inline constexpr char16_t kLength[] = u"length";
inline constexpr char16_t kInioffset[] = u"inioffset";
inline constexpr char16_t kBlocksize[] = u"blocksize";
inline constexpr char16_t kValperblock[] = u"valperblock";
inline constexpr char16_t kValoffsets[] = u"valoffsets";

} // namespace tag

/// The base attributes that the format treats apart, by their internal names.
namespace attr {

inline constexpr char16_t kId[] = u"id";
inline constexpr char16_t kName[] = u"name";
inline constexpr char16_t kValues[] = u"values";
inline constexpr char16_t kInstanceAttributes[] = u"instance_attributes";
inline constexpr char16_t kExternalReferences[] = u"external_references";
/// What a saved element that had no id calls the one it is given. Stored files depend on this spelling.
inline constexpr char16_t kAddedIdName[] = u"Id";

} // namespace attr

/// The properties in which an attribute keeps what only this format says about it.
namespace property {

/// Set to its own name on reals that are pairs.
inline constexpr char16_t kComplex[] = u"complex";
inline constexpr char16_t kBaseName[] = u"baseName";
inline constexpr char16_t kObligatory[] = u"atfx_obligatory";

} // namespace property

} // namespace ATFX
