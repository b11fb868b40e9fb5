#pragma once

#include <string>

namespace Kestrix::step {

/// Thrown by an action of the grammar: the message goes to the log, and the read fails.
struct ParseStopped {
    std::string message;
};

} // namespace Kestrix::step
