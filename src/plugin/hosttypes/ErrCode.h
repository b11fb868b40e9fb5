#pragma once

#include <cstdint>

namespace Kestrix {

/// The result codes of the host interface. Operations return them, or throw them as bare values.
enum class cErrCodeKx : int32_t {
    Ok = 0,
    NotSupported = 1,
    BadAttributeIndex = 11,
    OutOfRange = 14,
    BadSelectionMode = 15,
    InstanceNotFound = 16,
    Mismatch = 17,
    WrongDataType = 20,
    MissingObject = 21,
    InvalidObject = 22,
    WrongValueType = 23,
    NotAvailable = 24,
    ValueUndefined = 26,
    EnumerationError = 27,
    UnclosedValueText = 28,
    NoStore = 29,
    CannotCreateInstance = 30,
    EntityNotFound = 31,
    SupertypeNotFound = 32,
    SubtypeNotFound = 33,
    InvalidInstance = 34,
    AttributeNotFound = 35,
    NoChannel = 37,
    UnknownBaseModel = 39,
    EntityHasInstances = 40,
    InstanceFlagged = 41,
    ModelChangeRefused = 42,
    AlreadyPresent = 50,
    AttributeExists = 51,
    /// The host lacks `KxNew` or `KxDelete`; also a file that cannot be created.
    ResourceMissing = 60,
    CannotOpenFile = 62,
    /// A refused state, a bad format, or a failure that has no code of its own.
    Failed = 65,
    ReadFailed = 68,
    WriteFailed = 69,
    NumberTooLong = 71,
    FileOperationFailed = 80,
    OutOfMemory = 81,
    ReadOnly = 83,
    NoFilterOperator = 151,
    NoFilter = 152,
    UnopenedParenthesis = 154,
    UnclosedParenthesis = 155,
    BadFilterExpression = 156,
    /// A filter operator or an initialisation mode that does not exist.
    UnknownCode = 157,
    NoConditionValue = 158,
};

constexpr bool Failed(cErrCodeKx code)
{
    return code != cErrCodeKx::Ok;
}

inline void ThrowIfFailed(cErrCodeKx code)
{
    if (Failed(code))
        throw code;
}

} // namespace Kestrix
