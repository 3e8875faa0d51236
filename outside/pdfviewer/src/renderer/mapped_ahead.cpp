#include "mapped_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace pdfviewer::renderer {

void MappedAhead::Reach(unsigned char* base, std::size_t begin, std::size_t end, Access access) {
    if (base == nullptr || begin >= end || end - begin > kMostAhead ||
        (begin >= m_begin && end <= m_end)) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(base + begin) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(base + end);
    const int advice = access == Access::Write ? MADV_POPULATE_WRITE : MADV_POPULATE_READ;
    if (::madvise(reinterpret_cast<void*>(first), last - first, advice) != 0) return;
    // A range that meets the known one grows it; another takes its place.
    const bool meets = m_begin < m_end && begin <= m_end && end >= m_begin;
    m_begin = meets ? std::min(m_begin, begin) : begin;
    m_end = meets ? std::max(m_end, end) : end;
}

}  // namespace pdfviewer::renderer
