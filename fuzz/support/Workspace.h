#pragma once

#include "qkt/StringBase.h"

#include <string_view>

namespace fuzz {

using ov::StringBase;
using ov::WideView;

/// What a change to a file outside the workspace means. It never takes place.
enum class Escape {
    IsFinding, ///< a data file must not be able to cause one
    IsRefused, ///< the input speaks for the host, which may name any file
};

/// The folder of one run, and its temporary folder too. While it lives, the plugin can open no file outside it.
class Workspace {
public:
    explicit Workspace(Escape escape = Escape::IsFinding);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();

    StringBase Path(WideView name) const;

    /// Answers the path.
    StringBase Write(WideView name, std::string_view content) const;

    /// Writes the input as the file `name`, and answers its path. A line "--- other.bin" starts another file; one whose
    /// name would leave the folder or name the folder itself is left out.
    StringBase Unpack(WideView name, std::string_view input) const;
};

} // namespace fuzz
