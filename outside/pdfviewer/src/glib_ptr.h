// Owners of the GLib and poppler-glib objects the library holds.
#pragma once

#include <glib.h>
#include <poppler.h>

#include <memory>

namespace pdfviewer {

// One deleter for every type the library holds: strings and rectangle arrays go to g_free, errors
// to g_error_free, GBytes to g_bytes_unref, and the GObject types drop a reference with
// g_object_unref.
struct GRelease {
    void operator()(GError* error) const noexcept { g_error_free(error); }
    void operator()(gchar* text) const noexcept { g_free(text); }
    void operator()(PopplerDocument* document) const noexcept { g_object_unref(document); }
    void operator()(PopplerPage* page) const noexcept { g_object_unref(page); }
    void operator()(PopplerRectangle* rectangles) const noexcept { g_free(rectangles); }
    void operator()(GFile* file) const noexcept { g_object_unref(file); }
    void operator()(GFileInputStream* stream) const noexcept { g_object_unref(stream); }
    void operator()(GBytes* bytes) const noexcept { g_bytes_unref(bytes); }
};
// A GPtr releases through the overload for its pointee when it goes; std::unique_ptr never calls
// the deleter on null.
template <class T>
using GPtr = std::unique_ptr<T, GRelease>;

}  // namespace pdfviewer
