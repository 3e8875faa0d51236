/*
 * Draws each combo item by copying its picture into the item's rectangle. One empty string is
 * appended per item so the base class keeps a matching item count. Item height and width come from
 * the stored sizes; an index with no item draws nothing and measures -1.
 */
#include "gui/image_combobox.h"

#include <wx/dcmemory.h>

#include <algorithm>

namespace setup::gui {

ImageItem ImageItem::FromBitmaps(const wxBitmap& normal, const wxBitmap& highlighted) {
    // Taking the smaller of each dimension keeps Blit inside both bitmaps: pictures of 274 x 19
    // and 270 x 20 give an item of 270 x 19.
    return {normal, highlighted, std::min(normal.GetWidth(), highlighted.GetWidth()),
            std::min(normal.GetHeight(), highlighted.GetHeight())};
}

ImageCombobox::ImageCombobox(wxWindow* parent, wxWindowID id)
    : wxOwnerDrawnComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxCB_READONLY) {}

void ImageCombobox::SetItems(std::vector<ImageItem> items) {
    Clear();
    m_items = std::move(items);
    for (std::size_t i = 0; i < m_items.size(); ++i) Append(wxString());
    if (!m_items.empty()) SetSelection(0);
}

const ImageItem* ImageCombobox::ItemAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size() ? &m_items[index]
                                                                          : nullptr;
}

void ImageCombobox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    const ImageItem* entry = ItemAt(item);
    if (entry == nullptr) return;
    // The highlighted picture is used only for the selected row of the open list; the closed
    // control always shows the normal picture.
    const bool highlighted = IsPopupShown() && (flags & wxODCB_PAINTING_SELECTED) != 0;
    wxMemoryDC source;
    source.SelectObjectAsSource(highlighted ? entry->highlighted : entry->normal);
    dc.Blit(rect.GetTopLeft(), wxSize(entry->width, entry->height), &source, wxPoint(0, 0));
}

wxCoord ImageCombobox::OnMeasureItem(size_t item) const {
    const ImageItem* entry = ItemAt(static_cast<int>(item));
    return entry == nullptr ? -1 : entry->height;
}

wxCoord ImageCombobox::OnMeasureItemWidth(size_t item) const {
    const ImageItem* entry = ItemAt(static_cast<int>(item));
    return entry == nullptr ? -1 : entry->width;
}

}  // namespace setup::gui
