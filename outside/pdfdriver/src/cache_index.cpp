/*
 * Reads, writes and locks the conversion cache's index: a fixed header followed by one "<key>
 * <digest> <size>" line per entry. ReadCacheIndex rejects the whole file if any line does not read
 * or any key repeats. WriteCacheIndex renames a complete temporary file over the index, so a
 * reader under the lock sees either the old index or the new one.
 */
#include "cache_index.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>

#include "win32/write_all.h"

namespace PdfDrv::detail {
namespace {

constexpr std::string_view kHeader = "tolvane conversion cache 1\n";
// Far more than the records of the entries the cache may hold.
constexpr std::size_t kMaxIndexBytes = std::size_t{1} << 20;
constexpr std::size_t kDigestLength = 64;
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

// The whole file, at most kMaxIndexBytes; nullopt when it cannot be read or
// is larger.
std::optional<std::string> ReadBounded(int fd) {
    // One byte more than the bound is read for, so a larger file shows as have > kMaxIndexBytes
    // instead of passing cut short.
    std::string text(kMaxIndexBytes + 1, '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > kMaxIndexBytes) return std::nullopt;
    text.resize(have);
    return text;
}

// "<key> <digest> <size>"; false when the line is not such a record.
bool ReadRecord(std::string_view line, std::string& key, EntryRecord& record) {
    // The shortest record is 64 + 1 + 64 + 1 + one digit = 131 bytes, which is the 2 *
    // kDigestLength + 3 checked here.
    if (line.size() < 2 * kDigestLength + 3 || line[kDigestLength] != ' ' ||
        line[2 * kDigestLength + 1] != ' ') {
        return false;
    }
    key = std::string(line.substr(0, kDigestLength));
    record.digest = std::string(line.substr(kDigestLength + 1, kDigestLength));
    const std::string_view size = line.substr(2 * kDigestLength + 2);
    // from_chars must use up the rest of the line, so sizes such as "12x" or "-5" are rejected.
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), record.size);
    return IsDigest(key) && IsDigest(record.digest) && error == std::errc() &&
           end == size.data() + size.size();
}

}  // namespace

bool IsDigest(const std::string& text) {
    return text.size() == kDigestLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<CacheIndex> ReadCacheIndex(const std::string& path) {
    const win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // Only an absent file counts as an empty index; any other open failure counts as damage, and
    // LoadIndex then rebuilds the index.
    if (!fd) return errno == ENOENT ? std::optional<CacheIndex>(CacheIndex{}) : std::nullopt;
    const std::optional<std::string> text = ReadBounded(fd.get());
    // starts_with guarantees text is not empty before back(). A final newline means every record
    // below ends in one, so find never returns npos.
    if (!text || !text->starts_with(kHeader) || text->back() != '\n') return std::nullopt;
    CacheIndex index;
    std::string_view rest = std::string_view(*text).substr(kHeader.size());
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string key;
        EntryRecord record;
        if (!ReadRecord(rest.substr(0, end), key, record)) return std::nullopt;
        if (!index.emplace(std::move(key), std::move(record)).second) return std::nullopt;
        rest.remove_prefix(end + 1);
    }
    return index;
}

bool WriteCacheIndex(const std::string& path, const CacheIndex& index) {
    std::string text(kHeader);
    for (const auto& [key, record] : index) {
        text += key + ' ' + record.digest + ' ' + std::to_string(record.size) + '\n';
    }
    // The temporary sits beside the index, so the rename stays within one file system. Its name
    // has no .pdf extension, so Trim removes it only once it is older than kStaleCopy.
    std::string temp = (std::filesystem::path(path).parent_path() / ".index-XXXXXX").string();
    win32::UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out) return false;
    const bool written = win32::WriteAll(out.get(), text.data(), text.size()) &&
                         ::fsync(out.get()) == 0 && out.Close() &&
                         std::rename(temp.c_str(), path.c_str()) == 0;
    if (!written) ::unlink(temp.c_str());
    return written;
}

CacheLock::CacheLock(const std::string& folder)
    : m_fd(::open((folder + "/" + std::string(kCacheLockName)).c_str(),
                  O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (!m_fd) return;
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        // A non-blocking attempt is retried every 20 ms for up to 10 s, about 500 tries. Any error
        // other than EWOULDBLOCK or EINTR gives up at once, leaving Held false. The lock lasts as
        // long as m_fd stays open.
        if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= until) return;
        std::this_thread::sleep_for(kLockRetry);
    }
}

}  // namespace PdfDrv::detail
