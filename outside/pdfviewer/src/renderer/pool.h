// The renderer processes of this process: a few, started when first needed
// and reused; one that dies or runs over is dropped and a new one started
// for the next job.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "process.h"

namespace pdfviewer::renderer {

class RendererPool {
public:
    // What Take does when every renderer of a full pool is busy.
    enum class WhenFull { Wait, Refuse };

    RendererPool(std::string program, std::size_t size, std::uint64_t memoryLimitBytes,
                 WhenFull whenFull = WhenFull::Wait);
    ~RendererPool();
    RendererPool(const RendererPool&) = delete;
    RendererPool& operator=(const RendererPool&) = delete;

    // A renderer held for one job; back in the pool when the lease ends
    // (dropped instead when it died).
    class Lease {
    public:
        Lease(RendererPool& pool, std::unique_ptr<RendererProcess> process);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        RendererProcess* operator->() const { return m_process.get(); }
        RendererProcess& operator*() const { return *m_process; }

    private:
        RendererPool& m_pool;
        std::unique_ptr<RendererProcess> m_process;
    };

    // An idle renderer, one that holds `document` open first; started when
    // none is idle and the pool has room, else waited for (a pool that
    // refuses raises a Failure instead). Raises a Failure when the renderer
    // cannot be started.
    Lease Take(std::uint64_t document);

    // Tells the idle renderers that hold `document` to let it go.
    void Forget(std::uint64_t document);

    const std::string& Program() const { return m_program; }

private:
    void Give(std::unique_ptr<RendererProcess> process);

    const std::string m_program;
    const std::size_t m_size;
    const std::uint64_t m_memoryLimit;
    const WhenFull m_whenFull;
    std::mutex m_mutex;  // guards the members below
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<RendererProcess>> m_idle;
    std::size_t m_busy = 0;
};

// The pool of this process, whose program lies beside the library.
RendererPool& SharedPool();

}  // namespace pdfviewer::renderer
