#include "cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "file_copy.h"

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;

// What the cache may hold in all; least recently used entries go first.
constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} << 20;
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
        const std::size_t piece = std::min<std::size_t>(size, G_MAXSSIZE);
        g_checksum_update(m_checksum, bytes, static_cast<gssize>(piece));
        bytes += piece;
        size -= piece;
    }
}

void Sha256::Add(std::string_view text) {
    Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string Sha256::Hex() {
    return g_checksum_get_string(m_checksum);
}

ConversionCache::ConversionCache(std::string folder) : m_folder(std::move(folder)) {}

std::string ConversionCache::EntryPath(const std::string& key) const {
    return m_folder + "/" + key + ".pdf";
}

std::string ConversionCache::Find(const std::string& key) const {
    if (m_folder.empty()) return {};
    std::string path = EntryPath(key);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // Used now: the last to go.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    return path;
}

std::string ConversionCache::Store(const std::string& pdf, const std::string& key) const {
    std::error_code ec;
    if (m_folder.empty() || fs::file_size(pdf, ec) > kMaxBytes || ec) return {};
    std::string path = EntryPath(key);
    if (!PlaceFile(pdf, path, Placement::Move)) return {};
    Trim();
    return path;
}

void ConversionCache::Trim() const {
    struct Entry {
        fs::file_time_type used;
        std::uintmax_t size;
        fs::path path;
        bool operator<(const Entry& other) const { return used > other.used; }
    };
    std::vector<Entry> entries;
    const fs::file_time_type staleBefore = fs::file_time_type::clock::now() - kStaleCopy;
    ForEachEntry(m_folder, [&](const fs::directory_entry& entry) {
        std::error_code ec;
        const fs::file_time_type used = entry.last_write_time(ec);
        if (ec || !entry.is_regular_file(ec)) return;
        if (entry.path().extension() == ".pdf")
            entries.push_back({used, entry.file_size(ec), entry.path()});
        else if (used < staleBefore)
            fs::remove(entry.path(), ec);
    });
    // Newest first; whatever goes past the bounds is removed.
    std::sort(entries.begin(), entries.end());
    std::uintmax_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        kept += entries[i].size;
        std::error_code ec;
        if (i >= kMaxEntries || kept > kMaxBytes) fs::remove(entries[i].path, ec);
    }
}

}  // namespace PdfDrv::detail
