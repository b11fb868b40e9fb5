#pragma once

#include <stdexcept>
#include <string>

namespace ov::platform {

/// What every file operation of the platform layer throws. `what()` is the reason alone, without the path.
class SystemError : public std::runtime_error {
public:
    /// With the system's text for the errno value.
    explicit SystemError(int number);
    SystemError(int number, const char* reason) : runtime_error(reason), number_(number) {}

    /// The errno value.
    int number() const noexcept { return number_; }
    /// `what()` as wide text.
    std::u16string text() const;

    /// Rights are lacking, the file or its medium is read-only, or a folder stands where a file was expected.
    bool IsAccessDenied() const noexcept;
    bool IsMissing() const noexcept;
    bool IsAlreadyThere() const noexcept;
    /// The medium failed; nothing is wrong with the name or the rights.
    bool IsDeviceFault() const noexcept;

private:
    int number_;
};

} // namespace ov::platform
