#pragma once

#include "plugin/hosttypes/DataType.h"

#include <string_view>

namespace Kestrix {
class ToAttributeKx;
}

/// The names of ATF's data types. A name means different things in different places, and `Unknown` where it has no use.
namespace Kestrix::atf {

inline constexpr std::string_view kBooleanType = "DT_BOOLEAN";
inline constexpr std::string_view kEnumerationType = "DT_ENUM";

bool IsTypeName(std::string_view word);

/// The type that stores the values of an attribute declared with this name.
DataTypeCode DeclaredType(std::string_view typeName);
/// The type of the literals that follow this name in a list of values.
DataTypeCode ListedType(std::string_view typeName);
/// The type of the raw values in a component file.
DataTypeCode ComponentType(std::string_view typeName);

/// The name for an attribute's values, whatever enumeration it has.
std::string_view AtfTypeName(const ToAttributeKx& attribute);
std::string_view ComponentTypeName(DataTypeCode type);

} // namespace Kestrix::atf
