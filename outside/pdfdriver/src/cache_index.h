// The index of the conversion cache: for each entry, the SHA-256 and size of
// its PDF as it was kept, so that an entry changed behind the cache's back
// is known; and the lock every run holds while it reads or changes the
// index or the entries.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "win32/unique_fd.h"

namespace PdfDrv::detail {

// The index and its lock file, beside the entries.
inline constexpr std::string_view kCacheIndexName = "index";
inline constexpr std::string_view kCacheLockName = "index.lock";

struct EntryRecord {
    std::string digest;  // SHA-256 of the PDF, lower-case hex
    std::uintmax_t size = 0;
};

// By the entry's key.
using CacheIndex = std::map<std::string, EntryRecord>;

// The index in the file at path: an absent file is an empty index; nullopt
// when the file is damaged (not an index, cut short, too large, a record
// that does not read).
std::optional<CacheIndex> ReadCacheIndex(const std::string& path);
// Writes the index whole in place of the file at path; false when it cannot.
bool WriteCacheIndex(const std::string& path, const CacheIndex& index);

// Whether text is a key or a digest: 64 lower-case hex digits.
bool IsDigest(const std::string& text);

// The lock file of the folder, held exclusively for the object's life; a
// lock another run keeps for longer than a few seconds is not had.
class CacheLock {
public:
    explicit CacheLock(const std::string& folder);
    bool Held() const { return m_held; }

private:
    win32::UniqueFd m_fd;
    bool m_held = false;
};

}  // namespace PdfDrv::detail
