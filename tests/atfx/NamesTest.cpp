/*
 * Compares escaped names and data type names with expected texts written out in full. Lists of
 * names are joined into one string, so a single comparison covers both spelling and order, and
 * many names are also converted back to prove that the two directions agree. The last test uses
 * the log of the read fixture without reading a document, because only the messages about outdated
 * names matter there.
 */
#include "ReadFixture.h"
#include "atfx/DataTypeNames.h"
#include "atfx/NameEscape.h"

namespace ATFX {
namespace {

TEST(NameEscape, SpellsWhatATagCannotHold)
{
    const struct {
        WideView name, escaped;
        bool forcesEscaping;
    } cases[] = {
        {u"Motor Data", u"Motor_20Data", true},
        {u"a/b\t°×", u"a_2Fb_09_B0_D7", true},
        {u"1st", u"_31st", true},
        {u"-a", u"_2Da", true},
        {u"a:b-c.1·Öλ", u"a:b-c.1·Öλ", false},
        {u"version_date", u"version_5Fdate", false},
        {u"A_G1_4", u"A_G1_4", false},
        {u"__20_A ", u"__5F20_A_20", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(Utf8(each.name));
        EXPECT_EQ(needsEscaping(each.name), each.forcesEscaping);
        // With true, an underscore is spelled out when two hexadecimal digits follow it, as it
        // would otherwise read as an escape: the "_da" in "version_date" gives "_5Fda", while
        // "_G1" stays.
        EXPECT_EQ(Utf8(escapeName(each.name, true)), Utf8(each.escaped));
        EXPECT_EQ(Utf8(unescapeName(each.escaped, true)), Utf8(each.name));
        EXPECT_EQ(Utf8(unescapeName(each.escaped, false)), Utf8(each.escaped));
    }
}

TEST(NameEscape, JudgesANameWithoutItsControlCharacters)
{
    EXPECT_FALSE(needsEscaping(u"a\nb"));
    EXPECT_EQ(Utf8(escapeName(u"a_1\n0", false)), "a_10");
    // The line feeds go first, and the rest is judged as it then stands: "1_10" starts with a
    // digit, giving "_31", and its underscore now precedes "10", giving "_5F".
    EXPECT_EQ(Utf8(escapeName(u"\n1_1\n0", true)), "_31_5F10");
}

TEST(DataTypeNames, FollowTheNumbersOfAsamOds)
{
    std::string names;
    // The last round, 32, lies past the known types: its name is empty, which leaves two blanks at
    // the end of the list and reads back as type 0.
    for (uint32_t number = 0; number <= 32; ++number) {
        const DataType type{number};
        names += Utf8(dataTypeName(type)) + (isSequenceDataType(type) ? "* " : " ");
        EXPECT_EQ(dataTypeFromName(dataTypeName(type)), DataType{number % 32});
    }
    EXPECT_EQ(names, "DT_UNKNOWN DT_STRING DT_SHORT DT_FLOAT DT_BOOLEAN DT_BYTE DT_LONG DT_DOUBLE DT_LONGLONG DT_ID "
                     "DT_DATE DT_BYTESTR* DT_BLOB DT_COMPLEX DT_DCOMPLEX DS_STRING* DS_SHORT* DS_FLOAT* DS_BOOLEAN* "
                     "DS_BYTE* DS_LONG* DS_DOUBLE* DS_LONGLONG* DS_COMPLEX* DS_DCOMPLEX* DS_ID* DS_DATE* DS_BYTESTR* "
                     "DT_EXTERNALREFERENCE DS_EXTERNALREFERENCE* DT_ENUM DS_ENUM*  ");
    EXPECT_EQ(dataTypeFromName(u"ds_enum"), DataType::EnumSequence);
    EXPECT_EQ(dataTypeFromName(u"DS_BLOB"), DataType::Unknown);
    // This works on the spelling, so it also answers for DS_BLOB, which is no type name itself.
    EXPECT_EQ(Utf8(dataTypeScalarName(u"ds_blob")), "DT_BLOB");
    EXPECT_EQ(Utf8(dataTypeScalarName(u"DS_EXTERNALREFERENCE")), "DT_STRING");
}

TEST(DataTypeNames, EachCodeStandsForItsPlainType)
{
    std::string names;
    // Code 7 has a values element but no typespec name, and code 9 has neither, hence the bare
    // slashes.
    for (uint32_t code = 1; code <= 9; ++code) {
        const DataType type = dataTypeFromValueCode(DataTypeCode{code}, false);
        names += Utf8(valuesElementName(type)) + "/" + Utf8(typespecName(type)) + " ";
    }
    EXPECT_EQ(names, "A_INT8/dt_byte A_INT16/dt_short A_INT32/dt_long A_INT64/dt_longlong A_FLOAT32/ieeefloat4 "
                     "A_FLOAT64/ieeefloat8 A_TIMESTRING/ A_UTF8STRING/dt_string / ");
    EXPECT_EQ(Utf8(instAttrName(DataTypeCode::Byte)), "inst_attr_uint8");
    EXPECT_FALSE(valueCodeToBinType(DataTypeCode::Reference));
    EXPECT_EQ(binTypeToValueCode(*valueCodeToBinType(DataTypeCode::SByte)), DataTypeCode::SByte);
    EXPECT_EQ(ThrownCode([] { binTypeToValueCode(*valueCodeToBinType(DataTypeCode::Blob)); }),
              cErrCodeKx::WrongDataType);
}

using OutdatedNames = ReadTest;

TEST_F(OutdatedNames, AreReadAndLogged)
{
    EXPECT_EQ(valuesTypeFromName(u"", log), DataType::Unknown);
    EXPECT_EQ(valuesTypeFromName(u"a_float64", log), DataType::Double);
    EXPECT_FALSE(typespecFromName(u"IEEEFLOAT8_BEO", log).littleEndian);
    // Must stand before the wrong names below, since the log text keeps growing and is compared
    // from its start.
    EXPECT_EQ(Log(), "");

    // A wrong name is logged as an error and still gives a usable type where one can be told.
    EXPECT_EQ(valuesTypeFromName(u"A_UINT16", log), DataType::Long);
    EXPECT_EQ(typespecFromName(u"DT_LONG", log).code, DataTypeCode::Long);
    EXPECT_EQ(typespecFromName(u"dt_bits", log).code, DataTypeCode::Unknown);
    EXPECT_EQ(valuesTypeFromName(u"DS_LONG", log), DataType::LongSequence);
    EXPECT_THAT(Log(),
                testing::StartsWith(
                    "ERROR: The values type 'A_UINT16' given in the file is invalid!\n"
                    "ERROR: 'DT_LONG' is no valid typespec_enum but a datatype_enum which shouldn't be used here!\n"
                    "ERROR: 'dt_bits' is no valid typespec_enum!\n"
                    "ERROR: The values type 'DS_LONG' was used in an early phase"));
}

} // namespace
} // namespace ATFX
