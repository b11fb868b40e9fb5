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
    /// For a question about a file that the system could not answer.
    SystemError(int number, std::u16string_view path) : SystemError(number) { path_ = path; }

    /// The errno value.
    int number() const noexcept { return number_; }
    /// `what()` as wide text.
    std::u16string text() const;
    /// The file that the failing question was about; empty for other failures, whose caller knows the file.
    const std::u16string& path() const noexcept { return path_; }

    /// Rights are lacking, the file or its medium is read-only, or a folder stands where a file was expected.
    bool IsAccessDenied() const noexcept;
    bool IsMissing() const noexcept;
    bool IsAlreadyThere() const noexcept;
    /// The medium failed; nothing is wrong with the name or the rights.
    bool IsDeviceFault() const noexcept;

private:
    int number_;
    std::u16string path_;
};

} // namespace ov::platform
