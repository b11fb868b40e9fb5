#pragma once

#include "qkt/StringBase.h"

#include <exception>

/// The failures of the foundation library. Throw them with `Throw`, which records where.
namespace ov::qkt::exception {

class Exception : public std::exception {
public:
    const char* what() const noexcept override;
    virtual uint32_t GetStatusCode() const noexcept;

    /// Where the exception was thrown; null and 0 until it is.
    const char* file() const noexcept { return file_; }
    uint32_t line() const noexcept { return line_; }
    void SetLocation(const char* file, uint32_t line) noexcept
    {
        file_ = file;
        line_ = line;
    }

private:
    uint32_t line_ = 0;
    const char* file_ = nullptr;
};

/// All that tells one plain exception class from another.
struct Kind {
    uint32_t status;
    const char* text;
};

inline constexpr Kind kOutOfRange{0x8ABC7007, "Out of range"};
inline constexpr Kind kBoundExceeded{0x8ABC7007, "A request was made that would exceed the bounds"};
inline constexpr Kind kBufferOverflow{0x8ABC7017, "Buffer overflowed"};
inline constexpr Kind kDeserializationError{0x8ABC7014, "Failed to deserialize"};
inline constexpr Kind kInvalidArgument{0x8ABC700F, "Invalid argument(s)"};
inline constexpr Kind kInvalidSequence{0x8ABC7030, "Invalid UTF8 encoding sequence"};
inline constexpr Kind kInvalidLocale{0x8ABC7024, "Invalid locale"};
inline constexpr Kind kNonexistent{0x8ABC700A, "The object does not exist"};
inline constexpr Kind kNotImplemented{0x80004001, "Not implemented"};
inline constexpr Kind kFileAlreadyExists{0x8ABC701B, "File already exists"};
inline constexpr Kind kFileWriteFailed{0x8ABC7011, "Write file operation failed"};
inline constexpr Kind kFileReadFailed{0x8ABC7012, "Read file operation failed"};
inline constexpr Kind kAccessDenied{0x8ABC7019, "Access denied"};
inline constexpr Kind kObjectAlreadyExists{0x8ABC7009, "Object already exists"};

template <const Kind& K>
class Plain : public Exception {
public:
    const char* what() const noexcept override { return K.text; }
    uint32_t GetStatusCode() const noexcept override { return K.status; }
};

/// Its message is the text of the plain class, a colon and a detail.
template <const Kind& K>
class Detailed : public Plain<K> {
public:
    explicit Detailed(std::string_view detail) : message_(NarrowStringBase(K.text) + ": " + detail) {}
    explicit Detailed(WideView detail) : Detailed(NarrowStringBase(detail).view()) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    NarrowStringBase message_;
};

using OutOfRange = Plain<kOutOfRange>;
using OutOfRange2 = Detailed<kOutOfRange>;
using BoundExceeded = Plain<kBoundExceeded>;
using BoundExceeded2 = Detailed<kBoundExceeded>;
using BufferOverflow = Plain<kBufferOverflow>;
using DeserializationError = Plain<kDeserializationError>;
using InvalidArgument = Plain<kInvalidArgument>;
using InvalidArgument2 = Detailed<kInvalidArgument>;
using InvalidSequence = Plain<kInvalidSequence>;
using InvalidLocale = Plain<kInvalidLocale>;
using NonexistentException = Plain<kNonexistent>;
using NotImplemented = Plain<kNotImplemented>;
using FileAlreadyExists = Plain<kFileAlreadyExists>;
using FileWriteFailed = Plain<kFileWriteFailed>;
using FileReadFailed = Plain<kFileReadFailed>;
/// The detail is the path.
using AccessDenied = Detailed<kAccessDenied>;
using ObjectAlreadyExists = Plain<kObjectAlreadyExists>;

} // namespace ov::qkt::exception

namespace ov::qkt::osdep {

/// A failure that the operating system reported with a number of its own.
class OSException : public exception::Exception {
public:
    OSException();
    OSException(NarrowStringBase message, int32_t error) noexcept : message_(std::move(message)), error_(error) {}

    const char* what() const noexcept override { return message_.c_str(); }
    uint32_t GetStatusCode() const noexcept override;
    virtual int32_t GetOSErrorCode() const noexcept { return error_; }

private:
    NarrowStringBase message_;
    int32_t error_ = 0;
};

/// Carries a Win32 error number, the numbering that hosts know from Windows.
class WinError : public OSException {
public:
    /// The Win32 counterpart of the thread's `errno`.
    WinError();
    explicit WinError(uint32_t win32Error);
    WinError(NarrowStringBase message, int32_t win32Error) noexcept : OSException(std::move(message), win32Error) {}
    static WinError FromErrno(int error);

    uint32_t GetStatusCode() const noexcept override;
};

/// Carries an `errno` value.
class PosixError : public OSException {
public:
    /// Takes the thread's `errno`.
    PosixError();
    explicit PosixError(int error);
    PosixError(NarrowStringBase message, int32_t error) noexcept : OSException(std::move(message), error) {}

    uint32_t GetStatusCode() const noexcept override;
};

} // namespace ov::qkt::osdep

namespace ov::qkt {

/// `file` must be static text.
template <class E>
E MakeWithLocation(E prototype, const char* file, uint32_t line)
{
    prototype.SetLocation(file, line);
    return prototype;
}

/// Throws `error` marked with the caller's place: `Throw(exception::OutOfRange())`.
template <class E>
[[noreturn, gnu::cold, gnu::noinline]] void Throw(E error, const char* file = __builtin_FILE(),
                                                  uint32_t line = __builtin_LINE())
{
    throw MakeWithLocation(std::move(error), file, line);
}

} // namespace ov::qkt
