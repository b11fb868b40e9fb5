#include "BuiltPlugin.h"
#include "Comparison.h"

#include "platform/TextFile.h"
#include "qkt/Format.h"

namespace bench {
namespace {

using namespace tavhost;
using namespace ov::platform;

constexpr std::string_view kSchema = R"(SCHEMA network;
ENTITY node;
  name : STRING;
  load : REAL;
  parent : node;
  neighbours : LIST [0:?] OF node;
 INVERSE
  children : SET [0:?] OF node FOR parent;
END_ENTITY;
END_SCHEMA;
)";

std::u16string TextInput(std::string_view name, const std::function<void(BufferedWriter&)>& write)
{
    return InputFile(name, [&](const std::u16string& path) {
        File file(path, Access::Write, Creation::CreateAlways);
        BufferedWriter out(file);
        write(out);
        out.Flush();
    });
}

/// Each node refers to one before it, the next, and one half the file away.
StringBase Network(int count)
{
    const std::string name = "network" + std::to_string(count);
    TextInput(name + ".exp", [](BufferedWriter& out) { out.WriteText(kSchema); });
    return OptionText(TextInput(name + ".stp", [&](BufferedWriter& out) {
        out.WriteText("ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('network'));\nENDSEC;\nDATA;\n");
        for (int n = 1; n <= count; ++n) {
            out.WriteText(ov::Format("#%d=NODE('node %d',%d.5,#%d,(#%d,#%d));\n", n, n, n, (n + 1) / 2, n % count + 1,
                                     (n + count / 2) % count + 1));
        }
        out.WriteText("ENDSEC;\nEND-ISO-10303-21;\n");
    }));
}

void Load(const Measure& measure, int count)
{
    DataFile file(BuiltPlugin(), Network(count));
    measure([&] { file.Load(); });
}

void Save(const Measure& measure, int count)
{
    DataFile file(BuiltPlugin(), Network(count));
    file.Load();
    file.SetOptions(OptionText(WorkFile("saved.stp")));
    measure([&] { file.Save(); });
}

// A load is bound by memory, whose speed on a shared machine swings by half for seconds at a time; the shorter a run,
// the likelier all its tries fall into a slow spell. So the base case is large and each case is tried six times.
const Scaling load{"step/load", "ISO 10303-21: load instances that refer to one another", 200'000, Load, 6};
const Scaling save{"step/save", "ISO 10303-21: save instances that refer to one another", 100'000, Save};

} // namespace
} // namespace bench
