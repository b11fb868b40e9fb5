/*
 * Measures ATFX whose values lie in a separate binary file, against plain reads and writes of as
 * many bytes. One raw file serves all the documents; Columns only describes where in it each
 * column lies. The last row compares two such layouts of the same bytes.
 */
#include "Files.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "qkt/Format.h"

#include <memory>

namespace bench {
namespace {

constexpr int kColumns = 200;
constexpr int kValues = 250'000;
// 200 x 250,000 x 8 bytes = 400,000,000. The titles below say 400 MB in plain text and have to
// follow any change.
constexpr size_t kBytes = size_t{kColumns} * kValues * sizeof(double);

std::u16string RawValues()
{
    // With all bytes equal, each double has the same finite value in either byte order and in
    // either layout.
    return InputFile("raw.bin", [](const std::u16string& path) { WriteFile(path, std::string(kBytes, '\x3F')); });
}

/// A document that declares the columns in the raw file, side by side or one behind the other.
std::u16string Columns(int columns, int values, bool interleaved)
{
    // The document refers to raw.bin by its bare name, so the file has to exist beside it.
    RawValues();
    // `values` is not part of the name, so a column count must go with one value count: 200 with
    // 250,000 and 8 with 2,000,000. The latter uses the first 128 MB of the raw file.
    return InputFile(ov::Format("components-%d-%d.atfx", columns, interleaved), [&](const std::u16string& path) {
        constexpr int kSize = sizeof(double);
        std::string text;
        // For column 2 of 8 with 2,000,000 values: back to back it starts at byte 32,000,000 in
        // blocks of 8; interleaved it starts at 0 in blocks of 64, with its value at offset 16.
        for (int column = 0; column < columns; ++column)
            ov::AppendFormat(text,
                             "<Column><Id>%d</Id><Representation>explicit</Representation><Values><component>"
                             "<identifier>raw</identifier><datatype>ieeefloat8</datatype><length>%d</length>"
                             "<inioffset>%d</inioffset><blocksize>%d</blocksize><valperblock>1</valperblock>"
                             "<valoffsets>%d</valoffsets></component></Values></Column>\n",
                             column + 1, values, interleaved ? 0 : column * values * kSize,
                             interleaved ? columns * kSize : kSize, interleaved ? column * kSize : 0);
        WriteFile(
            path,
            AtfxDocument(
                text,
                "<files><component><identifier>raw</identifier><filename>raw.bin</filename></component></files>"));
    });
}

void LoadColumns(const Measure& measure)
{
    Load(measure, Columns(kColumns, kValues, false));
}

void SaveColumns(const Measure& measure)
{
    Save(measure, Columns(kColumns, kValues, false), "components.atfx", u"components=yes");
    ov::platform::RemoveFile(WorkFile("components.atfx.bin"));
}

void ReadIntoFreshMemory(const Measure& measure)
{
    const ov::platform::File file(RawValues());
    // Left uninitialized on purpose of the baseline: make_unique would zero the memory and touch
    // its pages before the measurement, and the read would then show hardly any growth.
    const std::unique_ptr<char[]> memory(new char[kBytes]);
    measure([&] { file.Read(memory.get(), kBytes); });
}

void WriteAndSync(const Measure& measure)
{
    const std::string bytes(kBytes, '\x3F');
    measure([&] { WriteFile(WorkFile("plain.bin"), bytes); });
    ov::platform::RemoveFile(WorkFile("plain.bin"));
}

Case LoadEight(bool interleaved)
{
    return [=](const Measure& measure) { Load(measure, Columns(8, 2'000'000, interleaved)); };
}

const Comparison comparisons[] = {
    {"components/load", "Components: load 400 MB, against reading the file into fresh memory", 2, LoadColumns,
     ReadIntoFreshMemory},
    {"components/memory", "Components: the same, peak memory", 1.25, LoadColumns, ReadIntoFreshMemory,
     Quantity::PeakMemory},
    {"components/save", "Components: save 400 MB, against a plain write and sync", 3, SaveColumns, WriteAndSync},
    {"components/interleaved", "Components: load 8 interleaved columns, against back to back", 6, LoadEight(true),
     LoadEight(false)},
};

} // namespace
} // namespace bench
