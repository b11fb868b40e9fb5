#pragma once

#include "support/Printers.h"
#include "support/TempFolder.h"

#include <cstring>

namespace test {

/// What a UTF-16 log file says, as UTF-8; empty when there is no such file.
inline std::string LogText(const TempFolder& folder, std::string_view name)
{
    const std::string bytes = folder.Exists(name) ? folder.Read(name) : std::string();
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return Utf8(ov::WideView(text).substr(text.starts_with(u'\uFEFF') ? 1 : 0));
}

} // namespace test
