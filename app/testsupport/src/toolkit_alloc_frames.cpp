// The toolkit's allocation entry points, defined in the window tests'
// programs of the sanitizer build. The toolkit's libraries are built
// without frame pointers, so the leak checker's stack of what they allocate
// through GLib ends at g_malloc; a call from another library (GTK, GDK,
// GIO, GObject, pango, the toolkit's C++ layer) lands here instead, in a
// frame the checker can walk through, and its report names the caller. Each
// keeps GLib's own contract: zero bytes give null, a failed allocation or a
// size that overflows ends the program with GLib's error, the try_ forms
// give null instead. GLib's calls inside itself still reach its own.
#if defined(__SANITIZE_ADDRESS__)

#include <glib.h>

#include <cstdlib>
#include <cstring>

namespace {

bool Overflows(gsize blocks, gsize blockBytes) {
    return blockBytes > 0 && blocks > G_MAXSIZE / blockBytes;
}

[[noreturn]] void FailedToAllocate(gsize bytes) {
    g_error("failed to allocate %" G_GSIZE_FORMAT " bytes", bytes);
    std::abort();
}

[[noreturn]] void OverflowAllocating(gsize blocks, gsize blockBytes) {
    g_error("overflow allocating %" G_GSIZE_FORMAT "*%" G_GSIZE_FORMAT " bytes", blocks,
            blockBytes);
    std::abort();
}

}  // namespace

// Each keeps a frame of its own, from which the checker reads its caller.
#define TOOLKIT_FRAME extern "C" __attribute__((noinline, visibility("default")))

TOOLKIT_FRAME gpointer g_malloc(gsize n_bytes) {
    if (n_bytes == 0) return nullptr;
    gpointer memory = std::malloc(n_bytes);
    if (memory == nullptr) FailedToAllocate(n_bytes);
    return memory;
}

TOOLKIT_FRAME gpointer g_malloc0(gsize n_bytes) {
    if (n_bytes == 0) return nullptr;
    gpointer memory = std::calloc(1, n_bytes);
    if (memory == nullptr) FailedToAllocate(n_bytes);
    return memory;
}

TOOLKIT_FRAME gpointer g_realloc(gpointer mem, gsize n_bytes) {
    if (n_bytes == 0) {
        std::free(mem);
        return nullptr;
    }
    gpointer memory = std::realloc(mem, n_bytes);
    if (memory == nullptr) FailedToAllocate(n_bytes);
    return memory;
}

TOOLKIT_FRAME gpointer g_try_malloc(gsize n_bytes) {
    return n_bytes == 0 ? nullptr : std::malloc(n_bytes);
}

TOOLKIT_FRAME gpointer g_try_malloc0(gsize n_bytes) {
    return n_bytes == 0 ? nullptr : std::calloc(1, n_bytes);
}

TOOLKIT_FRAME gpointer g_try_realloc(gpointer mem, gsize n_bytes) {
    if (n_bytes == 0) {
        std::free(mem);
        return nullptr;
    }
    return std::realloc(mem, n_bytes);
}

TOOLKIT_FRAME gpointer g_malloc_n(gsize n_blocks, gsize n_block_bytes) {
    if (Overflows(n_blocks, n_block_bytes)) OverflowAllocating(n_blocks, n_block_bytes);
    return g_malloc(n_blocks * n_block_bytes);
}

TOOLKIT_FRAME gpointer g_malloc0_n(gsize n_blocks, gsize n_block_bytes) {
    if (Overflows(n_blocks, n_block_bytes)) OverflowAllocating(n_blocks, n_block_bytes);
    return g_malloc0(n_blocks * n_block_bytes);
}

TOOLKIT_FRAME gpointer g_realloc_n(gpointer mem, gsize n_blocks, gsize n_block_bytes) {
    if (Overflows(n_blocks, n_block_bytes)) OverflowAllocating(n_blocks, n_block_bytes);
    return g_realloc(mem, n_blocks * n_block_bytes);
}

TOOLKIT_FRAME gpointer g_try_malloc_n(gsize n_blocks, gsize n_block_bytes) {
    return Overflows(n_blocks, n_block_bytes) ? nullptr : g_try_malloc(n_blocks * n_block_bytes);
}

TOOLKIT_FRAME gpointer g_try_malloc0_n(gsize n_blocks, gsize n_block_bytes) {
    return Overflows(n_blocks, n_block_bytes) ? nullptr : g_try_malloc0(n_blocks * n_block_bytes);
}

TOOLKIT_FRAME gpointer g_try_realloc_n(gpointer mem, gsize n_blocks, gsize n_block_bytes) {
    return Overflows(n_blocks, n_block_bytes) ? nullptr
                                              : g_try_realloc(mem, n_blocks * n_block_bytes);
}

TOOLKIT_FRAME gchar* g_strdup(const gchar* str) {
    if (str == nullptr) return nullptr;
    const gsize length = std::strlen(str) + 1;
    auto* copy = static_cast<gchar*>(g_malloc(length));
    std::memcpy(copy, str, length);
    return copy;
}

TOOLKIT_FRAME gchar* g_strndup(const gchar* str, gsize n) {
    if (str == nullptr) return nullptr;
    auto* copy = static_cast<gchar*>(g_malloc_n(n + 1, 1));
    std::strncpy(copy, str, n);
    copy[n] = '\0';
    return copy;
}

TOOLKIT_FRAME gpointer g_memdup2(gconstpointer mem, gsize byte_size) {
    if (mem == nullptr || byte_size == 0) return nullptr;
    gpointer copy = g_malloc(byte_size);
    std::memcpy(copy, mem, byte_size);
    return copy;
}

#endif
