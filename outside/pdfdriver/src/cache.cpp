#include "cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#include "file_copy.h"

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;

// Import converts each document twice; a few documents' worth is enough.
constexpr std::size_t kMaxEntries = 32;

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
    const std::string path = EntryPath(key);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string();
}

std::string ConversionCache::Store(const std::string& pdf, const std::string& key) const {
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    std::string path = EntryPath(key);
    if (!PlaceFile(pdf, path, Placement::Move)) return {};
    Trim();
    return path;
}

void ConversionCache::Trim() const {
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    std::error_code ec;
    ForEachEntry(m_folder, [&](const fs::directory_entry& entry) {
        if (entry.path().extension() == ".pdf")
            entries.emplace_back(entry.last_write_time(ec), entry.path());
    });
    if (entries.size() <= kMaxEntries) return;
    std::sort(entries.begin(), entries.end());
    for (std::size_t i = 0; i + kMaxEntries < entries.size(); ++i)
        fs::remove(entries[i].second, ec);
}

}  // namespace PdfDrv::detail
