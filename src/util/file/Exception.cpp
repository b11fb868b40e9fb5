#include "util/file/Exception.h"

#include "plugin/hosttypes/Status.h"

namespace ov::util::file {
namespace {

using Kestrix::cErrCodeKx;

cErrCodeKx hostCodeOf(ErrorCode code)
{
    switch (code) {
    case ErrorCode::None:
        return cErrCodeKx::Ok;
    case ErrorCode::OutOfMemory:
        return cErrCodeKx::OutOfMemory;
    case ErrorCode::TypeMismatch:
    case ErrorCode::UnsupportedType:
        return cErrCodeKx::WrongDataType;
    case ErrorCode::OpenFailed:
    case ErrorCode::SystemCallFailed:
        return cErrCodeKx::FileOperationFailed;
    case ErrorCode::ResizeFailed:
    case ErrorCode::OutOfRange:
    case ErrorCode::BadIndex:
    case ErrorCode::BadPosition:
        return cErrCodeKx::OutOfRange;
    case ErrorCode::UnknownFileKind:
        return cErrCodeKx::CannotOpenFile;
    case ErrorCode::WriteProtected:
    case ErrorCode::AccessDenied:
        return cErrCodeKx::ReadOnly;
    case ErrorCode::ReadFailed:
        return cErrCodeKx::ReadFailed;
    case ErrorCode::WriteFailed:
        return cErrCodeKx::WriteFailed;
    case ErrorCode::NotProvided:
        return cErrCodeKx::NotSupported;
    default:
        return cErrCodeKx::Failed;
    }
}

} // namespace

void throwFileError(const Exception& error)
{
    throw Kestrix::ToIntMsgKx(hostCodeOf(error.code()), error.message());
}

} // namespace ov::util::file
