// Copying files, whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace PdfDrv::detail {

using ChunkSink = std::function<void(const unsigned char* bytes, std::size_t size)>;

// What a source must be to be read. Every source is a regular file, opened
// without waiting (a FIFO or a device in its place is refused, not read).
struct SourceRule {
    bool followLinks = true;
    // The size it must have; no byte past it is read.
    std::optional<std::uintmax_t> size;
};

// Reads the file at from to its end, handing each chunk to sink. False when
// it cannot be read.
bool ReadWhole(const std::string& from, const ChunkSink& sink);

// Copies the bytes of the file at from into the open file out, handing each
// chunk to sink as well when one is given. False on a read or write failure.
bool CopyInto(const std::string& from, int out, const ChunkSink& sink = {});

enum class Placement { Move, Copy };

enum class Copied {
    Placed,   // the copy is in place
    Refused,  // the source could not be read whole, or accept said no
    Failed,   // the copy could not be written or put in place
};

// Copies the file at from into a new file beside to, handing each chunk to
// sink, and puts it in place of to (complete or not at all) only when
// accept() agrees after the last chunk. A source that does not keep to
// rule is refused.
Copied PlaceCheckedCopy(const std::string& from, const std::string& to, const ChunkSink& sink,
                        const std::function<bool()>& accept, const SourceRule& rule = {});

// Puts the file at from in place of the file at to, replacing one there, so
// that to is either the complete file or unchanged. Move renames when both
// are on one file system; otherwise (and for Copy) the bytes go into a new
// file beside to, which is then renamed.
bool PlaceFile(const std::string& from, const std::string& to, Placement how);

// Hands each entry of the folder to visit; a folder that cannot be read, or
// an entry that cannot be, ends the walk (without an exception).
template <typename Visit>
void ForEachEntry(const std::filesystem::path& folder, Visit visit) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        visit(*it);
    }
}

}  // namespace PdfDrv::detail
