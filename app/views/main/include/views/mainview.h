// The main editing view: the scrolling window in the middle of the main
// frame. It forwards its paint, size, scroll, mouse, key, focus and timer
// events to CMainViewCore, draws what the core's paint plan names through
// the view's page-image caches, and repaints when a cache tells its message
// window that a picture is ready.
#pragma once

#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "document/docchanges.h"
#include "views/mainviewcore.h"
#include "views/smallcontrols.h"
#include "views/viewmessagewindow.h"

class wxButton;
class wxChoice;
class wxTextCtrl;

namespace views {

// What the view asks of the main frame; each empty function answers as a
// frame without that part would (no indicator, flags clear, no list).
struct MainViewFrameLink {
    std::function<void(int percent)> showZoomIndicator;
    std::function<void()> updateContextCategory;
    std::function<void(bool xDiffers, bool yDiffers, double x, double y)> showPositionEdits;
    std::function<void(bool widthDiffers, bool heightDiffers, double width, double height)>
        showSizeEdits;
    // The ribbon's prefix (true) or suffix box.
    std::function<std::u16string(bool prefix)> affixBoxText;
    std::function<void(bool prefix, const std::u16string& text)> setAffixBoxText;
    std::function<void(const std::u16string& text, bool prefix)> refreshAffixHistory;
    std::function<bool()> isEnvelopeImporting;
    std::function<bool()> isPackageDialogUsed;
    std::function<const CsvLoad*()> addressList;
    // The guidance button: the mail-form guidance, shown modally.
    std::function<void()> showGuidance;
};

// The child controls of the panel modes.
constexpr UINT IDC_ADDRESS_FIELD_COMBO = 59650;
constexpr UINT IDC_ADDRESS_FIELD_LABEL = 59651;
constexpr UINT IDC_GUIDANCE_BUTTON = 59652;
constexpr UINT IDS_ADDRESS_FIELD_LABEL = 40011;
constexpr UINT IDB_GUIDANCE = 58002;

// The mouse tools of the process, which the frame's tool commands set too.
CDrawTools& ProcessDrawTools();

class CFennocView final : public wxWindow, private IMainViewWindow, private IDocObserver {
public:
    CFennocView(wxWindow* parent, CFennocDoc& document, MainViewFrameLink link = {},
                CDrawTools& tools = ProcessDrawTools());
    ~CFennocView() override;
    CFennocView(const CFennocView&) = delete;
    CFennocView& operator=(const CFennocView&) = delete;

    // The document's hints, which the view subscribes to for its life; a
    // loaded address list fills the address-field box with its header
    // fields in column order, the first chosen.
    void OnUpdate(UPDATEHINT hint, const CUpdateInfo* info);
    // The frame's edit mode, which decides what the view shows.
    EDITMODE GetEditMode() const { return m_core->GetEditMode(); }
    // Zoom of the current mode in percent, kept on the page point under the
    // client's centre.
    int GetZoom() const { return m_core->GetZoomPercent(); }
    void SetZoom(int percent) { m_core->ZoomTo(percent); }
    // Page width (1) or whole page (2); the percentage applied.
    int ZoomToFit(int fitType) { return m_core->ZoomToFit(fitType); }
    // The page of the current mail shown in mail navigation (from 1), and
    // whether it is the envelope page.
    void ShowPage(int pageNumber, bool envelopePage = false) {
        m_core->ShowPage(pageNumber, envelopePage);
    }
    // The frame's activation of the view; mouse buttons and the wheel are
    // ignored while it is inactive.
    void OnActivateView(bool active) { m_core->OnActivate(active); }
    // The Delete command and whether it applies.
    void DeleteSelection() { m_core->DeleteSelection(); }
    // Text typed into the ribbon's prefix (or suffix) box.
    void SetPendingAffixText(const std::u16string& text, bool prefix) {
        m_core->SetPendingAffixText(text, prefix);
    }
    bool CanDeleteSelection() const { return m_core->HasMarkSelection(); }

    CMainViewCore& Core() { return *m_core; }
    HWND GetMessageHwnd() const { return m_messages.GetHwnd(); }

private:
    void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* info) override {
        OnUpdate(hint, info);
    }
    void FillAddressFieldCombo();
    // IMainViewWindow.
    void Invalidate(const RECT* client, bool erase) override;
    void Update() override { wxWindow::Update(); }
    void ApplyScrollLayout(const ScrollLayout& layout) override;
    void ShowChildControls(bool show) override;
    void LayoutChildControls(POINT scroll) override;
    void StartTimer(int id, int milliseconds) override;
    void StopTimer(int id) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override { return wxWindow::HasCapture(); }
    void ShowZoomIndicator(int percent) override;
    void UpdateContextCategory() override;
    void ShowPositionEdits(bool xDiffers, bool yDiffers, double x, double y) override;
    void ShowSizeEdits(bool widthDiffers, bool heightDiffers, double width, double height) override;
    std::u16string GetAffixBoxText(bool prefix) const override;
    void SetAffixBoxText(bool prefix, const std::u16string& text) override;
    void RefreshAffixHistory(const std::u16string& text, bool prefix) override;
    bool IsEnvelopeImporting() const override;
    bool IsPackageDialogUsed() const override;
    const CsvLoad* GetAddressList() const override;

    void CreateChildControls();
    void BindEvents();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCacheMessage(UINT message);

    MainViewFrameLink m_link;
    CViewMessageWindow m_messages;
    std::unique_ptr<CMainViewCore> m_core;
    std::optional<DocSubscription> m_subscription;
    std::map<int, wxTimer> m_timers;
    wxChoice* m_addressField = nullptr;
    wxTextCtrl* m_addressLabel = nullptr;
    wxButton* m_guidance = nullptr;
    CPopupCtrl* m_popup = nullptr;
    CRegionTabCtrl m_regionTab;
};

}  // namespace views
