/*
 * Measures how the load of an EXPRESS schema grows with the length of its supertype and subtype
 * lists. Clauses writes the schema and returns its path as option text; LoadClauses opens a
 * DataFile on it and measures the load alone.
 */
#include "BuiltPlugin.h"
#include "Comparison.h"

#include "platform/TextFile.h"

namespace bench {
namespace {

using namespace tavhost;
using namespace ov::platform;

/// One entity names `count` others, none of them declared, as its supertypes, and another as its subtypes.
StringBase Clauses(int count)
{
    // The count is part of the name, so each size has a file of its own.
    const std::string name = "clauses" + std::to_string(count) + ".exp";
    return OptionText(InputFile(name, [&](const std::u16string& path) {
        File file(path, Access::Write, Creation::CreateAlways);
        BufferedWriter out(file);
        out.WriteText("SCHEMA clauses;\n");
        const std::pair<std::string_view, std::string_view> clauses[] = {
            {"ENTITY below SUBTYPE OF (", "); END_ENTITY;\n"},
            {"ENTITY above SUPERTYPE OF (ONEOF(", ")); END_ENTITY;\n"},
        };
        // With a count of 3 the first entity becomes "ENTITY below SUBTYPE OF (e0, e1, e2);
        // END_ENTITY;".
        for (const auto& [head, tail] : clauses) {
            out.WriteText(head);
            for (int n = 0; n < count; ++n)
                out.WriteText((n > 0 ? ", e" : "e") + std::to_string(n));
            out.WriteText(tail);
        }
        out.WriteText("END_SCHEMA;\n");
        out.Flush();
    }));
}

void LoadClauses(const Measure& measure, int count)
{
    DataFile file(BuiltPlugin(), Clauses(count));
    measure([&] { file.Load(); });
}

const Scaling clauses{"express/clauses", "EXPRESS: load a supertype and a subtype clause of many names", 20'000,
                      LoadClauses};

} // namespace
} // namespace bench
