/*
 * Hands out up to two heap blocks and finds them again by address to free them.
 */
#include "util/parse/ParserStacks.h"

#include <algorithm>
#include <new>

namespace ov::util::parse {

void* ParserStacks::Allocate(size_t bytes) noexcept
{
    const auto free = std::ranges::find_if(blocks_, [](const auto& each) { return !each; });
    // A third block is refused as if memory had run out.
    if (free == blocks_.end())
        return nullptr;
    free->reset(new (std::nothrow) std::byte[bytes]);
    return free->get();
}

void ParserStacks::Free(void* block) noexcept
{
    // Null matches at most an empty slot.
    if (const auto found = std::ranges::find(blocks_, block, [](const auto& each) -> void* { return each.get(); });
        found != blocks_.end())
        found->reset();
}

} // namespace ov::util::parse
