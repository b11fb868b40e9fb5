#pragma once

#include <string_view>

/// The names in the base model that the store and the file formats rely on.
namespace Kestrix::names {

inline constexpr std::u16string_view kBaseEntity = u"asam_base_entity";
inline constexpr std::u16string_view kInstanceAttributes = u"instance_attributes";
inline constexpr std::u16string_view kValues = u"values";
inline constexpr std::u16string_view kId = u"id";
inline constexpr std::u16string_view kName = u"name";

inline constexpr std::u16string_view kLocalColumn = u"aolocalcolumn";
inline constexpr std::u16string_view kValueSequence = u"value_sequence";
inline constexpr std::u16string_view kSequenceRepresentation = u"sequence_representation";
inline constexpr std::u16string_view kGenerationParameters = u"generation_parameters";

inline constexpr std::u16string_view kNameMap = u"name_map";
inline constexpr std::u16string_view kAttributeMap = u"attribute_map";
inline constexpr std::u16string_view kEntityName = u"entity_name";
inline constexpr std::u16string_view kAliasNames = u"alias_names";
inline constexpr std::u16string_view kBaseElementName = u"base_element_name";
inline constexpr std::u16string_view kAttributeMapping = u"attribute_mapping";
inline constexpr std::u16string_view kAttributeName = u"attribute_name";

/// The attribute that marks an entity as referred to but not yet declared.
inline constexpr std::u16string_view kPlaceholderMark = u"x_object_vbq";

} // namespace Kestrix::names
