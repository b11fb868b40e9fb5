#pragma once

#include "qkt/StringBaseVector.h"

namespace ov::qkt::osdep {

class FileFinder {
public:
    /// The entries of the pattern's folder that match its last component, `.` and `..` among them, each with the
    /// folder in front. `*` stands for any run of characters and `?` for one; a final ".*" also matches no extension.
    /// Case matters. A folder that cannot be listed has no matches.
    static StringBaseVector FindAll(WideView pattern);
};

} // namespace ov::qkt::osdep
