#include "BuiltPlugin.h"
#include "Files.h"

#include "qkt/Format.h"

namespace bench {
namespace {

using namespace tavhost;
using ov::AppendFormat;

using Input = std::u16string (*)(int count);

constexpr int kColumns = 20;
constexpr std::u16string_view kComponents = u"components=yes";

std::u16string Converted(std::string_view name, const std::u16string& source, WideView option = u"components=no")
{
    return InputFile(name, [&](const std::u16string& path) {
        DataFile file(BuiltPlugin(), OptionText(source));
        file.Load();
        file.SetOptions(OptionText(path, std::vector<StringBase>{option}));
        file.Save();
    });
}

std::u16string Doubles(int count)
{
    return Converted(ov::Format("columns-%d.atf", count), InlineColumns(kColumns, count));
}

std::u16string DoublesInComponents(int count)
{
    return Converted(ov::Format("components-%d.atf", count), InlineColumns(kColumns, count), kComponents);
}

std::u16string Instances(int count)
{
    return Converted(ov::Format("instances-%d.atf", count), RelatedInstances(count));
}

/// Tests and their measurements. No test lists its children, so the reader has to.
std::u16string Hierarchy(std::string_view name, int count, void (*append)(std::string& text, int number))
{
    return InputFile(ov::Format("%s-%d.atf", name, count), [&](const std::u16string& path) {
        std::string text = "ATF_FILE V1.4;\n"
                           "APPLELEM Test, BASETYPE AoTest APPLATTR Id, BASEATTR id; APPLATTR Name, BASEATTR name;\n"
                           "ENDAPPLELEM;\n"
                           "APPLELEM Run, BASETYPE AoMeasurement APPLATTR Id, BASEATTR id;\n"
                           "APPLATTR Test, BASEATTR test, REF_TO Test; ENDAPPLELEM;\n"
                           "INSTELEM Test Id = 1; ENDINSTELEM;\n";
        for (int number = 1; number <= count; ++number)
            append(text, number);
        WriteFile(path, text + "ATF_END;\n");
    });
}

std::u16string Children(int count)
{
    return Hierarchy("children", count, [](std::string& text, int number) {
        AppendFormat(text, "INSTELEM Run Id = %d; Test = 1; ENDINSTELEM;\n", number);
    });
}

std::u16string ReferencesByName(int count)
{
    return Hierarchy("names", count, [](std::string& text, int number) {
        AppendFormat(text, "INSTELEM Run Id = %d; Test = \"test %d\"; ENDINSTELEM;\n", number, number / 2);
    });
}

/// Each list is new, and so names a new enumeration: the k-th a run of k "E".
std::u16string ListEnumerations(int count)
{
    return InputFile(ov::Format("enumerations-%d.atf", count), [&](const std::u16string& path) {
        std::string text = "ATF_FILE V1.4;\n";
        for (int number = 1; number <= count; ++number) {
            if (number % 10 == 1)
                AppendFormat(text, "%sAPPLELEM Part%d, BASETYPE AoAny\n", number > 1 ? "ENDAPPLELEM;\n" : "", number);
            AppendFormat(text, "  APPLATTR State%d, DATATYPE DT_ENUM [off, on%d];\n", number, number);
        }
        WriteFile(path, text + "ENDAPPLELEM;\nATF_END;\n");
    });
}

/// As many lists as make names of at least this many letters. Twice the lists make four times the letters, so a row
/// that counted lists would ask a reader that is linear in what it reads to be faster than that.
std::u16string ListEnumerationsByLetters(int letters)
{
    int lists = 0;
    int64_t named = 0;
    while (named < letters)
        named += ++lists;
    return ListEnumerations(lists);
}

/// References to elements that are never declared: from attributes of one element, and from instances alone. The
/// reader removes the elements and every attribute that refers to them.
std::u16string Undeclared(int count)
{
    return InputFile(ov::Format("undeclared-%d.atf", count), [&](const std::u16string& path) {
        std::string text = "ATF_FILE V1.4;\n"
                           "APPLELEM Thing, BASETYPE AoAny APPLATTR Id, BASEATTR id; APPLATTR Next, REF_TO Thing;\n";
        for (int number = 1; number <= count; ++number)
            AppendFormat(text, "APPLATTR To%d, REF_TO Missing%d;\n", number, number);
        text += "ENDAPPLELEM;\n";
        for (int number = 1; number <= count; ++number)
            AppendFormat(text, "INSTELEM Thing Id = %d; Next = REF_TYPE Nowhere%d 1; ENDINSTELEM;\n", number, number);
        WriteFile(path, text + "ATF_END;\n");
    });
}

/// Elements that each refer to the next one before it is declared, so that the reader first holds a name it has not
/// seen declared, and then the declaration.
std::u16string ForwardReferences(int count)
{
    return InputFile(ov::Format("forward-%d.atf", count), [&](const std::u16string& path) {
        std::string text = "ATF_FILE V1.4;\n";
        for (int number = 1; number <= count; ++number)
            AppendFormat(text,
                         "APPLELEM E%d, BASETYPE AoAny APPLATTR Id, BASEATTR id; APPLATTR Next, REF_TO E%d;\n"
                         "ENDAPPLELEM;\n",
                         number, number + 1);
        WriteFile(path, text + "ATF_END;\n");
    });
}

/// One element of many attributes, and one below it that inherits them all.
std::u16string WideElement(int count)
{
    return InputFile(ov::Format("wide-%d.atf", count), [&](const std::u16string& path) {
        std::string text = "ATF_FILE V1.4;\nAPPLELEM Wide, BASETYPE AoAny APPLATTR Id, BASEATTR id;\n";
        for (int number = 1; number <= count; ++number)
            AppendFormat(text, "APPLATTR A%d, DATATYPE DT_LONG;\n", number);
        WriteFile(path, text +
                            "ENDAPPLELEM;\nAPPLELEM Below, BASETYPE Wide APPLATTR B, DATATYPE DT_LONG; ENDAPPLELEM;\n"
                            "INSTELEM Below Id = 1; A1 = 1; B = 2; ENDINSTELEM;\nATF_END;\n");
    });
}

/// A line of elements, each derived from the one before and declaring one or two attributes of its own, and every
/// other one declaring the attribute of the one above again in another case; three instances each.
std::u16string Lineage(int count)
{
    return InputFile(ov::Format("lineage-%d.atf", count), [&](const std::u16string& path) {
        std::string text =
            "ATF_FILE V1.4;\nAPPLELEM E1, BASETYPE AoAny APPLATTR Id, BASEATTR id, DATATYPE DT_LONGLONG;\n"
            "APPLATTR Name, BASEATTR name, DATATYPE DT_STRING; APPLATTR A1, DATATYPE DT_LONG;\n"
            "ENDAPPLELEM;\n";
        for (int number = 2; number <= count; ++number) {
            AppendFormat(text, "APPLELEM E%d, BASETYPE E%d APPLATTR A%d, DATATYPE DT_LONG;\n", number, number - 1,
                         number);
            if (number % 2 == 0)
                AppendFormat(text, "APPLATTR S%d, DATATYPE DT_STRING; APPLATTR a%d, DATATYPE DT_LONG;\n", number,
                             number - 1);
            text += "ENDAPPLELEM;\n";
        }
        for (int number = 1, id = 1; number <= count; ++number) {
            for (int instance = 0; instance < 3; ++instance, ++id)
                AppendFormat(text, "INSTELEM E%d Id = %d; Name = \"e%d\"; A%d = %d; ENDINSTELEM;\n", number, id, id,
                             number, instance);
        }
        WriteFile(path, text + "ATF_END;\n");
    });
}

auto Loading(Input input)
{
    return [=](const Measure& measure, int count) { Load(measure, input(count)); };
}

auto Saving(Input input, std::u16string_view option = u"components=no")
{
    return [=](const Measure& measure, int count) { Save(measure, input(count), "saved.atf", option); };
}

const Comparison load{"atf/load/doubles", "ATF: load 20 x 250,000 doubles, against inline ATFX", 1.5,
                      [](const Measure& measure) { Load(measure, Doubles(250'000)); },
                      [](const Measure& measure) { Load(measure, InlineColumns(kColumns, 250'000)); }};

/// Each element of a line holds a copy of every attribute above it, and each instance writes them all: four times the
/// line makes sixteen times the file, which may take twenty times as long.
constexpr int kLineage = 100;
const Comparison saveLineage{
    "atf/scale/save-lineage",
    ov::Format("ATF: save a line of elements, each derived from the one before: %d against %d", 4 * kLineage, kLineage)
        .c_str(),
    20,
    [](const Measure& measure) { Saving(Lineage)(measure, 4 * kLineage); },
    [](const Measure& measure) { Saving(Lineage)(measure, kLineage); },
    Quantity::Time,
    kRuns,
    kLeastScalingBaseline};

const Scaling scalings[] = {
    {"atf/scale/load-values", "ATF: load 20 columns of doubles", 62'500, Loading(Doubles)},
    {"atf/scale/save-values", "ATF: save 20 columns of doubles", 62'500, Saving(Doubles)},
    {"atf/scale/load-components", "ATF: load them from a component file", 62'500, Loading(DoublesInComponents)},
    {"atf/scale/save-components", "ATF: save them to a component file", 62'500,
     Saving(DoublesInComponents, kComponents)},
    {"atf/scale/load-instances", "ATF: load instances", 100'000, Loading(Instances)},
    {"atf/scale/save-instances", "ATF: save instances", 100'000, Saving(Instances)},
    {"atf/scale/load-children", "ATF: load the children of one parent", 100'000, Loading(Children)},
    {"atf/scale/save-children", "ATF: save the children of one parent", 100'000, Saving(Children)},
    {"atf/scale/load-names", "ATF: load references by name", 100'000, Loading(ReferencesByName)},
    {"atf/scale/save-names", "ATF: save what references by name made", 100'000, Saving(ReferencesByName)},
    {"atf/scale/load-enumerations", "ATF: load list enumerations, by name letters", 8'000'000,
     Loading(ListEnumerationsByLetters)},
    {"atf/scale/load-undeclared", "ATF: load references to undeclared elements", 1'000, Loading(Undeclared)},
    {"atf/scale/load-attributes", "ATF: load an element of many attributes, and one below it", 4'000,
     Loading(WideElement)},
    {"atf/scale/load-forward", "ATF: load elements that are used before they are declared", 4'000,
     Loading(ForwardReferences)},
};

} // namespace
} // namespace bench
