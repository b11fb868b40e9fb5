/*
 * Translates names through a fixed table, searched from the top by kind of name and, without
 * regard to case, by old name. A name without a row comes back as it was given.
 */
#include "atf/LegacyNames.h"

#include "qkt/TextCompare.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

using ov::qkt::EqualsNoCase;

struct LegacyName {
    LegacyNames kind;
    WideView old;
    WideView current;
};

// The kind is part of the key: TSTID becomes "test" as an Attribute but "parent_test" as a
// TestAttribute. No kind lists an old name twice, so the order of rows does not matter.
constexpr LegacyName kLegacyNames[] = {
    {LegacyNames::BaseElement, u"AoAccessKey", u"AoUser"},
    {LegacyNames::Attribute, u"NN", u"name"},
    {LegacyNames::Attribute, u"TSTID", u"test"},
    {LegacyNames::Attribute, u"Pruefling", u"units_under_test"},
    {LegacyNames::Attribute, u"AODT", u"datatype"},
    {LegacyNames::Attribute, u"MEAID", u"measurement"},
    {LegacyNames::Attribute, u"DUNID", u"unit"},
    {LegacyNames::TestAttribute, u"NN", u"name"},
    {LegacyNames::TestAttribute, u"TSTID", u"parent_test"},
    {LegacyNames::TestAttribute, u"ENVID", u"environment"},
};

} // namespace

StringBase TranslateLegacyName(WideView name, LegacyNames kind)
{
    const auto* row = std::ranges::find_if(
        kLegacyNames, [&](const LegacyName& legacy) { return legacy.kind == kind && EqualsNoCase(legacy.old, name); });
    return row != std::end(kLegacyNames) ? row->current : name;
}

} // namespace Kestrix::atf
