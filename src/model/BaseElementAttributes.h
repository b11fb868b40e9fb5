/*
 * Holds constant tables of attribute rows, the kind that `CreateAttributes` in
 * BaseModelBuilder.cpp turns into attributes of a store. A row begins as `Value`, `Choice` or
 * `Relation`, is refined by chained words, and is created in table order. Targets, enumerations
 * and partners are plain names that are looked up while the model is built, so the compiler does
 * not notice a misspelt one. `InverseOf` on one side is enough to pair two relations. A row with
 * `Since` or `Until` is skipped for versions outside its range.
 */
#pragma once

#include "model/BaseAttribute.h"

/// What each ASAM ODS base element adds to the attributes of its supertype.
namespace Kestrix::base {

// `Or` gives the relation a second target, which sends it down the multi-target path of
// `CreateBareAttribute`.
inline constexpr Attribute kAoTestAbstract[] = {
    Relation(u"children", u"aosubtest").Or(u"aomeasurement").Set(),
};

// `children` is declared again with the same two targets: `Child` gives it a relation kind that
// the abstract row lacks, and `Inherited` replaces the default `Own`. `AtMostOne` on `environment`
// changes the bounds only, so its presence stays `Mandatory`.
inline constexpr Attribute kAoTest[] = {
    Relation(u"children", u"aosubtest").Or(u"aomeasurement").Set().Child().Inherited(),
    Relation(u"environment", u"aoenvironment").AtMostOne(),
};

// `parent_test` points at the abstract element, so that a test or another subtest can stand there.
// It names no partner, and neither does `children`.
inline constexpr Attribute kAoSubTest[] = {
    Relation(u"children", u"aosubtest").Or(u"aomeasurement").Set().Child().Inherited(),
    Relation(u"parent_test", u"aotestabstract"),
};

// The five lists carry no `InverseOf`, because the rows at their other ends name them:
// `measurement` in the tables for measurement quantities, submatrices, units under test, equipment
// and sequences. Renaming a list here means changing the string there too.
inline constexpr Attribute kAoMeasurement[] = {
    Relation(u"test", u"aotestabstract"),
    Relation(u"measurement_quantities", u"aomeasurementquantity").Set().Child(),
    Relation(u"submatrices", u"aosubmatrix").Set().Child(),
    Relation(u"units_under_test", u"aounitundertestabstract").Set(),
    Relation(u"sequences", u"aotestsequenceabstract").Set(),
    Relation(u"equipments", u"aotestequipmentabstract").Set(),
    Value(u"measurement_begin", Time).Optional(),
    Value(u"measurement_end", Time).Optional(),
};

// `quantity`, `unit` and `channel` each name a partner called `measurement_quantities`, but on
// three different targets. `Optional` treats lists and single values differently: `rank` gets
// optional bounds, while `dimension` and `is_scaled_by` are aggregates already, so they keep their
// sequence shape and change only in presence. `interpolation` takes optional bounds but stays
// `Mandatory` in presence.
inline constexpr Attribute kAoMeasurementQuantity[] = {
    Relation(u"measurement", u"aomeasurement").InverseOf(u"measurement_quantities"),
    Relation(u"local_columns", u"aolocalcolumn").Set().Child(),
    Relation(u"quantity", u"aoquantity").Optional().InverseOf(u"measurement_quantities"),
    Relation(u"unit", u"aounit").Optional().InverseOf(u"measurement_quantities"),
    Relation(u"channel", u"aotestequipmentabstract").Optional().InverseOf(u"measurement_quantities"),
    Relation(u"is_scaled_by", u"aomeasurementquantity").List().Optional(),
    Choice(u"datatype", u"datatype"),
    Value(u"rank", Long).Optional(),
    Value(u"dimension", Long).List().Optional(),
    Value(u"type_size", Long).Optional(),
    Choice(u"interpolation", u"interpolation_enum").AtMostOne(),
    Value(u"minimum", Double).Optional(),
    Value(u"maximum", Double).Optional(),
    Value(u"average", Double).Optional(),
    Value(u"standard_deviation", Double).Optional(),
};

// `local_columns` is of kind `List`, where the list of the same name on a measurement quantity is
// a `Set` with `Child`. A local column therefore has two owners, and only the measurement quantity
// holds it as a child.
inline constexpr Attribute kAoSubMatrix[] = {
    Relation(u"measurement", u"aomeasurement").InverseOf(u"submatrices"),
    Value(u"number_of_rows", Long),
    Relation(u"local_columns", u"aolocalcolumn").List(),
};

// The table changes shape between versions 16 and 17. For 16, the first `values` row is made and
// the five `Since(17)` rows are skipped; for 17, the first is skipped and the second `values`, now
// optional, is made. The two ranges must not overlap, or one entity would be given `values` twice.
// `sequence_representation` starts at 17 together with its enumeration `seq_rep_enum`, so neither
// limit can move alone.
inline constexpr Attribute kAoLocalColumn[] = {
    Relation(u"measurement_quantity", u"aomeasurementquantity").InverseOf(u"local_columns"),
    Relation(u"submatrix", u"aosubmatrix").InverseOf(u"local_columns"),
    Value(u"flags", Short).List().Optional().Marked(),
    Value(u"global_flag", Short).Optional(),
    Value(u"independent", Short),
    Value(u"minimum", Double).Optional(),
    Value(u"maximum", Double).Optional(),
    Relation(u"values", u"value_sequence").Child().Until(16),
    Choice(u"sequence_representation", u"seq_rep_enum").Since(17),
    Choice(u"raw_datatype", u"datatype").Optional().Since(17),
    Value(u"generation_parameters", Double).Set().Optional().Since(17),
    Relation(u"values", u"value_sequence").Optional().Child().Since(17),
    Relation(u"external_component", u"aoexternalcomponent").Set().Optional().Child().Since(17),
};

// Both ends are sets, so one unit can belong to many measurements and one measurement can have
// many units.
inline constexpr Attribute kAoUnitUnderTestAbstract[] = {
    Relation(u"measurement", u"aomeasurement").Set().InverseOf(u"units_under_test"),
};

inline constexpr Attribute kAoUnitUnderTest[] = {
    Relation(u"children", u"aounitundertestpart").Set().Child(),
    Relation(u"environment", u"aoenvironment").AtMostOne(),
};

// Parts nest to any depth. Both parent rows name `children` as partner, and the target tells which
// one is meant: that of the whole unit for a part at the top, that of another part for a nested
// one. Equipment and sequence parts follow the same pattern.
inline constexpr Attribute kAoUnitUnderTestPart[] = {
    Relation(u"children", u"aounitundertestpart").Set().Child(),
    Relation(u"parent_unit_under_test", u"aounitundertest").InverseOf(u"children"),
    Relation(u"parent_unit_under_test_part", u"aounitundertestpart").InverseOf(u"children"),
};

// `measurement_quantities` is the far end of `channel` in the table for measurement quantities,
// and `measurement` that of `equipments` on a measurement.
inline constexpr Attribute kAoTestEquipmentAbstract[] = {
    Relation(u"measurement", u"aomeasurement").Set().InverseOf(u"equipments"),
    Relation(u"measurement_quantities", u"aomeasurementquantity").Set(),
};

inline constexpr Attribute kAoTestEquipment[] = {
    Relation(u"children", u"aotestequipmentpart").Set().Child(),
    Relation(u"environment", u"aoenvironment").AtMostOne(),
};

// The nesting works as for unit parts, with `children` as the partner on both the equipment and
// the part.
inline constexpr Attribute kAoTestEquipmentPart[] = {
    Relation(u"children", u"aotestequipmentpart").Set().Child(),
    Relation(u"parent_equipment", u"aotestequipment").InverseOf(u"children"),
    Relation(u"parent_equipment_part", u"aotestequipmentpart").InverseOf(u"children"),
};

// The set on this side meets the set `sequences` on a measurement, so the relation is many to
// many.
inline constexpr Attribute kAoTestSequenceAbstract[] = {
    Relation(u"measurement", u"aomeasurement").Set().InverseOf(u"sequences"),
};

inline constexpr Attribute kAoTestSequence[] = {
    Relation(u"children", u"aotestsequencepart").Set().Child(),
    Relation(u"environment", u"aoenvironment").AtMostOne(),
};

// A part refers either to its sequence or to the part above it through separate attributes, since
// the two targets are different entities.
inline constexpr Attribute kAoTestSequencePart[] = {
    Relation(u"children", u"aotestsequencepart").Set().Child(),
    Relation(u"parent_sequence", u"aotestsequence").InverseOf(u"children"),
    Relation(u"parent_sequence_part", u"aotestsequencepart").InverseOf(u"children"),
};

// `predecessor` has the bounds 0 to 1 but is built with `Set`, so it is an aggregate and has to be
// read as a list of at most one, unlike `default_unit`, which is a single optional reference.
// `default_unit` names no partner because `quantities` on the unit does.
inline constexpr Attribute kAoQuantity[] = {
    Choice(u"quantity_classification", u"quantity_class_enum"),
    Relation(u"default_unit", u"aounit").Optional(),
    Relation(u"successors", u"aoquantity").Set().Child(),
    Relation(u"groups", u"aoquantitygroup").Set().InverseOf(u"quantities"),
    Value(u"default_rank", Long).Optional(),
    Value(u"default_dimension", Long).List().Optional(),
    Choice(u"default_datatype", u"datatype").Optional(),
    Value(u"default_type_size", Long).Optional(),
    Value(u"default_mq_name", String).Optional(),
    Relation(u"predecessor", u"aoquantity").Set(0, 1).Child().InverseOf(u"successors"),
    Relation(u"measurement_quantities", u"aomeasurementquantity").Set(),
};

// Here the list side declares one pair: `quantities` names `default_unit`. For
// `measurement_quantities` it is the other way round, as the single reference `unit` on the
// measurement quantity names the list.
inline constexpr Attribute kAoUnit[] = {
    Relation(u"phys_dimension", u"aophysicaldimension").Child(),
    Relation(u"groups", u"aounitgroup").Set().InverseOf(u"units"),
    Value(u"factor", Double),
    Value(u"offset", Double),
    Relation(u"quantities", u"aoquantity").Set().InverseOf(u"default_unit"),
    Relation(u"measurement_quantities", u"aomeasurementquantity").Set(),
    Relation(u"parameters", u"aoparameter").Set(),
};

// The seven `_exp` rows are mandatory and the seven `_exp_den` rows optional, so an instance may
// leave out the latter. `units` declares the pair with `phys_dimension`.
inline constexpr Attribute kAoPhysicalDimension[] = {
    Value(u"length_exp", Long),
    Value(u"mass_exp", Long),
    Value(u"time_exp", Long),
    Value(u"current_exp", Long),
    Value(u"temperature_exp", Long),
    Value(u"molar_amount_exp", Long),
    Value(u"luminous_intensity_exp", Long),
    Relation(u"units", u"aounit").Set().InverseOf(u"phys_dimension"),
    Value(u"length_exp_den", Long).Optional(),
    Value(u"mass_exp_den", Long).Optional(),
    Value(u"time_exp_den", Long).Optional(),
    Value(u"current_exp_den", Long).Optional(),
    Value(u"temperature_exp_den", Long).Optional(),
    Value(u"molar_amount_exp_den", Long).Optional(),
    Value(u"luminous_intensity_exp_den", Long).Optional(),
};

// Paired from the other end, by `groups` on a quantity; the unit group below works alike with
// `units`.
inline constexpr Attribute kAoQuantityGroup[] = {
    Relation(u"quantities", u"aoquantity").Set(),
};

inline constexpr Attribute kAoUnitGroup[] = {
    Relation(u"units", u"aounit").Set(),
};

// `parent` names a partner whose row comes after it. That works because pairs are linked only
// after the rows of all entities are in place.
inline constexpr Attribute kAoAny[] = {
    Relation(u"parent", u"aoany").AtMostOne().InverseOf(u"children"),
    Relation(u"children", u"aoany").Set(),
};

inline constexpr Attribute kAoUser[] = {
    Value(u"password", String),
    Relation(u"groups", u"aousergroup").Set().InverseOf(u"users"),
};

inline constexpr Attribute kAoUserGroup[] = {
    Relation(u"users", u"aouser").Set(),
    Value(u"superuser_flag", Short),
};

// Of the five relations only `entity_mapping` names a partner. `meaning_of_aliases` is a set
// first, so `Optional` leaves its sequence shape alone.
inline constexpr Attribute kAoEnvironment[] = {
    Relation(u"tests", u"aotest").Set(),
    Relation(u"uuts", u"aounitundertest").Set(),
    Relation(u"equipments", u"aotestequipment").Set(),
    Relation(u"sequences", u"aotestsequence").Set(),
    Value(u"max_test_level", Long).Optional(),
    Value(u"base_model_version", String).Optional(),
    Value(u"application_model_type", String).Optional(),
    Value(u"application_model_version", String).Optional(),
    Relation(u"entity_mapping", u"aonamemap").Set().InverseOf(u"environment"),
    Value(u"timezone", String).Optional(),
    Value(u"meaning_of_aliases", String).Set().Optional(),
};

// `pvalue` is a string whatever `parameter_datatype` says, so a reader has to convert the text by
// that type.
inline constexpr Attribute kAoParameter[] = {
    Relation(u"unit", u"aounit").Optional(),
    Choice(u"parameter_datatype", u"datatype"),
    Value(u"pvalue", String),
    Relation(u"parameter_set", u"aoparameterset").InverseOf(u"parameters"),
};

inline constexpr Attribute kAoParameterSet[] = {
    Relation(u"parameters", u"aoparameter").Set(),
};

// `parent` is an aggregate of at most one, as `predecessor` is on a quantity, whereas the `parent`
// of `aoany` is a single value.
inline constexpr Attribute kAoLog[] = {
    Value(u"date", Time),
    Relation(u"children", u"aolog").Set().Child(),
    Relation(u"parent", u"aolog").Set(0, 1).InverseOf(u"children"),
};

// `length_in_bytes` differs from the `flags_` rows: its bounds allow no value, yet its presence
// stays `Mandatory`.
inline constexpr Attribute kAoExternalComponent[] = {
    Value(u"ordinal_number", Long).Optional(),
    Value(u"component_length", Long),
    Value(u"filename_url", String),
    Choice(u"value_type", u"typespec_enum"),
    Value(u"start_offset", Long),
    Value(u"block_size", Long),
    Value(u"valuesperblock", Long),
    Value(u"value_offset", Long),
    Value(u"flags_filename_url", String).Optional(),
    Value(u"flags_start_offset", Long).Optional(),
    Relation(u"local_column", u"aolocalcolumn").InverseOf(u"external_component"),
    Value(u"length_in_bytes", Long).AtMostOne(),
};

// `environment` is an aggregate of exactly one. `alias_names` is an aggregate as well, so one map
// can hold several aliases.
inline constexpr Attribute kAoNameMap[] = {
    Value(u"entity_name", String),
    Value(u"alias_names", String).Set(),
    Relation(u"attribute_mapping", u"aoattributemap").Set().InverseOf(u"name_mapping"),
    Relation(u"environment", u"aoenvironment").Set(1, 1),
};

// Here both sides name each other: `name_mapping` names `attribute_mapping`, and the row in the
// name map names `name_mapping`. Renaming either one touches both tables.
inline constexpr Attribute kAoAttributeMap[] = {
    Value(u"attribute_name", String),
    Value(u"alias_names", String).Set(),
    Relation(u"name_mapping", u"aonamemap").InverseOf(u"attribute_mapping"),
};

// `content`, `url` and `timestamp` may each be without a value, though their presence stays
// `Mandatory`.
inline constexpr Attribute kAoBinaryObject[] = {
    Choice(u"encoding", u"aetavbinaryobjectencoding"),
    Choice(u"location", u"aetavbinaryobjectlocation"),
    Value(u"content", String).AtMostOne(),
    Value(u"url", String).AtMostOne(),
    Value(u"timestamp", Time).AtMostOne(),
};

} // namespace Kestrix::base
