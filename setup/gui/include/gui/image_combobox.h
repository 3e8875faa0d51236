// A drop-down list of pictures: each item shows its normal picture, or its
// highlighted one while the list is open and the item is selected.
#pragma once

#include <wx/bitmap.h>
#include <wx/odcombo.h>

#include <vector>

namespace setup::gui {

struct ImageItem {
    wxBitmap normal;
    wxBitmap highlighted;
    int width = 0;  // the area copied: the pictures' own size
    int height = 0;

    // An item copies no more than both pictures hold.
    static ImageItem FromBitmaps(const wxBitmap& normal, const wxBitmap& highlighted);
};

class ImageCombobox : public wxOwnerDrawnComboBox {
public:
    ImageCombobox(wxWindow* parent, wxWindowID id);

    // Replaces the items (one empty entry each).
    void SetItems(std::vector<ImageItem> items);
    const ImageItem* ItemAt(int index) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    std::vector<ImageItem> m_items;
};

}  // namespace setup::gui
