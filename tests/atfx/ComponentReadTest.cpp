/*
 * Reads columns whose values lie in a separate binary file and checks the numbers, log lines and
 * error codes that result. The string helpers build XML fragments, which ReadData joins with a
 * model and a files section and then reads; Numbers fetches the resulting sequence. The fixture
 * first writes a 256-byte file in which a byte's value equals its position, so an expected number
 * spells out the offsets it came from.
 */
#include "ReadFixture.h"

#include <fstream>
#include <numeric>

#include <sys/stat.h>

namespace ATFX {
namespace {

const std::string kModel =
    kColumnElement +
    Element("Part", "AoExternalComponent",
            Relation("Of", "Column", Tag("base_relation", "local_column")) + Derived("No", "ordinal_number") +
                Derived("Type", "value_type") + Derived("File", "filename_url") +
                Derived("Length", "component_length") + Derived("Start", "start_offset")) +
    Heir("DeepPart", "Part");

std::string File(const std::string& identifier, const std::string& name)
{
    return Tag("component", Tag("identifier", identifier) + Tag("filename", name));
}

std::string Component(const std::string& type, const std::string& length, const std::string& layout = "",
                      const std::string& identifier = "bin")
{
    return Column(Tag("Values", Tag("component", Tag("identifier", identifier) + Tag("datatype", type) +
                                                     Tag("length", length) + layout)));
}

// `size` is the distance in bytes between block starts, `values` the count taken from a block.
// `offsets` holds either one start, from which the values follow on directly, or one position per
// value: with 10 and 2, "3" picks bytes 3, 4, 13, 14, while "7 2" picks 7, 2, 17, 12.
std::string Blocks(const std::string& size, const std::string& values, const std::string& offsets)
{
    return Tag("blocksize", size) + Tag("valperblock", values) + Tag("valoffsets", offsets);
}

/// Bytes of the column, from `start` on.
std::string Part(const std::string& entity, int ordinal, int length, const std::string& start)
{
    return Tag(entity, Tag("Of", "1") + Tag("No", std::to_string(ordinal)) + Tag("Type", "dt_byte") +
                           Tag("File", "raw/count.bin") + Tag("Length", std::to_string(length)) + Tag("Start", start));
}

class ComponentRead : public ReadTest {
protected:
    /// Each byte of the file is its own position.
    ComponentRead()
    {
        std::string bytes(256, '\0');
        std::iota(bytes.begin(), bytes.end(), uint8_t{0});
        Write("raw/count.bin", bytes);
    }

