// The imported form image's page in the envelope background image dialog,
// drawn by a page-image cache of the dialog's own: the page is rendered
// asynchronously and the dialog repainted when its picture arrives.
#pragma once

#include <memory>

#include "dialogs/envimagedialog.h"

class CFennocDoc;
class CPageDrawingManager;
class wxWindow;

namespace views {
class CViewMessageWindow;
}  // namespace views

namespace shell {

class FormImagePreview final : public dialogs::IBackgroundPreview {
public:
    explicit FormImagePreview(CFennocDoc& document);
    ~FormImagePreview();
    FormImagePreview(const FormImagePreview&) = delete;
    FormImagePreview& operator=(const FormImagePreview&) = delete;

    // The dialog, once created: repainted when a picture arrives. Until
    // then the page is drawn blank.
    void Attach(wxWindow& dialog);

    void DrawPage(wxDC& dc, const wxPoint& origin, double zoom, UINT imageId,
                  const DBLSIZE& pageSize) override;
    void OnZoomChanging(double zoom, bool movePictures) override;
    void OnZoomSettled(double zoom) override;

private:
    CFennocDoc& m_document;
    wxWindow* m_dialog = nullptr;
    std::unique_ptr<views::CViewMessageWindow> m_messages;
    // Goes before the message window it tells.
    std::unique_ptr<CPageDrawingManager> m_cache;
};

}  // namespace shell
