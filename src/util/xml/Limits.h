#pragma once

#include <cstddef>

/// What a document may cost. Measurement files stay far below these bounds.
namespace ov::util::xml {

/// Xerces-C copies and serialises a tree by recursion, and so may our readers.
inline constexpr size_t kMaxElementDepth = 256;

/// The characters of one declared entity, together with those of the entities it refers to.
inline constexpr size_t kMaxEntityLength = 2048;

/// References to declared entities in one document. The predefined ones and character references do not count.
inline constexpr size_t kMaxEntityExpansions = 10000;

} // namespace ov::util::xml
