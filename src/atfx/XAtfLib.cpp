#include "atfx/XAtfLib.h"

#include "model/Structure.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"
#include "qkt/osdep/Folders.h"

namespace ATFX {
namespace {

std::unique_ptr<ToStructureKx> createKernel()
{
    using enum Kestrix::StoreOption;

    std::unique_ptr<ToStructureKx> kernel = Kestrix::CreateStructure();
    if (!kernel)
        throw ToIntMsgKx("xatflib", __LINE__, cErrCodeKx::OutOfMemory)
            << "Unable to create kernel! No memory available!";
    for (const auto integers : {ByteFormat, ShortFormat, LongFormat, LongLongFormat})
        kernel->SetOption(integers, u"D");
    for (const auto reals : {FloatFormat, DoubleFormat})
        kernel->SetOption(reals, u"%g");
    kernel->SetOption(StringFormat, u"");
    kernel->SetCaseSensitive(false);
    kernel->UndefinedFloat() = std::numeric_limits<float>::quiet_NaN();
    kernel->UndefinedDouble() = std::numeric_limits<double>::quiet_NaN();
    return kernel;
}

} // namespace

XAtfLib::XAtfLib(const StringBase& fileName, const ImportOptions& options, ILog& log)
    : fileName_(fileName), log_(log), kernel_(createKernel()), reader_(*kernel_, fileName, options, log)
{}

XAtfLib::~XAtfLib() = default;

bool XAtfLib::readModel(const StringBase& schemaPath, bool validate)
{
    const bool found = reader_.readModel(schemaPath, validate);
    modelRead_ = true;
    return found;
}

bool XAtfLib::readInstanceData(const StringBase& instanceSchemaPath, bool validate)
{
    if (!modelRead_ || instanceDataRead_)
        return false;
    try {
        const bool found = reader_.readInstanceData(instanceSchemaPath, validate);
        instanceDataRead_ = true;
        return found;
    } catch (...) {
        log_.Error() << "Unhandled exceptions occurred during validation!\n";
        return false;
    }
}

StringBase tempFolder()
{
    return ov::GetTempFolderPath();
}

} // namespace ATFX
