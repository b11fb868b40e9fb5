#include "qkt/Exception.h"

#include "platform/SystemError.h"

#include <algorithm>
#include <cerrno>

namespace ov::qkt {

const char* exception::Exception::what() const noexcept
{
    return "unspecified exception";
}

uint32_t exception::Exception::GetStatusCode() const noexcept
{
    return 0xFFFFFFFF;
}

namespace osdep {
namespace {

enum class Status : uint32_t {
    Success = 0,
    InvalidArgument = 1,
    OutOfMemory = 2,
    EndOfFile = 4,
    NotFound = 7,
    Denied = 8,
    DiskFull = 9,
    TooManyFiles = 11,
    BadFormat = 23,
    NoDevice = 37,
    Generic = 42,
    AccessDenied = 0x80070005,
    DataError = 0xFFFFFE04,
    AlreadyExists = 0xFFFFFF9E,
};

struct Win32Error {
    uint32_t number;
    Status status;
    const char* text;
};

constexpr const char* kUnknownError = "Unknown error";

constexpr Win32Error kWin32Errors[] = {
    {0, Status::Success, "The operation succeeded"},
    {2, Status::NotFound, "The file was not found"},
    {3, Status::NotFound, "The path was not found"},
    {4, Status::TooManyFiles, "Too many files are open"},
    {5, Status::AccessDenied, "Access is denied"},
    {6, Status::InvalidArgument, "The handle is invalid"},
    {8, Status::OutOfMemory, "There is not enough memory"},
    {11, Status::BadFormat, "The program has a wrong format"},
    {14, Status::OutOfMemory, "There is not enough storage"},
    {15, Status::NotFound, "The drive was not found"},
    {16, Status::Denied, "The folder cannot be removed"},
    {19, Status::Denied, "The medium is write-protected"},
    {20, Status::NoDevice, "The device was not found"},
    {23, Status::DataError, "The data could not be transferred intact"},
    {31, Status::Generic, "The operation failed"},
    {32, Status::Denied, "The file is in use"},
    {33, Status::Denied, "A part of the file is locked"},
    {38, Status::EndOfFile, "The end of the file was reached"},
    {39, Status::DiskFull, "The disk is full"},
    {80, Status::AlreadyExists, "The file exists"},
    {87, Status::InvalidArgument, "A parameter is invalid"},
    {122, Status::Generic, "The buffer is too small"},
    {145, Status::Generic, "The folder is not empty"},
};

constexpr uint32_t kGeneralFailure = 31;

struct Counterpart {
    int posix;
    uint32_t win32;
};

constexpr Counterpart kCounterparts[] = {
    {0, 0},      {ENOENT, 2},  {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4},  {EACCES, 5},  {EPERM, 5},
    {EISDIR, 5}, {EBADF, 6},   {ENOMEM, 8},  {ENOEXEC, 11}, {EROFS, 19},  {ENODEV, 20}, {EIO, 23},
    {EBUSY, 32}, {EAGAIN, 32}, {ENOSPC, 39}, {EDQUOT, 39},  {EEXIST, 80}, {EINVAL, 87}, {ENOTEMPTY, 145},
};

Win32Error Describe(uint32_t number) noexcept
{
    const auto* const known = std::ranges::find(kWin32Errors, number, &Win32Error::number);
    return known != std::end(kWin32Errors) ? *known : Win32Error{number, Status::Generic, kUnknownError};
}

NarrowStringBase ErrnoText(int error)
{
    return platform::SystemError(error).what();
}

} // namespace

OSException::OSException() : message_(kUnknownError) {}

uint32_t OSException::GetStatusCode() const noexcept
{
    return static_cast<uint32_t>(Status::Generic);
}

WinError::WinError() : WinError(FromErrno(errno)) {}

WinError::WinError(uint32_t win32Error) : OSException(Describe(win32Error).text, static_cast<int32_t>(win32Error)) {}

WinError WinError::FromErrno(int error)
{
    const auto* const known = std::ranges::find(kCounterparts, error, &Counterpart::posix);
    return known != std::end(kCounterparts) ? WinError(known->win32) : WinError(ErrnoText(error), kGeneralFailure);
}

uint32_t WinError::GetStatusCode() const noexcept
{
    return static_cast<uint32_t>(Describe(static_cast<uint32_t>(GetOSErrorCode())).status);
}

PosixError::PosixError() : PosixError(errno) {}

PosixError::PosixError(int error) : OSException(ErrnoText(error), error) {}

uint32_t PosixError::GetStatusCode() const noexcept
{
    const int error = GetOSErrorCode();
    return static_cast<uint32_t>(error == 0 ? Status::Success : error == ENOENT ? Status::NotFound : Status::Generic);
}

} // namespace osdep
} // namespace ov::qkt
