#include "Files.h"

#include "platform/Path.h"
#include "qkt/Format.h"

#include <xercesc/parsers/XercesDOMParser.hpp>

namespace bench {
namespace {

using Input = std::u16string (*)();

std::u16string Doubles()
{
    return InlineColumns(20, 250'000);
}

std::u16string Instances()
{
    return RelatedInstances(100'000);
}

std::u16string Times(int count)
{
    return InputFile(ov::Format("times-%d.atfx", count), [&](const std::u16string& path) {
        std::string text = "<Column><Id>1</Id><Representation>explicit</Representation><Values><A_TIMESTRING>";
        for (int i = 0; i < count; ++i)
            ov::AppendFormat(text, "2026031209%02d%02d%03d ", i / 60'000 % 60, i / 1000 % 60, i % 1000);
        WriteFile(path, AtfxDocument(text + "</A_TIMESTRING></Values></Column>"));
    });
}

Case BareParse(Input input)
{
    return [=](const Measure& measure) {
        const std::string path = ov::platform::ToNativePath(input());
        xercesc::XMLPlatformUtils::Initialize();
        xercesc::XercesDOMParser parser;
        measure([&] { parser.parse(path.c_str()); });
    };
}

Case Loading(Input input)
{
    return [=](const Measure& measure) { Load(measure, input()); };
}

Case Saving(Input input)
{
    return [=](const Measure& measure) { Save(measure, input(), "saved.atfx"); };
}

const Comparison comparisons[] = {
    {"atfx/load/doubles", "ATFX: load 20 x 250,000 doubles, against a bare DOM parse", 2, Loading(Doubles),
     BareParse(Doubles)},
    {"atfx/memory/doubles", "ATFX: the same, peak memory", 2, Loading(Doubles), BareParse(Doubles),
     Quantity::PeakMemory},
    {"atfx/load/instances", "ATFX: load 100,000 related instances, against a bare DOM parse", 2, Loading(Instances),
     BareParse(Instances)},
    {"atfx/memory/instances", "ATFX: the same, peak memory", 2, Loading(Instances), BareParse(Instances),
     Quantity::PeakMemory},
    {"atfx/save/doubles", "ATFX: save the doubles, against loading them", 3, Saving(Doubles), Loading(Doubles)},
    {"atfx/save/instances", "ATFX: save the instances, against loading them", 3, Saving(Instances), Loading(Instances)},
};

const Scaling scalings[] = {
    {"atfx/scale/load-instances", "ATFX: load instances", 100'000,
     [](const Measure& measure, int count) { Load(measure, RelatedInstances(count)); }},
    {"atfx/scale/save-instances", "ATFX: save instances", 100'000,
     [](const Measure& measure, int count) { Save(measure, RelatedInstances(count), "saved.atfx"); }},
    {"atfx/scale/load-values", "ATFX: load 20 columns of doubles", 62'500,
     [](const Measure& measure, int count) { Load(measure, InlineColumns(20, count)); }},
    {"atfx/scale/save-values", "ATFX: save 20 columns of doubles", 62'500,
     [](const Measure& measure, int count) { Save(measure, InlineColumns(20, count), "saved.atfx"); }},
    {"atfx/scale/load-times", "ATFX: load a column of times", 250'000,
     [](const Measure& measure, int count) { Load(measure, Times(count)); }},
    {"atfx/scale/save-times", "ATFX: save a column of times", 250'000,
     [](const Measure& measure, int count) { Save(measure, Times(count), "saved.atfx"); }},
};

} // namespace
} // namespace bench
