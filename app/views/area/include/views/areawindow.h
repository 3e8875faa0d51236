// The area-marking windows: the address-area window, opened by the print
// settings window, and the keyword window, opened by the new-document flow.
// Each is a modal window (so it takes the input while a modal window opened
// it) with one view that shows a page of the imported document, lets the
// user drag a rectangle over it, reads the text inside and hands it to the
// document. Closing a window leaves the document's modified flag alone.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <memory>
#include <string>

#include "dialogs/printsetdialog.h"
#include "views/areageometry.h"
#include "views/smallcontrols.h"

class CFennocDoc;
class CPageDrawingManager;
class IMessageBox;
class wxSlider;
class wxStaticText;

namespace views {

class CViewMessageWindow;

// The boxes the windows show; the application's message boxes.
class IAreaMessages {
public:
    // The application's message boxes, shown over owner.
    virtual IMessageBox& Over(wxWindow* owner) = 0;
    // An information box with OK and Cancel; true for OK.
    virtual bool Confirm(wxWindow* owner, const std::u16string& text) = 0;

protected:
    ~IAreaMessages() = default;
};

// What the windows work on; owned by the caller.
struct AreaServices {
    CFennocDoc* document = nullptr;
    IAreaMessages* messages = nullptr;
};

class CSpecifyAreaFrame;

// The view of a window: the page on a scrolled canvas with the rectangle
// dragged over it. The two windows differ in the page shown, how its text
// is read and what becomes of it.
class CSpecifyAreaView : public wxWindow {
public:
    // The form template of the windows.
    static constexpr unsigned int kTemplate = 1110;

    CSpecifyAreaView(CSpecifyAreaFrame& frame, const AreaServices& services);
    ~CSpecifyAreaView() override;
    CSpecifyAreaView(const CSpecifyAreaView&) = delete;
    CSpecifyAreaView& operator=(const CSpecifyAreaView&) = delete;

    // The window placed and the layout made, before it shows.
    void OnInitialUpdate();
    void SetZoom(int percent);

    const CAreaGeometry& Geometry() const noexcept { return m_geometry; }
    const CAreaMarking& Marking() const noexcept { return m_marking; }
    CPageDrawingManager* DrawingManager() const noexcept { return m_manager.get(); }

protected:
    // The page shown, drawn through the cache into the visible canvas.
    virtual void DrawPage(HDC target, const RECT& client, POINT origin) = 0;
    // The text of the marked area (page coordinates): the invoker's result,
    // the text the caller frees.
    virtual long ReadAreaText(RECT area, WCHAR** text) = 0;
    // A text was read: confirmed with the user and handed to the document.
    virtual void TakeText(const std::u16string& text, RECT area) = 0;
    // Whether a finished rectangle's text is read now.
    virtual bool ReadsText() const { return true; }
    virtual void OnPress() {}
    // After each paint.
    virtual void AfterPaint() {}

    // The window closes 200 milliseconds after the paint ended.
    void CloseSoon();
    CFennocDoc& Document() const noexcept { return *m_services.document; }
    IAreaMessages& Messages() const noexcept { return *m_services.messages; }
    CSpecifyAreaFrame& Frame() const noexcept { return m_frame; }

private:
    void MakeDrawingManager();
    void UpdateScrollLayout(const POINT_2D* anchor);
    void Repaint();
    void OnPaint(wxPaintEvent& event);
    void DrawMarkRect(wxDC& dc) const;
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnZoomSettled(wxTimerEvent& event);
    void OnCloseTimer(wxTimerEvent& event);
    void ReadMarkedText();
    void OnCacheMessage(UINT message);

    CSpecifyAreaFrame& m_frame;
    AreaServices m_services;
    CAreaGeometry m_geometry;
    CAreaMarking m_marking;
    // The window the cache posts to; goes after the cache.
    std::unique_ptr<CViewMessageWindow> m_messageWindow;
    std::unique_ptr<CPageDrawingManager> m_manager;
    bool m_bInitialised = false;
    // Set once the zoom settled: the next zoom change moves the pictures
    // into the previous generation.
    bool m_bFresh = true;
    wxTimer m_zoomTimer;   // timer 3
    wxTimer m_closeTimer;  // timer 4
};

// The window around a view: the view over a status bar with the zoom
// slider. Modal: the windows under it take no input while it is open.
class CSpecifyAreaFrame : public wxDialog {
public:
    static constexpr int kSlider = 1117;
    static constexpr int kZoomLabel = 29394;
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 730;

    ~CSpecifyAreaFrame() override;
    CSpecifyAreaFrame(const CSpecifyAreaFrame&) = delete;
    CSpecifyAreaFrame& operator=(const CSpecifyAreaFrame&) = delete;

    // Shown with the view's first update; returns when the window closed.
    int RunModal();
    // The window's size, centred on the screen.
    void PositionWindow();
    // The slider moved to value: one zoom step towards it.
    void StepZoom(int value);
    int GetZoom() const noexcept { return m_nZoom; }
    CSpecifyAreaView& View() const noexcept { return *m_view; }

protected:
    // The window from the form template, titled by string titleId.
    CSpecifyAreaFrame(wxWindow* owner, unsigned int titleId);
    void AttachView(CSpecifyAreaView* view);

private:
    void OnSlider(wxCommandEvent& event);

    CSpecifyAreaView* m_view = nullptr;
    wxSlider* m_slider = nullptr;
    wxStaticText* m_label = nullptr;
    int m_nZoom = CAreaGeometry::kFirstZoom;
};

// The address area of the mails' envelope pages.
class CSpecifyAddressAreaFrame final : public CSpecifyAreaFrame {
public:
    static constexpr unsigned int kTitle = 136;
    CSpecifyAddressAreaFrame(wxWindow* owner, const AreaServices& services);
    // Set when the address list was built: the mail selection runs again.
    bool m_bReopen = false;
};

// The keyword's area on a page of the imported document.
class CSpecifyKeywordFrame final : public CSpecifyAreaFrame {
public:
    static constexpr unsigned int kTitle = 60001;
    CSpecifyKeywordFrame(wxWindow* owner, const AreaServices& services, int callerKind);
    bool m_bSuccess = false;  // the mails were split
    bool m_bLimit = false;    // the split failed with error 1202
    int m_nCallerKind;
    CRegionTabCtrl m_regionTab;
};

// The print settings window's address-area window: shown over the disabled
// settings window, which it enables again when it closes and, when it built
// the address list, runs the mail selection again.
class CAddressAreaWindow final : public dialogs::IAddressAreaWindow {
public:
    explicit CAddressAreaWindow(const AreaServices& services) : m_services(services) {}
    void Open(dialogs::CPrintSetDialog& dialog) override;

private:
    AreaServices m_services;
};

// What the main frame does after the keyword window closed.
class IKeywordWindowHost {
public:
    // After a split: the mail navigation, CMainFrame::ShowMailNavigation(0, 1, 0).
    virtual void ShowSplitMails() = 0;
    // Back into the new-document flow: CMainFrame::RunNewDocumentFlow.
    virtual void RunNewDocumentFlow(int callerKind, int entry) = 0;

protected:
    ~IKeywordWindowHost() = default;
};

// The keyword window over the main frame; when it has closed, the host is
// told (after the caller's own handling has returned): the split mails, the
// new-document settings after error 1202 (3, 4), or the keyword-position
// choice again (caller kind, 6).
void OpenKeywordWindow(wxWindow* mainFrame, const AreaServices& services, int callerKind,
                       IKeywordWindowHost& host);

}  // namespace views
