// Owning pointers to the pango and harfbuzz objects the text code makes.
#pragma once

#include <hb.h>
#include <pango/pangocairo.h>

#include <memory>

namespace Gdiplus {

// One deleter for every owned type, chosen by the pointer's type: GObjects and attribute lists are
// unreferenced, descriptions and iterators freed, and harfbuzz fonts destroyed.
struct PangoRelease {
    void operator()(PangoLayout* layout) const noexcept { g_object_unref(layout); }
    void operator()(PangoContext* context) const noexcept { g_object_unref(context); }
    void operator()(PangoFont* font) const noexcept { g_object_unref(font); }
    void operator()(PangoFontDescription* description) const noexcept {
        pango_font_description_free(description);
    }
    void operator()(PangoAttrList* attributes) const noexcept { pango_attr_list_unref(attributes); }
    void operator()(PangoLayoutIter* iter) const noexcept { pango_layout_iter_free(iter); }
    void operator()(hb_font_t* font) const noexcept { hb_font_destroy(font); }
};
// A PangoPtr of a type with no matching overload above does not compile where it is destroyed.
template <typename T>
using PangoPtr = std::unique_ptr<T, PangoRelease>;

}  // namespace Gdiplus
