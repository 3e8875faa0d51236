#include "mapped_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace pdfviewer::renderer {

void MappedAhead::Reach(unsigned char* base, std::size_t begin, std::size_t end, Access access) {
    const bool known = begin >= m_begin && end <= m_end;
    if (base == nullptr || begin >= end || end - begin > kMostAhead ||
        (known && (access == Access::Read || m_access == Access::Write))) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(base + begin) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(base + end);
    const int advice = access == Access::Write ? MADV_POPULATE_WRITE : MADV_POPULATE_READ;
    if (::madvise(reinterpret_cast<void*>(first), last - first, advice) != 0) return;
    // A range that meets the known one grows it, known for writing where
    // this one covers it for writing or both are; another takes its place.
    const bool meets = m_begin < m_end && begin <= m_end && end >= m_begin;
    const bool covers = begin <= m_begin && end >= m_end;
    if (meets && !covers && m_access != access) m_access = Access::Read;
    if (!meets || covers) m_access = access;
    m_begin = meets ? std::min(m_begin, begin) : begin;
    m_end = meets ? std::max(m_end, end) : end;
}

}  // namespace pdfviewer::renderer
