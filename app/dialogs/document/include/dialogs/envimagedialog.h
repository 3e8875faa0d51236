// The envelope background image dialog's window over its model: the page in
// a scrollable, zoomable preview with the selection rectangle the mouse moves
// and resizes, the area and pasting choices and the guide picture with its
// marker.
#pragma once

#include <wx/timer.h>

#include "dialogs/documentdialog.h"
#include "dialogs/envimage.h"

namespace dialogs {

inline constexpr UINT IDD_ENVELOPE_IMAGE = 506;
inline constexpr UINT IDC_ZOOM_SLIDER = 32968;
inline constexpr UINT IDC_PREVIEW = 32969;
inline constexpr UINT IDC_PREVIEW_HSCROLL = 32970;
inline constexpr UINT IDC_PREVIEW_VSCROLL = 32971;
inline constexpr UINT IDC_ZOOM_TEXT = 1106;
inline constexpr UINT IDC_REGION_FRONT = 32951;  // then back panel, whole sheet
inline constexpr UINT IDC_PASTING_1 = 32954;     // then pasting type 2
inline constexpr UINT IDC_GUIDE = 32980;
inline constexpr UINT IDC_HINT_PICTURE = 32983;
inline constexpr UINT IDB_HINT = 188;

// Draws the form image page into the preview; the application's page-image
// cache stands behind it.
class IBackgroundPreview {
public:
    // The page at the zoom with its top-left at origin.
    virtual void DrawPage(wxDC& dc, const wxPoint& origin, double zoom, UINT imageId,
                          const DBLSIZE& pageSize) = 0;
    // The zoom is changing: with movePictures the current pictures become
    // the previous generation, shown stretched.
    virtual void OnZoomChanging(double zoom, bool movePictures) = 0;
    // The zoom has settled: the pictures are drawn anew at it.
    virtual void OnZoomSettled(double zoom) = 0;

protected:
    ~IBackgroundPreview() = default;
};

// A blank page with its edge, for a preview without pictures.
class BlankPagePreview final : public IBackgroundPreview {
public:
    void DrawPage(wxDC& dc, const wxPoint& origin, double zoom, UINT imageId,
                  const DBLSIZE& pageSize) override;
    void OnZoomChanging(double /*zoom*/, bool /*movePictures*/) override {}
    void OnZoomSettled(double /*zoom*/) override {}
};

class CSelectEnvBackGroundImageDlg final : public DocumentDialog {
public:
    // The caller sets the model's page, paper and orientation before Create
    // and reads the area, pasting type and selection after IDOK.
    CSelectEnvBackGroundImageDlg(CSelectEnvBackGroundImageModel& model, IBackgroundPreview& preview)
        : m_model(model), m_preview(preview), m_settleTimer(this) {}

    bool Create(wxWindow* parent);
    const CSelectEnvBackGroundImageModel& Model() const noexcept { return m_model; }
    // The scroll positions of the preview.
    int ScrollH() const noexcept { return m_h; }
    int ScrollV() const noexcept { return m_v; }

    // 500 ms after the last zoom change the pictures are drawn anew.
    static constexpr int kZoomSettleMs = 500;

private:
    void BindScrolling();
    void BindMouse();
    void OnScroll(bool horizontal, ScrollAction action, int thumb);
    void OnSlider(SliderAction action, int position);
    void OnZoomSettled();
    void UpdateScrollRanges();
    void ShowZoom();
    void PaintPreview(wxDC& dc);
    void PaintGuide(wxDC& dc);
    void RefreshPictures();
    wxSize PreviewSize() const;

    CSelectEnvBackGroundImageModel& m_model;
    IBackgroundPreview& m_preview;
    wxTimer m_settleTimer;
    int m_h = 0;
    int m_v = 0;
};

}  // namespace dialogs
