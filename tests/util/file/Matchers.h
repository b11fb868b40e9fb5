#pragma once

#include "util/file/Exception.h"

#include <gmock/gmock.h>

namespace ov::util::file {

/// Matches a callable that throws this file error.
inline auto FailsWith(ErrorCode code, const std::string& message)
{
    const auto textOf = [](const Exception& error) { return std::string(NarrowStringBase(error.message().view())); };
    return testing::Throws<Exception>(
        testing::AllOf(testing::Property(&Exception::code, code), testing::ResultOf(textOf, message)));
}

} // namespace ov::util::file
