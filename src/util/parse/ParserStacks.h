#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace ov::util::parse {

/// The heap blocks of a Bison parser's stacks once they outgrow their first size, for the parser's YYMALLOC and YYFREE.
/// The parser frees its blocks when it returns, but not when an action throws: these are freed with this object then.
///
/// The parser holds at most two blocks at a time, the old stacks and the grown ones while it moves them over.
class ParserStacks {
public:
    /// Null when memory runs out, which the parser reports as an overflow of its stacks.
    void* Allocate(size_t bytes) noexcept;
    void Free(void* block) noexcept;

private:
    std::array<std::unique_ptr<std::byte[]>, 2> blocks_;
};

} // namespace ov::util::parse
