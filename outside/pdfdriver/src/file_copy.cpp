/*
 * Copies files through a checked open of the source: ReadChunks streams a source in 64 KiB chunks
 * to a callback, and CopyBytes also writes each chunk to an open descriptor. PlaceCheckedCopy
 * copies into a temporary file beside the target and renames it over the target only after a
 * complete, accepted copy. PlaceFile tries a plain rename first and falls back to that copy.
 */
#include "file_copy.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "win32/unique_fd.h"
#include "win32/write_all.h"

namespace PdfDrv::detail {
namespace {

enum class Transfer { Done, ReadFailed, WriteFailed };

// The source opened for reading when it keeps to rule; invalid otherwise.
win32::UniqueFd OpenSource(const std::string& from, const SourceRule& rule) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path when links are not to be
    // followed.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (rule.followLinks ? 0 : O_NOFOLLOW);
    win32::UniqueFd in(::open(from.c_str(), flags));
    struct stat info {};
    // The checks run on the opened descriptor, so they concern the very file that will be read,
    // not whatever the path names later.
    if (!in || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return win32::UniqueFd();
    if (rule.size && static_cast<std::uintmax_t>(info.st_size) != *rule.size)
        return win32::UniqueFd();
    return in;
}

// Reads the file at from to its end, handing each chunk to take; take's
// false ends the read as a failed write.
Transfer ReadChunks(const std::string& from,
                    const std::function<bool(const unsigned char*, std::size_t)>& take,
                    const SourceRule& rule = {}) {
    const win32::UniqueFd in = OpenSource(from, rule);
    if (!in) return Transfer::ReadFailed;
    std::array<unsigned char, 1 << 16> buffer{};
    std::uintmax_t total = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Transfer::ReadFailed;
        if (n == 0) return Transfer::Done;
        total += static_cast<std::uintmax_t>(n);
        // Grown since it was opened: not the file it was said to be.
        if (rule.size && total > *rule.size) return Transfer::ReadFailed;
        if (!take(buffer.data(), static_cast<std::size_t>(n))) return Transfer::WriteFailed;
    }
}

Transfer CopyBytes(const std::string& from, int out, const ChunkSink& sink,
                   const SourceRule& rule = {}) {
    return ReadChunks(
        from,
        [&](const unsigned char* bytes, std::size_t size) {
            // The sink sees each chunk before it is written, so it also sees the bytes of a copy
            // that later fails.
            if (sink) sink(bytes, size);
            return win32::WriteAll(out, bytes, size);
        },
        rule);
}

}  // namespace

bool ReadWhole(const std::string& from, const ChunkSink& sink) {
    return ReadChunks(from, [&](const unsigned char* bytes, std::size_t size) {
               sink(bytes, size);
               return true;
           }) == Transfer::Done;
}

bool CopyInto(const std::string& from, int out, const ChunkSink& sink) {
    return CopyBytes(from, out, sink) == Transfer::Done;
}

Copied PlaceCheckedCopy(const std::string& from, const std::string& to, const ChunkSink& sink,
                        const std::function<bool()>& accept, const SourceRule& rule) {
    const std::filesystem::path target(to);
    // The temporary file is made in the target's own folder so that the final rename stays on one
    // file system and replaces the target in one step.
    std::string temp = (target.parent_path() / ".pdfdrv-XXXXXX").string();
    win32::UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out) return Copied::Failed;
    Copied result = Copied::Failed;
    // mkostemp creates the file readable only by its owner, so the copy gets 0644 before any byte
    // goes in.
    if (::fchmod(out.get(), 0644) == 0) {
        const Transfer transfer = CopyBytes(from, out.get(), sink, rule);
        // accept is asked only after a complete read; a write failure falls through to Failed.
        if (transfer == Transfer::ReadFailed || (transfer == Transfer::Done && accept && !accept()))
            result = Copied::Refused;
        else if (transfer == Transfer::Done && ::fsync(out.get()) == 0 && out.Close() &&
                 std::rename(temp.c_str(), to.c_str()) == 0)
            result = Copied::Placed;
    }
    // Any result but Placed leaves no temporary file behind.
    if (result != Copied::Placed) ::unlink(temp.c_str());
    return result;
}

bool PlaceFile(const std::string& from, const std::string& to, Placement how) {
    if (how == Placement::Move) {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        // Only a rename across file systems (EXDEV) falls back to copying; any other rename error
        // fails.
        if (errno != EXDEV) return false;
    }
    return PlaceCheckedCopy(from, to, {}, {}) == Copied::Placed;
}

}  // namespace PdfDrv::detail
