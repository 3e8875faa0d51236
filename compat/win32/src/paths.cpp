/*
 * Splits a wide-character path into directory, file name and extension, and copies each into the
 * caller's optional buffer. Each buffer and size pair is validated first. All lengths are then
 * checked before anything is copied, so on EINVAL or ERANGE each given buffer holds an empty
 * string rather than partial output.
 */
#include "win32/paths.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "win32/text.h"

namespace {

// One output: a caller buffer, its capacity in WCHAR units including the terminator, and the slice
// of the path it receives.
struct Part {
    WCHAR* buffer;
    std::size_t size;
    std::u16string_view text;
};

// A buffer and its size must be given together or omitted together; a null buffer with size 5
// fails, as does a buffer with size 0.
bool Consistent(const Part& part) {
    return (part.buffer == nullptr) == (part.size == 0);
}

void Clear(Part* parts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (parts[i].buffer != nullptr) parts[i].buffer[0] = 0;
    }
}

}  // namespace

extern "C" int _wsplitpath_s(const WCHAR* path, WCHAR* drive, std::size_t driveSize, WCHAR* dir,
                             std::size_t dirSize, WCHAR* fname, std::size_t fnameSize, WCHAR* ext,
                             std::size_t extSize) {
    Part parts[] = {
        {drive, driveSize, {}}, {dir, dirSize, {}}, {fname, fnameSize, {}}, {ext, extSize, {}}};
    for (const Part& part : parts) {
        if (!Consistent(part)) {
            Clear(parts, 4);
            return EINVAL;
        }
    }
    if (path == nullptr) {
        Clear(parts, 4);
        return EINVAL;
    }
    const std::u16string_view all = win32::WideView(path);
    // Either separator counts. For a/b\c.txt the last separator is at index 3, so dir is a/b\,
    // fname c and ext .txt.
    const std::size_t slash = all.find_last_of(u"/\\");
    const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    const std::u16string_view name = all.substr(nameStart);
    // Only the file name is searched, so dots in folder names are ignored, and only the last dot
    // splits: a.tar.gz gives a.tar and .gz.
    const std::size_t dot = name.rfind(u'.');
    parts[1].text = all.substr(0, nameStart);
    parts[2].text = dot == std::u16string_view::npos ? name : name.substr(0, dot);
    parts[3].text = dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
    for (const Part& part : parts) {
        // Text must be shorter than its buffer to leave room for the terminator: four units need a
        // size of at least five.
        if (part.buffer != nullptr && part.text.size() >= part.size) {
            Clear(parts, 4);
            return ERANGE;
        }
    }
    for (const Part& part : parts) {
        if (part.buffer == nullptr) continue;
        if (!part.text.empty())
            std::memcpy(part.buffer, part.text.data(), part.text.size() * sizeof(WCHAR));
        part.buffer[part.text.size()] = 0;
    }
    return 0;
}
