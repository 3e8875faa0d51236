// Where the renderer draws a page straight into a file's pixels (a view's
// page buffer): the block of the file the drawing covers, mapped or read
// into the renderer's own memory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "mapped_ahead.h"
#include "protocol.h"
#include "win32/unique_fd.h"

namespace pdfviewer::renderer {

// Whether a drawing's width and height in pixels may be drawn.
bool ValidSize(const Request& request);

// The pixels of a drawing's block in its target file.
struct TargetBlock {
    unsigned char* topRow = nullptr;  // the block's top row
    // Read into this process: the file's bytes [first, first + bytes) at
    // data, to be written back; null when the file is mapped.
    unsigned char* data = nullptr;
    std::int64_t first = 0;
    std::size_t bytes = 0;
};

// Where drawings go into their target files. A file that comes back is
// mapped shared whole and kept while it comes back: mapping its pages afresh
// for each page would cost more than drawing it. Once files come that are
// each drawn into once (a view gives each page a buffer file of its own), a
// new file is not mapped: its block, when its rows follow each other and the
// drawing is not clipped, is read into memory kept from page to page (its
// holes, all of a new file, taken as the zeros they hold, not read), drawn
// there and written back, which costs a copy where a fresh mapping costs a
// fault for each of its pages. Only the file drawn into last is held.
class TargetFile {
public:
    TargetFile() = default;
    ~TargetFile() { Unmap(); }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // The request's block in the file, ready to be drawn: `whole` when the
    // drawing keeps to no clip inside the block.
    TargetBlock Reach(const Request& request, const win32::UniqueFd& file, bool whole);

private:
    void Unmap();
    // Memory for a block of `bytes`, kept while it holds the block and is
    // at most four times its size; null when it cannot be had.
    unsigned char* Own(std::size_t bytes);

    dev_t m_device = 0;
    ino_t m_inode = 0;
    unsigned char* m_map = nullptr;
    std::size_t m_bytes = 0;
    MappedAhead m_mapped;
    // The file whose block was last read into memory, held open so that
    // no other file takes its number.
    win32::UniqueFd m_read;
    // The files before this one that were drawn into once each, in a row,
    // and whether the last one was new; from kMetOnceToRead on, a new file's
    // block is read into memory.
    static constexpr int kMetOnceToRead = 2;
    int m_metOnce = 0;
    bool m_lastNew = false;
    dev_t m_readDevice = 0;
    ino_t m_readInode = 0;
    std::unique_ptr<unsigned char[]> m_own;
    std::size_t m_ownBytes = 0;
};

// Writes a block read into this process back into its file; a Failure
// when it cannot.
void WriteBack(const TargetBlock& block, const win32::UniqueFd& file);

}  // namespace pdfviewer::renderer
