/*
 * Loads a truncated XML file through a driver with no explicit library initialisation beforehand,
 * and expects the status to report Failed.
 */
#include "plugin/Driver.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace PLUGIN {
namespace {

TEST(Driver, ReadsXmlThoughNobodyInitialisedTheLibrary)
{
    const test::TempFolder folder;
    ToStructureKx model;
    ToDriver driver;
    ToIntMsgKx status;
    driver.SetParameter(WideView(folder.Write("cut.atfx", "<atfx_file>")), status);
    driver.LoadModel(&model, LoadMode::Read, status);
    EXPECT_EQ(status, cErrCodeKx::Failed);
}

} // namespace
} // namespace PLUGIN
