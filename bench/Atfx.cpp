/*
 * Builds ATFX inputs and measures how the plug-in loads and saves them, the loads in the first
 * table against a bare Xerces DOM parse of the same file. An input function makes its file on
 * first use and returns the path; Loading, Saving and BareParse turn such a function into a Case
 * that does its preparation outside the measured call. The two arrays at the end register their
 * rows during static initialization, before main runs. Files are shared by name, so content that
 * differs needs a name that differs.
 */
#include "Files.h"

#include "platform/Path.h"
#include "qkt/Format.h"

#include <xercesc/parsers/XercesDOMParser.hpp>

#include <cmath>

namespace bench {
namespace {

using ov::AppendFormat;
using Input = std::u16string (*)();

std::u16string Doubles()
{
    return InlineColumns(20, 250'000);
}

std::u16string Instances()
{
    return RelatedInstances(100'000);
}

// One value per millisecond from 09:00 on: i = 61'234 gives minute 1, second 1 and 234 ms, written
// 20260312090101234. The hour is fixed, so values would repeat after 3,600,000; the larger side of
// the scaling rows asks for 1,000,000.
std::u16string Times(int count)
{
    return InputFile(ov::Format("times-%d.atfx", count), [&](const std::u16string& path) {
        std::string text = "<Column><Id>1</Id><Representation>explicit</Representation><Values><A_TIMESTRING>";
        for (int i = 0; i < count; ++i)
            ov::AppendFormat(text, "2026031209%02d%02d%03d ", i / 60'000 % 60, i / 1000 % 60, i % 1000);
        WriteFile(path, AtfxDocument(text + "</A_TIMESTRING></Values></Column>"));
    });
}

/// 20 columns of values of a kind, each value as `write` spells the one at `x`, in a file named after `name`.
template <class Write>
std::u16string InlineValues(const char* name, const char* kind, Write write, int values = 250'000)
{
    constexpr int kColumns = 20;
    // The file name holds `name` and `values` but not `kind`. Two spellings of one kind therefore
    // need two names, as A_FLOAT32 and A_FLOAT32-7 do, or the second would be handed the file of
    // the first.
    return InputFile(ov::Format("%s-%d.atfx", name, values), [&](const std::u16string& path) {
        std::string text;
        for (int column = 1; column <= kColumns; ++column) {
            AppendFormat(text,
                         "<Column><Id>%d</Id><Name>c%d</Name><Representation>explicit</Representation><Values><%s>",
                         column, column, kind);
            for (int i = 0; i < values; ++i) {
                // The sine keeps x between -1 and 1, which the `write` functions rely on when they
                // scale it to the range of their type. The column number as a factor gives each
                // column a sequence of its own.
                write(text, std::sin(i * 0.001 * column));
                text += ' ';
            }
            AppendFormat(text, "</%s></Values></Column>\n", kind);
        }
        WriteFile(path, AtfxDocument(text));
    });
}

/// Doubles as instruments write them, with a fixed number of decimals: "-352.33" has five digits.
std::u16string FiveDigitDoubles(int values)
{
    return InlineValues(
        "five-digits", "A_FLOAT64", [](std::string& text, double x) { AppendFormat(text, "%.2f", 1000 * x); }, values);
}

// The overload without a parameter is the one that matches the pointer type Input, so it can be
// passed by name. A default argument on the other would not do, since a function pointer carries
// none.
std::u16string FiveDigitDoubles()
{
    return FiveDigitDoubles(250'000);
}

std::u16string TenDigitDoubles()
{
    // Up to three digits before the point and seven after it: x = -0.35233 is written as
    // -352.3300000.
    return InlineValues("ten-digits", "A_FLOAT64",
                        [](std::string& text, double x) { AppendFormat(text, "%.7f", 1000 * x); });
}

/// Floats with the seven digits that tell them apart, and no more.
std::u16string InstrumentFloats()
{
    return InlineValues("A_FLOAT32-7", "A_FLOAT32", [](std::string& text, double x) {
        AppendFormat(text, "%.7g", static_cast<double>(static_cast<float>(1000 * x)));
    });
}

// Writes the float widened to a double with up to 15 digits, so the text shows the rounding of the
// float: 0.1 becomes 0.100000001490116, where InstrumentFloats would write 0.1.
std::u16string Floats()
{
    return InlineValues("A_FLOAT32", "A_FLOAT32", [](std::string& text, double x) {
        AppendFormat(text, "%.15g", static_cast<double>(static_cast<float>(100 * x)));
    });
}

std::u16string Longs()
{
    // 2e9 is below the largest int32_t, 2,147,483,647, so the cast stays in range for every x.
    return InlineValues("A_INT32", "A_INT32",
                        [](std::string& text, double x) { AppendFormat(text, "%d", static_cast<int32_t>(2e9 * x)); });
}

std::u16string Shorts()
{
    return InlineValues("A_INT16", "A_INT16", [](std::string& text, double x) {
        // Likewise 30,000 stays within the 32,767 that int16_t can hold.
        AppendFormat(text, "%d", static_cast<int16_t>(30'000 * x));
    });
}

std::u16string TimeStrings()
{
    return InlineValues("A_TIMESTRING", "A_TIMESTRING", [](std::string& text, double x) {
        // Spreads x over one day around noon: x = -0.5 gives second 21,600, and with 499 ms the
        // text 20260312060000499. The absolute value below keeps the milliseconds between 0 and
        // 999, so they fill exactly three digits.
        const int second = static_cast<int>(43'200 * (1 + x));
        AppendFormat(text, "20260312%02d%02d%02d%03d", second / 3600, second / 60 % 60, second % 60,
                     static_cast<int>(std::abs(x) * 999));
    });
}

Case BareParse(Input input)
{
    return [=](const Measure& measure) {
        const std::string path = ov::platform::ToNativePath(input());
        // Xerces must be initialized before a parser is constructed. Each run has its own process,
        // which ends without a matching Terminate.
        xercesc::XMLPlatformUtils::Initialize();
        xercesc::XercesDOMParser parser;
        // The parser outlives this call, so the time to free the DOM is not counted, just as Load
        // leaves out the destruction of its DataFile.
        measure([&] { parser.parse(path.c_str()); });
    };
}

Case Loading(Input input)
{
    return [=](const Measure& measure) { Load(measure, input()); };
}

// The rows share one target, saved.atfx. That works because cases run one after another, each
// waited for before the next starts.
Case Saving(Input input)
{
    return [=](const Measure& measure) { Save(measure, input(), "saved.atfx"); };
}

// Both sides of a row get the same input, so the ratio compares the work and not the data. Rows
// titled "the same" refer to the row above them, so keep such pairs together. The save rows have
// loading as their baseline: limit 3 lets a save take three times as long as the load.
const Comparison comparisons[] = {
    {"atfx/load/doubles", "ATFX: load 20 x 250,000 doubles, against a bare DOM parse", 2, Loading(Doubles),
     BareParse(Doubles)},
    {"atfx/memory/doubles", "ATFX: the same, peak memory", 2, Loading(Doubles), BareParse(Doubles),
     Quantity::PeakMemory},
    {"atfx/load/doubles-5", "ATFX: load 20 x 250,000 doubles of 5 digits, against a bare DOM parse", 2,
     Loading(FiveDigitDoubles), BareParse(FiveDigitDoubles)},
    {"atfx/memory/doubles-5", "ATFX: the same, peak memory", 1.5, Loading(FiveDigitDoubles),
     BareParse(FiveDigitDoubles), Quantity::PeakMemory},
    {"atfx/load/doubles-10", "ATFX: load 20 x 250,000 doubles of 10 digits, against a bare DOM parse", 2,
     Loading(TenDigitDoubles), BareParse(TenDigitDoubles)},
    {"atfx/load/floats", "ATFX: load 20 x 250,000 A_FLOAT32, against a bare DOM parse", 2, Loading(Floats),
     BareParse(Floats)},
    {"atfx/load/floats-7", "ATFX: load 20 x 250,000 A_FLOAT32 of 7 digits, against a bare DOM parse", 2,
     Loading(InstrumentFloats), BareParse(InstrumentFloats)},
    {"atfx/load/longs", "ATFX: load 20 x 250,000 A_INT32, against a bare DOM parse", 2, Loading(Longs),
     BareParse(Longs)},
    {"atfx/load/shorts", "ATFX: load 20 x 250,000 A_INT16, against a bare DOM parse", 2, Loading(Shorts),
     BareParse(Shorts)},
    {"atfx/load/times", "ATFX: load 20 x 250,000 A_TIMESTRING, against a bare DOM parse", 2, Loading(TimeStrings),
     BareParse(TimeStrings)},
    {"atfx/load/instances", "ATFX: load 100,000 related instances, against a bare DOM parse", 2, Loading(Instances),
     BareParse(Instances)},
    {"atfx/memory/instances", "ATFX: the same, peak memory", 2, Loading(Instances), BareParse(Instances),
     Quantity::PeakMemory},
    {"atfx/save/doubles", "ATFX: save the doubles, against loading them", 3, Saving(Doubles), Loading(Doubles)},
    {"atfx/save/instances", "ATFX: save the instances, against loading them", 3, Saving(Instances), Loading(Instances)},
};

// The number is the smaller size; Scaling also runs four times as much. 62'500 thus leads to
// 250,000 values, the very files that Doubles and FiveDigitDoubles above use, so those are made
// once for both tables.
const Scaling scalings[] = {
    {"atfx/scale/load-instances", "ATFX: load instances", 100'000,
     [](const Measure& measure, int count) { Load(measure, RelatedInstances(count)); }},
    {"atfx/scale/save-instances", "ATFX: save instances", 100'000,
     [](const Measure& measure, int count) { Save(measure, RelatedInstances(count), "saved.atfx"); }},
    {"atfx/scale/load-values", "ATFX: load 20 columns of doubles", 62'500,
     [](const Measure& measure, int count) { Load(measure, InlineColumns(20, count)); }},
    {"atfx/scale/load-values-5", "ATFX: load 20 columns of 5-digit doubles", 62'500,
     [](const Measure& measure, int count) { Load(measure, FiveDigitDoubles(count)); }},
    {"atfx/scale/save-values", "ATFX: save 20 columns of doubles", 62'500,
     [](const Measure& measure, int count) { Save(measure, InlineColumns(20, count), "saved.atfx"); }},
    {"atfx/scale/load-times", "ATFX: load a column of times", 250'000,
     [](const Measure& measure, int count) { Load(measure, Times(count)); }},
    {"atfx/scale/save-times", "ATFX: save a column of times", 250'000,
     [](const Measure& measure, int count) { Save(measure, Times(count), "saved.atfx"); }},
};

} // namespace
} // namespace bench
