#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

/// The task allocator: the heap that host and plugin share, so either may free a string that the other made.
namespace ov::qkt {

/// Answers null on failure, and the old block stays valid.
inline void* TaskMemTryRealloc(void* block, size_t bytes) noexcept
{
    return std::realloc(block, bytes);
}

/// Throws `std::bad_alloc` on failure, and the old block stays valid.
inline void* TaskMemRealloc(void* block, size_t bytes)
{
    void* const moved = TaskMemTryRealloc(block, bytes);
    if (!moved && bytes != 0)
        throw std::bad_alloc();
    return moved;
}

inline void* TaskMemAlloc(size_t bytes)
{
    return TaskMemRealloc(nullptr, bytes);
}

inline void TaskMemFree(void* block) noexcept
{
    std::free(block);
}

/// Puts a standard container on the task allocator.
template <class T>
struct TaskAllocator {
    using value_type = T;

    TaskAllocator() = default;
    template <class U>
    TaskAllocator(const TaskAllocator<U>&) noexcept
    {}

    T* allocate(size_t count) { return static_cast<T*>(TaskMemAlloc(count * sizeof(T))); }
    void deallocate(T* block, size_t) noexcept { TaskMemFree(block); }
    bool operator==(const TaskAllocator&) const = default;
};

} // namespace ov::qkt
