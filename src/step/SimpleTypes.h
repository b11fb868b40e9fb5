#pragma once

#include "model/AttributeProperty.h"
#include "plugin/hosttypes/DataType.h"

#include <optional>

/// The types that EXPRESS has built in, and the names by which schemas ask for our other data types.
namespace Kestrix::step {

struct SimpleType {
    DataTypeCode code = DataTypeCode::Unknown;
    LogicalKind logical = LogicalKind::None;
};

/// Such as "INTEGER", in any case. A precision counts bytes, and can only narrow a number.
std::optional<SimpleType> FindBuiltInType(WideView name, int32_t precision = 0);
/// Such as "T_DATE", in any case.
std::optional<DataTypeCode> FindConventionalType(WideView name);

// The words of a defined type.
inline constexpr int32_t kNameWord = 1;
inline constexpr int32_t kBaseWord = 2;

/// In the order of `AggregateKind`.
inline constexpr std::string_view kAggregateKeywords[] = {"SET", "LIST", "BAG", "ARRAY"};
/// In the order of `SupertypeConstraint`.
inline constexpr std::string_view kConstraintKeywords[] = {"", "ONEOF", "AND", "ANDOR"};

} // namespace Kestrix::step
