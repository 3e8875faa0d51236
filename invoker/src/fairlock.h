// A re-entrant lock handed on in the order it was asked for, so that a
// thread that asks again and again never keeps out one that waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace asyncbridge {

class FairLock {
public:
    void Lock() {
        std::unique_lock lock(m_mutex);
        const std::thread::id self = std::this_thread::get_id();
        if (m_depth > 0 && m_owner == self) {
            ++m_depth;
            return;
        }
        const std::uint64_t ticket = m_next++;
        m_turn.wait(lock, [&] { return m_serving == ticket; });
        m_owner = self;
        m_depth = 1;
    }
    void Unlock() {
        {
            const std::lock_guard lock(m_mutex);
            if (--m_depth > 0) return;
            m_owner = std::thread::id();
            ++m_serving;
        }
        m_turn.notify_all();
    }
    // The threads that wait for the lock now.
    std::uint64_t Waiting() {
        const std::lock_guard lock(m_mutex);
        return m_next - m_serving - (m_depth > 0 ? 1 : 0);
    }

private:
    std::mutex m_mutex;  // guards the members below
    std::condition_variable m_turn;
    std::uint64_t m_next = 0;     // the ticket the next thread to ask takes
    std::uint64_t m_serving = 0;  // the ticket whose thread may hold the lock
    std::thread::id m_owner;
    int m_depth = 0;
};

}  // namespace asyncbridge
