/*
 * Lends renderer processes out one job at a time, with every shared member guarded by m_mutex.
 * Take prefers an idle renderer that already holds the document, else starts a new one while fewer
 * than m_size are busy, else waits on m_returned (or raises when the pool refuses). Each Lease
 * hands its renderer back through Give when it ends; Give drops dead ones and wakes one waiter.
 * m_busy counts both leases out and starts in progress, so every slot Take counts must be paid
 * back by exactly one Give.
 */
#include "pool.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "../errors.h"
#include "../page_limits.h"

namespace pdfviewer::renderer {

// A size of 0 is raised to 1, so a waiting Take always has some renderer that can come back to it.
RendererPool::RendererPool(std::string program, std::size_t size, std::uint64_t memoryLimitBytes,
                           WhenFull whenFull)
    : m_program(std::move(program)),
      m_size(std::max<std::size_t>(size, 1)),
      m_memoryLimit(memoryLimitBytes),
      m_whenFull(whenFull) {}

RendererPool::~RendererPool() = default;

RendererPool::Lease::Lease(RendererPool& pool, std::unique_ptr<RendererProcess> process)
    : m_pool(pool), m_process(std::move(process)) {}

RendererPool::Lease::~Lease() {
    // Every lease pays back the slot it counted, whether its renderer still lives or not.
    m_pool.Give(std::move(m_process));
}

RendererPool::Lease RendererPool::Take(std::uint64_t document) {
    std::unique_lock lock(m_mutex);
    // A renderer is free when one is idle or there is still room to start another.
    const auto free = [&] { return !m_idle.empty() || m_busy < m_size; };
    if (m_whenFull == WhenFull::Refuse && !free()) {
        Raise(ErrorCode::Internal, "Every page renderer of the pool is busy.");
    }
    m_returned.wait(lock, free);
    if (!m_idle.empty()) {
        auto holder = std::find_if(m_idle.begin(), m_idle.end(), [&](const auto& process) {
            const auto& open = process->Documents();
            return std::find(open.begin(), open.end(), document) != open.end();
        });
        // With no idle renderer holding the document, the last one is taken, which is the most
        // recently given back since Give appends.
        if (holder == m_idle.end()) holder = m_idle.end() - 1;
        std::unique_ptr<RendererProcess> process = std::move(*holder);
        m_idle.erase(holder);
        ++m_busy;
        return Lease(*this, std::move(process));
    }
    // The slot is counted before the lock is dropped, so concurrent Takes cannot start more than
    // m_size; the start itself runs unlocked so other takes and gives go on meanwhile.
    ++m_busy;
    lock.unlock();
    std::unique_ptr<RendererProcess> process = RendererProcess::Start(m_program, m_memoryLimit);
    if (!process) {
        // errno is saved first because Give locks and may change it.
        const int error = errno;
        // Hands back the slot counted above and wakes a waiter, with no renderer to keep.
        Give(nullptr);
        Raise(ErrorCode::Internal,
              "The page renderer \"" + m_program + "\" cannot be started: " + std::strerror(error));
    }
    return Lease(*this, std::move(process));
}

void RendererPool::Give(std::unique_ptr<RendererProcess> process) {
    {
        const std::lock_guard lock(m_mutex);
        --m_busy;
        if (process && process->Alive()) m_idle.push_back(std::move(process));
    }
    m_returned.notify_one();
}

void RendererPool::Forget(std::uint64_t document) {
    const std::lock_guard lock(m_mutex);
    for (const auto& process : m_idle) {
        auto& open = process->Documents();
        if (std::find(open.begin(), open.end(), document) == open.end()) continue;
        open.remove(document);
        Request request{};
        request.job = Job::Forget;
        request.document = document;
        // Only idle renderers are told; a leased one keeps the document open.
        process->Call(request, -1, std::chrono::steady_clock::now() + kForgetTime);
    }
    // A renderer that died or ran over during its Forget call is dropped here.
    std::erase_if(m_idle, [](const auto& process) { return !process->Alive(); });
}

namespace {

// The renderer program beside the file of this library.
std::string ProgramBesideLibrary() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ProgramBesideLibrary), &info) == 0 ||
        info.dli_fname == nullptr) {
        return kRendererProgram;
    }
    return (std::filesystem::path(info.dli_fname).parent_path() / kRendererProgram).string();
}

}  // namespace

RendererPool& SharedPool() {
    // A function-local static is built once, on first call, even when several threads call at
    // once.
    static RendererPool pool(ProgramBesideLibrary(), kRenderers, kRendererMemoryBytes);
    return pool;
}

}  // namespace pdfviewer::renderer
