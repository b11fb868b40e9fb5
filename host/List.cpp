/*
 * Prints a table of entities in two passes, since column widths are known only once all rows are
 * gathered. A failed count therefore throws before anything is printed.
 */
#include "host/Reports.h"

#include "platform/Utf8.h"
#include "qkt/Format.h"
#include "qkt/NumberText.h"

#include <array>

namespace tavhost {

void List(DataFile& file, const Output& out)
{
    using Row = std::array<StringBase, 3>;
    std::vector<Row> rows{{u"Element", u"Base", u"Instances"}};
    for (int32_t position = 0; position < file.model().GetEntityCount(); ++position) {
        IEntityKx* entity = file.model().GetEntityAt(position);
        IEntityKx* base = entity->GetBaseEntity();
        // An entity that is its own base is not listed; one without a base shows "-".
        if (base != entity)
            rows.push_back({entity->GetName(), base ? base->GetName() : u"-",
                            ov::qkt::NumberText(file.CountInstances(*entity)).wide()});
    }

    // The heading counts too, so the last column is at least 9 wide.
    std::array<uint32_t, 3> widths{};
    for (const Row& row : rows)
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const Row& row : rows)
        out(ov::platform::ToUtf8(
            ov::Format(u"%-*s  %-*s  %*s\n", widths[0], row[0], widths[1], row[1], widths[2], row[2])));
}

} // namespace tavhost
