/*
 * Reads one named entry from a zip package with plain positioned reads, checking the package's own
 * sizes before trusting them. FindDirectory locates the central directory through the end record
 * in the file's tail. FindEntry walks that directory's records for the name. ReadZipEntry then
 * follows the entry to its local header, reads the packed bytes, and returns them either as stored
 * or inflated. Each offset and size is checked against the file's size, the 16 MiB directory
 * limit, or the caller's maxSize before the bytes are read.
 */
#include "zip_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "win32/read_at.h"
#include "win32/unique_fd.h"

namespace PdfDrv::detail {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::size_t kMaxDirectory = 16u << 20;

// Builds a little-endian value of size bytes starting at at, from the last byte down: bytes 50 4B
// 05 06 give 0x06054b50, the end signature.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// out is resized to size first, so on success it holds exactly size bytes.
bool ReadAt(int fd, std::uint64_t offset, std::size_t size, std::string& out) {
    out.assign(size, '\0');
    return win32::ReadAllAt(fd, out.data(), size, offset);
}

// What the central directory says of one entry: its compression method, its packed and unpacked
// sizes, and the offset of its local header.
struct Entry {
    std::uint32_t method = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t localOffset = 0;
};

// The central directory: offset and size, from the end record.
std::optional<std::pair<std::uint32_t, std::uint32_t>> FindDirectory(int fd,
                                                                     std::uint64_t fileSize) {
    // The 22-byte end record may be followed by a comment of up to 65535 bytes, so only that much
    // of the tail is read. For example, a 100-byte file is read whole and scanned from 78 down to
    // 0.
    const std::size_t tail =
        static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndSize + kMaxComment));
    std::string bytes;
    if (tail < kEndSize || !ReadAt(fd, fileSize - tail, tail, bytes)) return std::nullopt;
    // Scanning backward means the candidate nearest the file's end is taken first.
    for (std::size_t at = tail - kEndSize + 1; at-- > 0;) {
        if (Le(bytes, at, 4) != kEndSignature) continue;
        // The directory's size is at 12 and its offset at 16. A directory over 16 MiB, or one
        // reaching past the file's end, ends the search instead of being read.
        const std::uint32_t size = Le(bytes, at + 12, 4);
        const std::uint32_t offset = Le(bytes, at + 16, 4);
        if (size > kMaxDirectory || std::uint64_t{offset} + size > fileSize) return std::nullopt;
        return std::make_pair(offset, size);
    }
    return std::nullopt;
}

std::optional<Entry> FindEntry(const std::string& directory, std::string_view name) {
    std::size_t at = 0;
    // Each record is 46 fixed bytes followed by the name, extra field and comment, whose lengths
    // sit at 28, 30 and 32. The walk stops at bytes that are not a record signature, or at a name
    // cut off by the directory's end.
    while (at + kCentralSize <= directory.size() && Le(directory, at, 4) == kCentralSignature) {
        const std::size_t nameLength = Le(directory, at + 28, 2);
        const std::size_t next =
            at + kCentralSize + nameLength + Le(directory, at + 30, 2) + Le(directory, at + 32, 2);
        if (at + kCentralSize + nameLength > directory.size()) break;
        if (std::string_view(directory).substr(at + kCentralSize, nameLength) == name) {
            // The method is at 10, the packed size at 20, the unpacked size at 24 and the local
            // header offset at 42.
            return Entry{Le(directory, at + 10, 2), Le(directory, at + 20, 4),
                         Le(directory, at + 24, 4), Le(directory, at + 42, 4)};
        }
        at = next;
    }
    return std::nullopt;
}

std::optional<std::string> Inflate(const std::string& packed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate with no zlib header, which is how zip entries store
    // their data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // A single Z_FINISH call writes into a buffer of the declared size. Data that would need more
    // room than that does not reach Z_STREAM_END and is refused.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    // Output shorter than the declared size is kept at its real length.
    out.resize(produced);
    return out;
}

}  // namespace

std::optional<std::string> ReadZipEntry(const std::string& path, std::string_view name,
                                        std::size_t maxSize) {
    const win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    const auto place = FindDirectory(fd.get(), fileSize);
    std::string directory;
    if (!place || !ReadAt(fd.get(), place->first, place->second, directory)) return std::nullopt;
    const auto entry = FindEntry(directory, name);
    // Both sizes are checked against maxSize before any buffer of that size is allocated.
    if (!entry || entry->size > maxSize || entry->packedSize > maxSize) return std::nullopt;
    std::string local;
    if (!ReadAt(fd.get(), entry->localOffset, kLocalSize, local) ||
        Le(local, 0, 4) != kLocalSignature)
        return std::nullopt;
    // The local header's own name and extra lengths, at 26 and 28, place the data. For example, a
    // header at 1000 with a 19-byte name and no extra field puts the data at 1049.
    const std::uint64_t data =
        std::uint64_t{entry->localOffset} + kLocalSize + Le(local, 26, 2) + Le(local, 28, 2);
    std::string packed;
    if (data + entry->packedSize > fileSize || !ReadAt(fd.get(), data, entry->packedSize, packed))
        return std::nullopt;
    // Method 0 is stored bytes and Z_DEFLATED is deflate. Any other method yields no entry.
    if (entry->method == 0) return packed;
    if (entry->method == Z_DEFLATED) return Inflate(packed, entry->size);
    return std::nullopt;
}

}  // namespace PdfDrv::detail
