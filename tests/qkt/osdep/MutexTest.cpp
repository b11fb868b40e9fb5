/*
 * Checks that the thread holding the mutex may lock it again, and that another thread gets it only
 * after the matching number of unlocks.
 */
#include "qkt/osdep/Mutex.h"

#include <gtest/gtest.h>

#include <future>

namespace ov::qkt {
namespace {

TEST(Mutex, IsHeldUntilUnlockedAsOftenAsLocked)
{
    Mutex mutex;
    // The attempt needs its own thread, because TryLock succeeds for the owner. Waiting on get()
    // finishes it before the test goes on.
    const auto anotherThreadGetsIt = [&] {
        const auto attempt = [&] {
            EXPECT_FALSE(mutex.IsLockedByCurrentThread());
            const bool taken = mutex.TryLock();
            if (taken)
                mutex.Unlock();
            return taken;
        };
        return std::async(std::launch::async, attempt).get();
    };
    {
        const ScopedLock lock(mutex);
        ASSERT_TRUE(mutex.TryLock());
        mutex.Unlock();
        EXPECT_TRUE(mutex.IsLockedByCurrentThread());
        EXPECT_FALSE(anotherThreadGetsIt());
    }
    EXPECT_FALSE(mutex.IsLockedByCurrentThread());
    EXPECT_TRUE(anotherThreadGetsIt());
}

} // namespace
} // namespace ov::qkt
