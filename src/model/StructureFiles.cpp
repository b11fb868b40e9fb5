/*
 * Hands the reading and writing of schema and data files to the format object given to the store's
 * constructor, and answers `NotSupported` without one. A log path does not travel with the call:
 * it is put into the store's options before the reader starts, and the reader gets just a flag.
 * The combined operations take the schema first and go on to the data only if that did not fail.
 */
#include "model/StepFormat.h"
#include "model/Structure.h"

namespace Kestrix {
namespace {

constexpr WideView kSchemaExtension = u".exp";
constexpr WideView kDataExtension = u".stp";

void ChooseReaderLog(ToStructureKx& store, bool log, WideView logPath)
{
    // A path without `log` is ignored, and `log` without a path keeps the one already set. The
    // choice outlasts this read.
    if (log && !logPath.empty())
        store.SetOption(StoreOption::ReaderLogPath, logPath);
}

} // namespace

cErrCodeKx ToStructureKx::ReadExpressFile(WideView path, bool log)
{
    return stepFormat_ ? stepFormat_->ReadExpressFile(*this, path, log) : cErrCodeKx::NotSupported;
}

cErrCodeKx ToStructureKx::ReadExpressFile(WideView path, ov::util::parse::ParseLog* log)
{
    return stepFormat_ ? stepFormat_->ReadExpressFile(*this, path, log) : cErrCodeKx::NotSupported;
}

cErrCodeKx ToStructureKx::ReadExpressFileWithLog(WideView path, bool log, WideView logPath)
{
    ChooseReaderLog(*this, log, logPath);
    return ReadExpressFile(path, log);
}

cErrCodeKx ToStructureKx::ReadStepStream(std::FILE* stream, bool log, WideView logPath)
{
    ChooseReaderLog(*this, log, logPath);
    return stepFormat_ ? stepFormat_->ReadStepFile(*this, stream, log) : cErrCodeKx::NotSupported;
}

cErrCodeKx ToStructureKx::ReadExpressAndStep(WideView basePath, bool log, WideView logPath)
{
    const cErrCodeKx code = ReadExpressFileWithLog(StringBase::Concat(basePath, kSchemaExtension), log, logPath);
    // The log path chosen by the first read still holds for the second. For the base path "part"
    // the files are "part.exp" and "part.stp".
    return Failed(code) ? code : ReadExpressFile(StringBase::Concat(basePath, kDataExtension), log);
}

cErrCodeKx ToStructureKx::WriteExpressFile(WideView path, uint32_t flags)
{
    return stepFormat_ ? stepFormat_->WriteExpressSchema(*this, path, flags) : cErrCodeKx::NotSupported;
}

cErrCodeKx ToStructureKx::WriteStepFile(WideView path, uint32_t flags)
{
    return stepFormat_ ? stepFormat_->WriteStepFile(*this, path, flags) : cErrCodeKx::NotSupported;
}

cErrCodeKx ToStructureKx::WriteExpressAndStep(WideView basePath, uint32_t flags)
{
    const cErrCodeKx code = WriteExpressFile(StringBase::Concat(basePath, kSchemaExtension), flags);
    return Failed(code) ? code : WriteStepFile(StringBase::Concat(basePath, kDataExtension), flags);
}

} // namespace Kestrix
