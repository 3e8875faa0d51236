// The run lock's order: a thread that lets it go and asks again at once
// comes after the one that waited.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "fairlock.h"

namespace {

using asyncbridge::FairLock;

// Waits until `count` threads wait for the lock.
bool WaitForWaiting(FairLock& lock, std::uint64_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lock.Waiting() < count) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(FairLock, ALockTakenBackAtOnceWaitsForTheThreadsThatAskedBefore) {
    FairLock lock;
    std::vector<int> order;
    lock.Lock();
    lock.Lock();  // re-entrant
    std::vector<std::thread> waiters;
    for (int i = 1; i <= 3; ++i) {
        waiters.emplace_back([&, i] {
            lock.Lock();
            order.push_back(i);
            lock.Unlock();
        });
        ASSERT_TRUE(WaitForWaiting(lock, static_cast<std::uint64_t>(i)));
    }
    lock.Unlock();
    EXPECT_EQ(lock.Waiting(), 3u);  // still held once
    lock.Unlock();
    lock.Lock();  // as a painter asks again straight away
    order.push_back(0);
    lock.Unlock();
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(lock.Waiting(), 0u);
}

}  // namespace
