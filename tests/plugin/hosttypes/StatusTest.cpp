/*
 * Checks how a status builds its message, from the source location in front to the texts and
 * numbers appended later, and how its code and its text change independently.
 */
#include "plugin/hosttypes/Status.h"

#include "support/Printers.h"

namespace Kestrix {
namespace {

using test::Utf8;

TEST(Status, LocatedTextNamesTheBareSourceFile)
{
    // Both kinds of slash end a folder, and just the last extension is cut, so a.b.c leaves a.b.
    const std::pair<const char*, std::string> cases[] = {
        {"C:/src/a.b/IFileImp.cpp", "IFileImp"}, {"dir.d\\file", "file"}, {"a.b.c", "a.b"}, {"dir/", ""}, {nullptr, ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(Utf8(ToIntMsgKx(path, 7, cErrCodeKx::FileOperationFailed).GetMessage()), name + "(7): ERROR(80): ");
    EXPECT_THAT(Utf8(ToIntMsgKx::Here(cErrCodeKx::Failed).GetMessage()), testing::StartsWith("StatusTest("));
}

TEST(Status, AppendsTextsAndNumbers)
{
    ToIntMsgKx status;
    // The narrow byte 0x80 comes out as the euro sign, as in Windows-1252. A null text adds
    // nothing, and 8-bit integers print as numbers, not characters.
    status << "\x80" << static_cast<const char*>(nullptr) << u" " << int8_t{-1} << u" " << uint8_t{255} << u" "
           << UINT64_MAX << u" " << 0.5F << u" " << 1234567.0;
    EXPECT_EQ(Utf8(status.GetMessage()), "€ -1 255 18446744073709551615 0.5 1.23457e+06");
}

TEST(Status, AssigningACodeKeepsTheText)
{
    ToIntMsgKx status(cErrCodeKx::Failed, u"why");
    status = cErrCodeKx::ReadOnly;
    EXPECT_EQ(cErrCodeKx::ReadOnly, status);
    EXPECT_EQ(Utf8(status.GetMessage()), "why");
    status.Clear();
    EXPECT_EQ(status, cErrCodeKx::Ok);
    EXPECT_TRUE(status.GetMessage().empty());
}

} // namespace
} // namespace Kestrix
