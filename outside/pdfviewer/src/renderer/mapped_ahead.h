// Pages of a shared mapping mapped all at once ahead of a drawing: each
// page a drawing touches first would cost a fault of its own, far more than
// mapping them together (shared memory gets no huge pages).
#pragma once

#include <cstddef>

namespace pdfviewer::renderer {

class MappedAhead {
public:
    static constexpr std::size_t kMostAhead = std::size_t{128} << 20;

    // For reading, pages of shared memory are made and mapped writable as
    // well; pages of a file on a disk are mapped without being marked
    // written.
    enum class Access { Read, Write };

    // Maps the pages of bytes [begin, end) of the mapping at base that are
    // not mapped yet for that access as far as this knows: pages of a file
    // mapped for reading fault again when first written. A range beyond
    // kMostAhead is left to fault in as it is drawn (a sparse clip may draw
    // little of it), as is one that fails.
    void Reach(unsigned char* base, std::size_t begin, std::size_t end, Access access);
    // The mapping was made anew.
    void Forget() {
        m_begin = m_end = 0;
        m_access = Access::Read;
    }

private:
    std::size_t m_begin = 0;  // the bytes known mapped
    std::size_t m_end = 0;
    Access m_access = Access::Read;  // for what all of them are
};

}  // namespace pdfviewer::renderer
