#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ov::qkt {

/// A recursive lock that knows its owner.
class Mutex {
public:
    void Lock();
    /// Never waits.
    bool TryLock();
    void Unlock();
    bool IsLockedByCurrentThread() const noexcept;

private:
    void Entered() noexcept;

    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> owner_;
    uint32_t depth_ = 0;
};

/// Holds a mutex for a scope.
class ScopedLock {
public:
    explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { mutex_.Unlock(); }

private:
    Mutex& mutex_;
};

} // namespace ov::qkt
