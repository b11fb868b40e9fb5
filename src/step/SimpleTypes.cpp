/*
 * Looks up a type name, in any case, in one of two fixed tables, the built-in EXPRESS types or the
 * conventional names for data types, and answers the first row that fits, or nothing.
 */
#include "step/SimpleTypes.h"

#include "qkt/TextCompare.h"

namespace Kestrix::step {
namespace {

using enum DataTypeCode;

struct BuiltIn {
    WideView name;
    SimpleType type;
    /// 0 for any.
    int32_t precision = 0;
};

// Among rows of one name, the one without a precision must come last, as it fits whatever is
// asked: INTEGER with 2 gives Short, but with 0 or 4 it gets as far as Long.
constexpr BuiltIn kBuiltIns[] = {
    {u"BOOLEAN", {Short, LogicalKind::Boolean}},
    {u"LOGICAL", {Short, LogicalKind::Logical}},
    {u"INTEGER", {Byte}, 1},
    {u"INTEGER", {Short}, 2},
    {u"INTEGER", {Long}},
    {u"REAL", {Float}, 4},
    {u"REAL", {Double}},
    {u"NUMBER", {Float}, 4},
    {u"NUMBER", {Double}},
    {u"STRING", {String}},
};

/// Stored schemas depend on the 32 bits of T_LONGLONG.
constexpr std::pair<WideView, DataTypeCode> kConventional[] = {
    {u"T_DATE", Time}, {u"T_FLOAT", Float}, {u"T_SHORT", Short}, {u"T_UNKNOWN", Unknown}, {u"T_LONGLONG", Long},
};

} // namespace

std::optional<SimpleType> FindBuiltInType(WideView name, int32_t precision)
{
    for (const BuiltIn& row : kBuiltIns) {
        if (ov::qkt::EqualsNoCase(row.name, name) && (row.precision == 0 || row.precision == precision))
            return row.type;
    }
    return std::nullopt;
}

std::optional<DataTypeCode> FindConventionalType(WideView name)
{
    for (const auto& [spelling, code] : kConventional) {
        if (ov::qkt::EqualsNoCase(spelling, name))
            return code;
    }
    return std::nullopt;
}

} // namespace Kestrix::step
