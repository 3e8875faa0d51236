/*
 * Keeps converted PDFs in a folder shared by runs, each stored as key.pdf, with an index recording
 * the SHA-256 and size each entry had when it was kept. PlaceCopy and Store take the folder lock
 * and load the index before they touch any entry, so files and records change together. An entry's
 * modification time marks its last use: PlaceCopy refreshes it, and Trim removes the oldest first.
 */
#include "cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "file_copy.h"

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;

// What the cache may hold in all; least recently used entries go first.
constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} << 20;
// kMaxBytes is 256 MiB, so 256 entries of 1 MiB reach both bounds at once; Trim keeps an entry
// while the running total is at most the bound, so the 256th stays and the 257th goes.
constexpr std::size_t kMaxEntries = 256;
// A file being copied in that is older than this was left by a killed run.
constexpr auto kStaleCopy = std::chrono::hours(1);

}  // namespace

Sha256::Sha256() : m_checksum(g_checksum_new(G_CHECKSUM_SHA256)) {}
Sha256::~Sha256() {
    g_checksum_free(m_checksum);
}

void Sha256::Add(const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        // g_checksum_update takes a signed length, so a larger buffer is fed in pieces of at most
        // G_MAXSSIZE bytes, each of which fits the cast.
        const std::size_t piece = std::min<std::size_t>(size, G_MAXSSIZE);
        g_checksum_update(m_checksum, bytes, static_cast<gssize>(piece));
        bytes += piece;
        size -= piece;
    }
}

void Sha256::Add(std::string_view text) {
    Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// GLib closes the checksum the first time its string is asked for, so nothing may be added after
// Hex.
std::string Sha256::Hex() {
    return g_checksum_get_string(m_checksum);
}

ConversionCache::ConversionCache(std::string folder) : m_folder(std::move(folder)) {}

std::string ConversionCache::EntryPath(const std::string& key) const {
    return m_folder + "/" + key + ".pdf";
}

std::string ConversionCache::IndexPath() const {
    return m_folder + "/" + std::string(kCacheIndexName);
}

bool ConversionCache::PlaceCopy(const std::string& key, const std::string& to) const {
    if (m_folder.empty() || !IsDigest(key)) return false;
    const CacheLock lock(m_folder);
    if (!lock.Held()) return false;
    CacheIndex index = LoadIndex();
    const std::string path = EntryPath(key);
    if (const auto found = index.find(key); found != index.end()) {
        Sha256 digest;
        std::uintmax_t size = 0;
        // The bytes are hashed and counted as they are copied, and the check compares both with
        // the record, so an entry changed after it was kept is not served.
        const Copied copied = PlaceCheckedCopy(
            path, to,
            [&](const unsigned char* bytes, std::size_t count) {
                digest.Add(bytes, count);
                size += count;
            },
            [&] { return size == found->second.size && digest.Hex() == found->second.digest; },
            // The entry itself, never what a link in its place points to.
            SourceRule{.followLinks = false, .size = found->second.size});
        if (copied == Copied::Failed) return false;
        if (copied == Copied::Placed) {
            // Used now: the last to go.
            ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
            return true;
        }
    }
    // Not what was kept under key: converted again.
    Drop(key, index);
    return false;
}

bool ConversionCache::Store(const std::string& pdf, const std::string& key) const {
    std::error_code ec;
    if (m_folder.empty() || !IsDigest(key) || fs::file_size(pdf, ec) > kMaxBytes || ec)
        return false;
    Sha256 digest;
    EntryRecord record;
    const auto add = [&](const unsigned char* bytes, std::size_t count) {
        digest.Add(bytes, count);
        record.size += count;
    };
    if (!ReadWhole(pdf, add)) return false;
    record.digest = digest.Hex();

    const CacheLock lock(m_folder);
    if (!lock.Held()) return false;
    CacheIndex index = LoadIndex();
    if (!PlaceFile(pdf, EntryPath(key), Placement::Move)) return false;
    index[key] = std::move(record);
    Trim(index);
    // Without its record the entry is not served: it is removed at its next use.
    return WriteCacheIndex(IndexPath(), index);
}

// A missing index reads as empty. A damaged one is replaced by an empty index after Trim, which
// removes every PDF because none has a record; a failed write is ignored.
CacheIndex ConversionCache::LoadIndex() const {
    if (std::optional<CacheIndex> index = ReadCacheIndex(IndexPath())) return std::move(*index);
    CacheIndex rebuilt;
    Trim(rebuilt);
    WriteCacheIndex(IndexPath(), rebuilt);
    return rebuilt;
}

void ConversionCache::Drop(const std::string& key, CacheIndex& index) const {
    std::error_code ec;
    fs::remove(EntryPath(key), ec);
    if (index.erase(key) != 0) WriteCacheIndex(IndexPath(), index);
}

void ConversionCache::Trim(CacheIndex& index) const {
    struct Entry {
        fs::file_time_type used;
        std::uintmax_t size;
        fs::path path;
        bool operator<(const Entry& other) const { return used > other.used; }
    };
    std::vector<Entry> entries;
    // Files other than PDFs, such as the index writer's temporaries, are treated as copies still
    // in progress while they are younger than kStaleCopy.
    const fs::file_time_type staleBefore = fs::file_time_type::clock::now() - kStaleCopy;
    ForEachEntry(m_folder, [&](const fs::directory_entry& entry) {
        std::error_code ec;
        const fs::file_time_type used = entry.last_write_time(ec);
        const std::string name = entry.path().filename().string();
        if (ec || !entry.is_regular_file(ec) || name == kCacheIndexName || name == kCacheLockName)
            return;
        if (entry.path().extension() != ".pdf") {
            if (used < staleBefore) fs::remove(entry.path(), ec);
        } else if (index.contains(entry.path().stem().string())) {
            entries.push_back({used, entry.file_size(ec), entry.path()});
        } else {
            fs::remove(entry.path(), ec);
        }
    });
    // Newest first; whatever goes past the bounds is removed.
    std::sort(entries.begin(), entries.end());
    // Because kept only grows, once one entry passes the byte bound, every older entry is removed
    // as well, however small.
    std::uintmax_t kept = 0;
    CacheIndex left;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        kept += entries[i].size;
        const std::string key = entries[i].path.stem().string();
        std::error_code ec;
        if (i >= kMaxEntries || kept > kMaxBytes)
            fs::remove(entries[i].path, ec);
        else
            left.insert(index.extract(key));
    }
    index.swap(left);
}

}  // namespace PdfDrv::detail
