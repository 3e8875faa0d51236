/*
 * Reads and writes payload archives appended to a program file. AppendArchive streams each file
 * onto the end, hashing as it copies and collecting 56-byte index records, then writes the index
 * and a trailer giving the index offset and count. Open reads the trailer and index back and
 * refuses any layout that does not end the file exactly. ExtractTo copies one payload out through
 * the same hashing copy and keeps the file only when the digest matches. Integers are stored in
 * host byte order.
 */
#include "payload/archive.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "win32/read_at.h"
#include "win32/regular_file.h"
#include "win32/write_all.h"

namespace payload {
namespace {

constexpr char kMagic[8] = {'T', 'V', 'P', 'A', 'Y', 'L', 'D', '1'};
constexpr std::size_t kTrailerBytes = 24;
constexpr std::size_t kEntryBytes = 56;
// At most 256 payloads, which bounds the index read by ReadIndex to 14336 bytes.
constexpr std::uint32_t kMaxEntries = 256;
constexpr std::size_t kChunk = 1 << 20;

struct ChecksumFree {
    void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};
using Checksum = std::unique_ptr<GChecksum, ChecksumFree>;

Checksum NewSha256() {
    return Checksum(g_checksum_new(G_CHECKSUM_SHA256));
}

Sha256 Digest(GChecksum* checksum) {
    Sha256 digest{};
    gsize length = digest.size();
    g_checksum_get_digest(checksum, digest.data(), &length);
    return digest;
}

template <class T>
void Put(std::vector<std::uint8_t>& out, T value) {
    // Appends the value's bytes in host order; Get reads them back the same way.
    const std::size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <class T>
T Get(const std::uint8_t* bytes) {
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Copies size bytes from one descriptor to the other, hashing them.
bool Copy(int from, std::uint64_t offset, std::uint64_t size, int to, GChecksum* checksum) {
    std::vector<std::uint8_t> buffer(kChunk);
    while (size > 0) {
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunk));
        if (!win32::ReadAllAt(from, buffer.data(), part, offset)) return false;
        g_checksum_update(checksum, buffer.data(), static_cast<gssize>(part));
        if (to >= 0 && !win32::WriteAll(to, buffer.data(), part)) return false;
        offset += part;
        size -= part;
    }
    return true;
}

bool AppendFile(int out, std::uint64_t& at, std::uint32_t id, const std::string& path,
                std::vector<std::uint8_t>& index) {
    win32::UniqueFd in = win32::OpenRegularFile(path, O_RDONLY);
    struct stat st {};
    if (!in || ::fstat(in.get(), &st) != 0) return false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    Checksum checksum = NewSha256();
    if (!Copy(in.get(), 0, size, out, checksum.get())) return false;
    Put(index, id);
    // Record layout is id, 4 zero bytes, offset, size and digest, 4+4+8+8+32 = 56 bytes; ReadIndex
    // skips the zero bytes.
    Put(index, std::uint32_t{0});
    // at is the absolute file offset of this payload, because it starts at the program's size and
    // grows by each payload's size.
    Put(index, at);
    Put(index, size);
    const Sha256 digest = Digest(checksum.get());
    index.insert(index.end(), digest.begin(), digest.end());
    at += size;
    return true;
}

std::optional<std::vector<Entry>> ReadIndex(int fd, std::uint64_t fileSize) {
    if (fileSize < kTrailerBytes) return std::nullopt;
    std::uint8_t trailer[kTrailerBytes];
    if (!win32::ReadAllAt(fd, trailer, kTrailerBytes, fileSize - kTrailerBytes) ||
        std::memcmp(trailer, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const auto indexOffset = Get<std::uint64_t>(trailer + 8);
    const auto count = Get<std::uint32_t>(trailer + 16);
    // The index and trailer must end the file exactly. For example, one 100-byte payload on a
    // 1000-byte program puts the index at 1100 and the file size at 1100 + 56 + 24 = 1180.
    if (count > kMaxEntries || indexOffset + count * kEntryBytes + kTrailerBytes != fileSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(count * kEntryBytes);
    if (!win32::ReadAllAt(fd, bytes.data(), bytes.size(), indexOffset)) return std::nullopt;
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = bytes.data() + i * kEntryBytes;
        Entry entry{
            Get<std::uint32_t>(at), Get<std::uint64_t>(at + 8), Get<std::uint64_t>(at + 16), {}};
        std::memcpy(entry.sha256.data(), at + 24, entry.sha256.size());
        // Each payload must lie before the index. Testing size against indexOffset - offset avoids
        // the overflow that offset + size could hit.
        if (entry.offset > indexOffset || entry.size > indexOffset - entry.offset)
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

bool AppendArchive(const std::string& program,
                   const std::vector<std::pair<std::uint32_t, std::string>>& files) {
    win32::UniqueFd out = win32::OpenRegularFile(program, O_WRONLY | O_APPEND);
    struct stat st {};
    // Too many files are refused before anything is written.
    if (!out || ::fstat(out.get(), &st) != 0 || files.size() > kMaxEntries) return false;
    auto at = static_cast<std::uint64_t>(st.st_size);
    std::vector<std::uint8_t> index;
    for (const auto& [id, path] : files) {
        if (!AppendFile(out.get(), at, id, path, index)) return false;
    }
    std::vector<std::uint8_t> trailer(kMagic, kMagic + sizeof kMagic);
    Put(trailer, at);
    Put(trailer, static_cast<std::uint32_t>(files.size()));
    // Four zero bytes complete the 24-byte trailer: 8 bytes of magic, 8 of offset, 4 of count and
    // 4 of zeros.
    Put(trailer, std::uint32_t{0});
    // A failing close also counts as failure.
    return win32::WriteAll(out.get(), index.data(), index.size()) &&
           win32::WriteAll(out.get(), trailer.data(), trailer.size()) && out.Close();
}

std::optional<Archive> Archive::Open(const std::string& path) {
    win32::UniqueFd file = win32::OpenRegularFile(path, O_RDONLY);
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0) return std::nullopt;
    auto entries = ReadIndex(file.get(), static_cast<std::uint64_t>(st.st_size));
    if (!entries) return std::nullopt;
    return Archive(std::move(file), std::move(*entries));
}

const Entry* Archive::Find(std::uint32_t id) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.id == id; });
    // A linear search; for a repeated id the first entry wins.
    return found == m_entries.end() ? nullptr : &*found;
}

Extracted Archive::ExtractTo(std::uint32_t id, const std::string& path, unsigned mode) const {
    const Entry* entry = Find(id);
    if (entry == nullptr) return Extracted::Missing;
    // Removing first and then creating with O_EXCL and O_NOFOLLOW means a file or link that
    // reappears at path makes the open fail instead of being written through.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Extracted::WriteFailed;
    win32::UniqueFd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               static_cast<mode_t>(mode)));
    if (!out) return Extracted::WriteFailed;
    Checksum checksum = NewSha256();
    const bool copied = Copy(m_file->get(), entry->offset, entry->size, out.get(), checksum.get());
    const bool closed = out.Close();
    // The digest is known only after the whole copy, so a damaged payload is first written and
    // then unlinked.
    if (copied && closed && Digest(checksum.get()) == entry->sha256) return Extracted::Ok;
    ::unlink(path.c_str());
    // Read, write or close failures report WriteFailed; only a completed copy with a wrong digest
    // is Damaged.
    return copied && closed ? Extracted::Damaged : Extracted::WriteFailed;
}

}  // namespace payload
