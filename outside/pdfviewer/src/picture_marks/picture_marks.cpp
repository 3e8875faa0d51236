/*
 * Stands in for cairo_surface_set_mime_data for the whole process and calls cairo's own through
 * dlsym(RTLD_NEXT). Marks of any other type, or with null or failed arguments, pass through
 * unchanged. A unique-id mark gets a content key appended: the file this thread draws, set by a
 * DrawnFile on the stack, else a digest of an image surface's pixels, else a serial number.
 * PictureMarksInForce checks that the process resolves the name to this function.
 */
#include "picture_marks.h"

#include <cairo.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The file whose pages this thread draws; 0: none known.
thread_local std::uint64_t t_drawnFile = 0;

using SetMimeData = cairo_status_t (*)(cairo_surface_t*, const char*, const unsigned char*,
                                       unsigned long, cairo_destroy_func_t, void*);

// Looked up once; the static's initialization is thread-safe, and null means cairo's own was not
// found.
SetMimeData Cairos() {
    static const auto set =
        reinterpret_cast<SetMimeData>(dlsym(RTLD_NEXT, "cairo_surface_set_mime_data"));
    return set;
}

// Only these three formats differ from 32 bits; every other format is digested as 32 bits a pixel.
int BitsPerPixel(cairo_format_t format) {
    switch (format) {
        case CAIRO_FORMAT_A1:
            return 1;
        case CAIRO_FORMAT_A8:
            return 8;
        case CAIRO_FORMAT_RGB16_565:
            return 16;
        default:
            return 32;
    }
}

// Two lanes of 64 bits over the picture's size and the used bytes of its rows.
class Digest {
public:
    // Whole words are read with memcpy in native byte order, so unaligned rows are fine.
    void Add(const unsigned char* bytes, std::size_t length) {
        std::size_t at = 0;
        for (; at + 8 <= length; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, 8);
            Mix(word);
        }
        // The tail starts from the count of leftover bytes and is mixed even when that count is 0.
        // For 10 bytes, one word is mixed, then (2 << 8 | b8) << 8 | b9.
        std::uint64_t tail = length - at;
        for (; at < length; ++at) tail = (tail << 8) | bytes[at];
        Mix(tail);
    }
    void Add(std::uint64_t value) { Mix(value); }
    // 32 hex digits: 16 for each lane, most significant nibble first.
    std::string Hex() const {
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        for (const std::uint64_t lane : {m_a, m_b}) {
            for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(lane >> shift) & 15];
        }
        return text;
    }

private:
    void Mix(std::uint64_t word) {
        m_a = (m_a ^ word) * 0x100000001b3ULL;
        m_a ^= m_a >> 29;
        m_b = (m_b + word) * 0x9e3779b97f4a7c15ULL;
        m_b ^= m_b >> 31;
    }
    std::uint64_t m_a = 0xcbf29ce484222325ULL;
    std::uint64_t m_b = 0x84222325cbf29ce4ULL;
};

// What sets one picture apart: the file it is drawn from when known, else
// its pixels for a picture in memory, else the surface itself (stored once
// per surface then).
std::string ContentOf(cairo_surface_t* surface) {
    // While a file is known, the pixels are never read.
    if (t_drawnFile != 0) return "file " + std::to_string(t_drawnFile);
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        // Flushed first so drawing still pending on the surface is in the pixel data.
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        if (pixels != nullptr) {
            const int width = cairo_image_surface_get_width(surface);
            const int height = cairo_image_surface_get_height(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            const cairo_format_t format = cairo_image_surface_get_format(surface);
            // Only the used bytes of a row are digested, so stride padding cannot split equal
            // pictures: an A1 row 10 wide is 2 bytes, an ARGB32 row 10 wide is 40.
            const std::size_t row =
                (static_cast<std::size_t>(width) * BitsPerPixel(format) + 7) / 8;
            Digest digest;
            digest.Add(static_cast<std::uint64_t>(width));
            digest.Add(static_cast<std::uint64_t>(height));
            digest.Add(static_cast<std::uint64_t>(format));
            for (int y = 0; y < height; ++y) {
                digest.Add(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                           row);
            }
            return digest.Hex();
        }
    }
    // Atomic, so each call on any thread gets a new number and no two such marks share an id.
    static std::atomic<std::uint64_t> serial{0};
    return "surface " + std::to_string(++serial);
}

}  // namespace

// Every caller's marking of a surface passes here, before cairo's own.
extern "C" __attribute__((visibility("default"))) cairo_status_t cairo_surface_set_mime_data(
    cairo_surface_t* surface, const char* mimeType, const unsigned char* data, unsigned long length,
    cairo_destroy_func_t destroy, void* closure) {
    // On a failure the caller keeps its data, as with cairo's own.
    const SetMimeData set = Cairos();
    // Without cairo's own function, the call fails as cairo does when out of memory.
    if (set == nullptr) return CAIRO_STATUS_NO_MEMORY;
    if (surface == nullptr || mimeType == nullptr || data == nullptr ||
        std::strcmp(mimeType, CAIRO_MIME_TYPE_UNIQUE_ID) != 0 ||
        cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return set(surface, mimeType, data, length, destroy, closure);
    }
    const std::string id =
        std::string(reinterpret_cast<const char*>(data), length) + " " + ContentOf(surface);
    // The new id lives in its own malloc'd buffer, and cairo frees it with std::free when the mark
    // goes.
    auto* copy = static_cast<unsigned char*>(std::malloc(id.size()));
    if (copy == nullptr) return CAIRO_STATUS_NO_MEMORY;
    id.copy(reinterpret_cast<char*>(copy), id.size());
    // Cairo gets the copy, not the caller's data.
    const cairo_status_t status = set(surface, mimeType, copy, id.size(), std::free, copy);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::free(copy);
    } else if (destroy != nullptr) {
        destroy(closure);
    }
    return status;
}

namespace pdfviewer {

// True only when the default lookup of the name finds this function, not cairo's.
bool PictureMarksInForce() {
    return dlsym(RTLD_DEFAULT, "cairo_surface_set_mime_data") ==
           reinterpret_cast<void*>(&cairo_surface_set_mime_data);
}

// The value being replaced is saved, so nested holders restore the outer file when they go.
DrawnFile::DrawnFile(std::uint64_t file) : m_before(t_drawnFile) {
    t_drawnFile = file;
}

DrawnFile::~DrawnFile() {
    t_drawnFile = m_before;
}

}  // namespace pdfviewer
