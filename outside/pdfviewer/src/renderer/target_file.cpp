#include "target_file.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "../errors.h"
#include "../page_limits.h"

namespace pdfviewer::renderer {
namespace {

// Reads or writes (call: pread or pwrite) all of [at, at + bytes) of the
// file; false when it cannot.
template <class Byte, class Call>
bool Whole(Call call, int fd, Byte* data, std::size_t bytes, std::int64_t at) {
    while (bytes > 0) {
        const ssize_t done = call(fd, data, bytes, at);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        bytes -= static_cast<std::size_t>(done);
        at += done;
    }
    return true;
}
bool ReadWhole(int fd, unsigned char* data, std::size_t bytes, std::int64_t at) {
    return Whole(::pread, fd, data, bytes, at);
}
bool WriteWhole(int fd, const unsigned char* data, std::size_t bytes, std::int64_t at) {
    return Whole(::pwrite, fd, data, bytes, at);
}

// Reads all of [at, at + bytes) of the file as ReadWhole does, but fills
// its holes (a new file's pages, blocks reserved and never written) with
// zeros without reading them: a file system tells a hole as data rather
// than the other way, so what is not read holds zeros.
bool ReadSkippingHoles(int fd, unsigned char* data, std::size_t bytes, std::int64_t at) {
    const std::int64_t end = at + static_cast<std::int64_t>(bytes);
    std::int64_t from = at;
    while (from < end) {
        off_t found = ::lseek(fd, from, SEEK_DATA);
        if (found < 0 && errno != ENXIO) break;  // holes unknown here: read the rest
        const std::int64_t dataAt = found < 0 ? end : std::clamp<std::int64_t>(found, from, end);
        std::memset(data + (from - at), 0, static_cast<std::size_t>(dataAt - from));
        if (dataAt == end) return true;
        found = ::lseek(fd, dataAt, SEEK_HOLE);
        const std::int64_t holeAt = found > dataAt ? std::min<std::int64_t>(found, end) : end;
        if (!ReadWhole(fd, data + (dataAt - at), static_cast<std::size_t>(holeAt - dataAt),
                       dataAt)) {
            return false;
        }
        from = holeAt;
    }
    return ReadWhole(fd, data + (from - at), static_cast<std::size_t>(end - from), from);
}

}  // namespace

bool ValidSize(const Request& request) {
    return request.width > 0 && request.height > 0 && request.width <= kMaxPictureSide &&
           request.height <= kMaxPictureSide;
}

void TargetFile::Unmap() {
    if (m_map != nullptr) ::munmap(m_map, m_bytes);
    m_map = nullptr;
    m_bytes = 0;
    m_mapped.Forget();
}

unsigned char* TargetFile::Own(std::size_t bytes) {
    if (m_own && bytes <= m_ownBytes && m_ownBytes / 4 <= bytes) return m_own.get();
    m_own.reset();
    m_ownBytes = 0;
    m_own.reset(new (std::nothrow) unsigned char[bytes]);
    if (m_own) m_ownBytes = bytes;
    return m_own.get();
}

TargetBlock TargetFile::Reach(const Request& request, const win32::UniqueFd& file, bool whole) {
    const std::int64_t stride = request.targetStride;
    const std::int64_t row = std::int64_t{request.width} * 4;
    if (!file || !ValidSize(request) || stride % 4 != 0 || std::abs(stride) < row ||
        (request.targetFormat != CAIRO_FORMAT_RGB24 &&
         request.targetFormat != CAIRO_FORMAT_ARGB32) ||
        request.targetOffset > std::uint64_t{1} << 62) {
        Raise(ErrorCode::Argument, "The drawing does not fit its target.");
    }
    // The rows from the first in the file to the last.
    const auto top = static_cast<std::int64_t>(request.targetOffset);
    const std::int64_t across = (request.height - 1) * stride;
    const std::int64_t first = top + std::min<std::int64_t>(0, across);
    const std::int64_t end = top + std::max<std::int64_t>(0, across) + row;
    struct stat info {};
    if (first < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size < end) {
        Raise(ErrorCode::Argument, "The drawing does not fit its target.");
    }
    const bool kept = m_map != nullptr && m_device == info.st_dev && m_inode == info.st_ino &&
                      static_cast<std::int64_t>(m_bytes) >= end;
    const bool again = m_read && m_readDevice == info.st_dev && m_readInode == info.st_ino;
    // Files met once in a row: the next one will most likely be met once too.
    const bool back = kept || again;
    m_metOnce = back ? 0 : (m_lastNew ? m_metOnce + 1 : 0);
    m_lastNew = !back;
    if (!back && m_metOnce >= kMetOnceToRead && whole && std::abs(stride) == row) {
        // Only the file drawn into last is held: the one mapped before goes.
        Unmap();
        m_read = win32::UniqueFd(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
        m_readDevice = info.st_dev;
        m_readInode = info.st_ino;
        const auto bytes = static_cast<std::size_t>(end - first);
        unsigned char* own = Own(bytes);
        if (own == nullptr) Raise(ErrorCode::Memory, "The drawing's pixels cannot be held.");
        if (!ReadSkippingHoles(file.get(), own, bytes, first)) {
            Raise(ErrorCode::Drawing, "The drawing's target cannot be read.");
        }
        return {own + (top - first), own, first, bytes};
    }
    if (!kept) {
        Unmap();
        m_read.Close();
        const auto bytes = static_cast<std::size_t>(info.st_size);
        void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
        if (map == MAP_FAILED) Raise(ErrorCode::Memory, "The drawing's target cannot be mapped.");
        m_map = static_cast<unsigned char*>(map);
        m_bytes = bytes;
        m_device = info.st_dev;
        m_inode = info.st_ino;
    }
    // Mapped for writing only where the drawing writes every byte (its paper
    // over rows that follow each other): a page of a file on a disk mapped
    // for writing counts as written. Else as for reading.
    const bool written = whole && request.paper != 0 && std::abs(stride) == row;
    m_mapped.Reach(m_map, static_cast<std::size_t>(first), static_cast<std::size_t>(end),
                   written ? MappedAhead::Access::Write : MappedAhead::Access::Read);
    return {m_map + top, nullptr, first, 0};
}

void WriteBack(const TargetBlock& block, const win32::UniqueFd& file) {
    if (block.data != nullptr && !WriteWhole(file.get(), block.data, block.bytes, block.first)) {
        Raise(ErrorCode::Drawing, "The drawing cannot be written into its target.");
    }
}

}  // namespace pdfviewer::renderer
