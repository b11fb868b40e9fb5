/*
 * Manages one allocation that holds an array of handles followed by an array of flags, and frees
 * both through the handle pointer, which is null when there are no slots.
 */
#include "instances/ValueSlots.h"

#include <memory>
#include <new>
#include <utility>

namespace Kestrix {

ValueSlots::ValueSlots(int32_t count)
{
    if (count <= 0)
        return;
    const auto size = static_cast<size_t>(count);
    // A bool needs no alignment beyond one byte, so no padding is required: with 3 slots the flags
    // start right at `handles + 3`.
    void* const block = ::operator new(size*(sizeof(ToChaHandleKx) + sizeof(bool)));
    auto* const handles = static_cast<ToChaHandleKx*>(block);
    std::uninitialized_value_construct_n(handles, size);
    std::uninitialized_fill_n(reinterpret_cast<bool*>(handles + size), size, false);
    handles_ = handles;
    count_ = count;
}

ValueSlots::ValueSlots(ValueSlots&& other) noexcept
    : handles_(std::exchange(other.handles_, nullptr)), count_(std::exchange(other.count_, 0))
{}

ValueSlots& ValueSlots::operator=(ValueSlots&& other) noexcept
{
    // Takes the old block and frees it on return; `*this` is empty by then, so the swaps leave
    // `other` empty.
    ValueSlots gone(std::move(*this));
    std::swap(handles_, other.handles_);
    std::swap(count_, other.count_);
    return *this;
}

ValueSlots::~ValueSlots()
{
    if (!handles_)
        return;
    std::destroy_n(handles_, count_);
    ::operator delete(handles_);
}

bool* ValueSlots::flags() const
{
    return std::launder(reinterpret_cast<bool*>(handles_ + count_));
}

void ValueSlots::Grow(int32_t count)
{
    if (count <= count_)
        return;
    // The old block stays in place until the new one is allocated. Afterwards, references and
    // spans into the old block are invalid.
    ValueSlots grown(count);
    for (int32_t offset = 0; offset < count_; ++offset) {
        grown.handle(offset) = std::move(handle(offset));
        grown.SetModified(offset, IsModified(offset));
    }
    *this = std::move(grown);
}

} // namespace Kestrix
