/*
 * Adds an owner and a depth to a recursive mutex; `depth_` changes only while the mutex is held,
 * whereas `owner_` is atomic because threads without the lock read it.
 */
#include "qkt/osdep/Mutex.h"

namespace ov::qkt {

void Mutex::Lock()
{
    mutex_.lock();
    Entered();
}

bool Mutex::TryLock()
{
    if (!mutex_.try_lock())
        return false;
    Entered();
    return true;
}

void Mutex::Unlock()
{
    // The owner is cleared before the mutex is released, or the id of the next holder could be
    // wiped out. After two locks, the first `Unlock` leaves a depth of 1 and the owner in place.
    if (--depth_ == 0)
        owner_ = std::thread::id();
    mutex_.unlock();
}

bool Mutex::IsLockedByCurrentThread() const noexcept
{
    return owner_.load() == std::this_thread::get_id();
}

void Mutex::Entered() noexcept
{
    ++depth_;
    owner_ = std::this_thread::get_id();
}

} // namespace ov::qkt
