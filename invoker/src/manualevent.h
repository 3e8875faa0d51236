// A manual-reset event: stays set until reset; waiters pass while it is set.
#pragma once

#include <condition_variable>
#include <mutex>

namespace asyncbridge {

class ManualResetEvent {
public:
    explicit ManualResetEvent(bool set) : m_set(set) {}

    void Set() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_set = true;
        }
        m_changed.notify_all();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = false;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_set; });
    }

private:
    std::mutex m_mutex;  // guards m_set
    std::condition_variable m_changed;
    bool m_set;
};

}  // namespace asyncbridge