    void ReadData(const std::string& instances, const std::string& fileName = "raw\\..\\raw\\count.bin")
    {
        // The same identifier is declared twice in different case. A component that asks for `bin`
        // must get the second file, since `replaced` is not created in the folder.
        Read(Document(kModel, instances, Tag("files", File("bin", "replaced") + File("BIN", fileName))));
    }
    std::vector<double> Numbers() const { return Values<double>(Sequence(), u"values"); }
};

TEST_F(ComponentRead, TypesByteOrdersAndLayouts)
{
    // Without _beo the lowest byte comes first: bytes 0 and 1 give the short 0x0100, while
    // dt_ushort_beo at 254 reads FE FF as 0xFEFF. The inioffset shifts all blocks: 100 with block
    // offset 3 gives 103, 104 and then 113 from the second block.
    const std::pair<std::string, std::vector<double>> cases[] = {
        {Component("dt_byte", "3"), {0, 1, 2}},
        {Component("dt_sbyte", "2", Tag("inioffset", "127")), {127, -128}},
        {Component("dt_short", "2"), {0x0100, 0x0302}},
        {Component("dt_ushort_beo", "1", Tag("inioffset", "254")), {0xFEFF}},
        {Component("dt_long_beo", "1"), {0x00010203}},
        {Component("dt_ulong", "1", Tag("inioffset", "252")), {0xFFFEFDFC}},
        {Component("dt_longlong_beo", "1"), {0x0001020304050607}},
        {Component("ieeefloat4", "1", Tag("inioffset", "61")), {std::bit_cast<float>(0x403F3E3D)}},
        {Component("ieeefloat8_beo", "1", Tag("inioffset", "64")), {std::bit_cast<double>(0x4041424344454647)}},
        {Component("dt_byte", "3", Tag("inioffset", "100") + Blocks("10", "2", "3")), {103, 104, 113}},
        {Component("dt_byte", "3", Blocks("10", "2", "7 2")), {7, 2, 17}},
        {Component("dt_byte", "0"), {}},
    };
    for (const auto& [column, numbers] : cases) {
        SCOPED_TRACE(column);
        ReadData(column);
        EXPECT_EQ(Numbers(), numbers);
        EXPECT_EQ(Log(), "");
    }
}

TEST_F(ComponentRead, ALongInterleavedColumnFarIntoItsFile)
{
    // This start does not fit in 32 bits, so an offset narrowed on the way would land elsewhere.
    constexpr int64_t kStart = 5'000'000'000;
    std::vector<int32_t> rows(2 * 150'001);
    std::iota(rows.begin(), rows.end(), 0);
    // The temporary stream is closed at the end of this statement, so the data is in the file
    // before the read starts.
    std::ofstream(folder.Path("far.bin"))
        .seekp(kStart)
        .write(reinterpret_cast<const char*>(rows.data()), std::ssize(rows) * 4);

    // An 8-byte block holds two 32-bit values and offset 4 takes the second, so the column gets
    // the odd ones: 1, 3 and so on up to 300001.
    ReadData(Component("dt_long", "150001", Tag("inioffset", std::to_string(kStart)) + Blocks("8", "1", "4")),
             folder.Path("far.bin"));
    std::erase_if(rows, [](int32_t value) { return value % 2 == 0; });
    EXPECT_EQ(Values<int32_t>(Sequence(), u"values"), rows);
}

TEST_F(ComponentRead, WhatCanBeMendedOrLeftOutIsLogged)
{
    // The short column starts at 251, which leaves 5 bytes and so 2 whole values. It has to stay
    // the last case, because the size check after the loop looks at what it read.
    const std::pair<std::string, std::string> cases[] = {
        {Component("dt_byte", "1", "", ""), "ERROR: Component without identifier found in file!\n"},
        {Component("dt_byte", ""), "ERROR: External component without length!\n"},
        {Component("odd", "1"), "typespec_enum!\nERROR: Binary Component: There is no datatype given\n"},
        {Component("dt_byte", "2", Blocks("8", "1", "0 4")), "contains 2 entries witch differs from valperblock (1)"},
        {Component("dt_short", "999999999999", Tag("inioffset", "251")),
         "Warning: Should read 999999999999 but could only read 2 from component!\n"},
    };
    for (const auto& [column, line] : cases) {
        ReadData(column);
        EXPECT_THAT(Log(), HasSubstr(line));
    }
    EXPECT_EQ(Numbers().size(), 2u);
}

TEST_F(ComponentRead, WhatWouldGiveWrongValuesEndsTheRead)
{
    // A block size of 2^62 puts the ninth value at 8 * 2^62 = 2^65, which would wrap to 0 in 64
    // bits and look like a valid position.
    const std::pair<std::string, cErrCodeKx> cases[] = {
        {Component("dt_byte", "1", "", "undeclared"), cErrCodeKx::Failed},
        {Component("dt_string", "1"), cErrCodeKx::WrongDataType},
        {Component("dt_byte", "-1"), cErrCodeKx::OutOfRange},
        {Component("dt_byte", "1", Tag("inioffset", "-1")), cErrCodeKx::OutOfRange},
        {Component("dt_byte", "9", Blocks("4611686018427387904", "1", "0")), cErrCodeKx::OutOfRange},
        {Component("dt_byte", "1", Blocks("4", "0", "0")), cErrCodeKx::OutOfRange},
        {Component("dt_byte", "1", "<valoffsets/>"), cErrCodeKx::OutOfRange},
        {Column("") + Part("Part", 1, 1, "5000000000"), cErrCodeKx::OutOfRange},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ThrownCode([&] { ReadData(each.first); }), each.second) << each.first;

    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // read that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    for (const char* name : {"missing.bin", "raw", "pipe"})
        EXPECT_NE(ThrownCode([&] { ReadData(Component("dt_byte", "1"), name); }), cErrCodeKx::Ok) << name;
}

TEST_F(ComponentRead, ExternalComponentsJoinInTheOrderOfTheirOrdinals)
{
    // The parts stand on both sides of the column with falling ordinals, so document order would
    // give a different result. Ordinal 2 asks for 5 bytes at 254 and gets the 2 that are left.
    const std::string data =
        Part("Part", 3, 1, "30") + Part("DeepPart", 2, 5, "254") + Column("") + Part("Part", 1, 2, "10");
    ReadData(data);
    EXPECT_THAT(Numbers(), ElementsAre(10, 11, 254, 255, 30));
    EXPECT_EQ(Log(), "Warning: Should read 5 but could only read 2 from component!\n");

    options.readExternalComponents = false;
    ReadData(data);
    EXPECT_EQ(Instance(u"Column").GetValueCount(u"values"), 0);
}

TEST_F(ComponentRead, AColumnWithValuesOfItsOwnTakesNoExternalComponent)
{
    for (const std::string& column : {Component("dt_byte", "2"), Column(Tag("Values", Tag("A_INT8", "0 1")))}) {
        ReadData(column + Part("Part", 1, 2, "10"));
        EXPECT_THAT(Numbers(), ElementsAre(0, 1));
        EXPECT_EQ(Log(), "Warning: Want to attach component to local column which already has a value sequence!\n");
    }
}

} // namespace
} // namespace ATFX
