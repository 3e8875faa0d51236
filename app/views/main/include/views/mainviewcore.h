// The main editing view's behaviour without its window: what each paint
// shows and which page-image cache draws it, the caches' generations on a
// change of edit mode, the document's hints, zoom, scrolling and rotation,
// the two selections and the mouse input handed to the mouse tools. The
// window (or a test) implements IMainViewWindow and forwards its events
// here; nothing here touches a GUI toolkit.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "document/docservices.h"
#include "document/drawtool.h"
#include "document/markattribute.h"
#include "document/toolview.h"
#include "document/updatehint.h"
#include "views/pagecache.h"
#include "views/viewgeometry.h"

class CFennocDoc;
class CsvLoad;

// Timers of the view.
constexpr int kZoomSettleTimer = 10;
constexpr int kRotationTimer = 11;
constexpr int kPrefixTimer = 12;
constexpr int kSuffixTimer = 13;
constexpr int kViewTimerDelay = 500;  // ms

// The view's background and the fill around pages.
constexpr COLORREF kViewBackground = RGB(141, 180, 227);

// What the view asks of its window and, through it, of the frame.
class IMainViewWindow {
public:
    // Client rectangle of the view (null: all of it); erase fills it first.
    virtual void Invalidate(const RECT* client, bool erase) = 0;
    // Paints what is invalid now.
    virtual void Update() = 0;
    virtual void ApplyScrollLayout(const ScrollLayout& layout) = 0;
    // The child controls of the panel modes shown or hidden, and placed for
    // a scroll position.
    virtual void ShowChildControls(bool show) = 0;
    virtual void LayoutChildControls(POINT scroll) = 0;
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void StopTimer(int id) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // The frame's zoom indicator and ribbon context category.
    virtual void ShowZoomIndicator(int percent) = 0;
    virtual void UpdateContextCategory() = 0;
    // The ribbon's position and size edits (display pixels); a value that
    // differs among the selected objects shows empty.
    virtual void ShowPositionEdits(bool xDiffers, bool yDiffers, double x, double y) = 0;
    virtual void ShowSizeEdits(bool widthDiffers, bool heightDiffers, double width,
                               double height) = 0;
    // The ribbon's prefix (or suffix) box: its text, its text set with the
    // caret at the end, and a text put at the front of its history list.
    virtual std::u16string GetAffixBoxText(bool prefix) const = 0;
    virtual void SetAffixBoxText(bool prefix, const std::u16string& text) = 0;
    virtual void RefreshAffixHistory(const std::u16string& text, bool prefix) = 0;
    // The frame's flags that the hints read.
    virtual bool IsEnvelopeImporting() const = 0;
    virtual bool IsPackageDialogUsed() const = 0;
    // The frame's address list; null while there is none.
    virtual const CsvLoad* GetAddressList() const = 0;

protected:
    ~IMainViewWindow() = default;
};

// What one paint draws, decided before the window draws it.
struct PaintPlan {
    enum class Draw { Background, EnclosurePage, EnvelopePage, EnvelopeRegion };
    Draw draw = Draw::Background;
    CPageDrawingManager* cache = nullptr;
    // The page point at the client's top-left corner: the window origin
    // of the picture composed for the client.
    POINT origin{};
    unsigned int key = 0;
    int rotation = 0;
    int mail = 0;
    ORIENTATION orientation = ORIENTATION_PORTRAIT;
    REGIONTYPE region = REGIONTYPE_FRONT;
    PERFORATION perforation{};
};

class CMainViewCore final : public IToolView, public IDocObserver {
public:
    // The caches tell owner (a window of the UI thread) when pictures are
    // ready; tools are the mouse tools the view hands its input to.
    CMainViewCore(CFennocDoc& document, IMainViewWindow& window, HWND owner, CDrawTools& tools);
    ~CMainViewCore();
    CMainViewCore(const CMainViewCore&) = delete;
    CMainViewCore& operator=(const CMainViewCore&) = delete;

    // Window events.
    void OnInitialUpdate();
    void OnUpdate(UPDATEHINT hint, const CUpdateInfo* info);
    // IDocObserver: the document's hints, as OnUpdate.
    void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* info) override {
        OnUpdate(hint, info);
    }
    void OnSize(SIZE client, SIZE scrollBars);
    // Runs the mode's decisions for a paint and says what to draw.
    PaintPlan PreparePaint();
    void OnTimer(int id);
    void OnActivate(bool active);
    bool IsActive() const noexcept { return m_active; }
    // A wheel turn (delta in wheel units, positive away from the user);
    // true when it zoomed.
    bool OnMouseWheel(int delta, bool control);
    void OnScrollStep(bool horizontal, ScrollStep step);
    // A scroll bar dragged to a position.
    void OnScrollTo(bool horizontal, int position);

    // Mouse input in client coordinates; flags as kMouseShift/kMouseControl.
    // The tool that takes a button-down gets the drag's moves and its
    // button-up, which ends the drag where the button went up.
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnKillFocus();
    // The cursor the view shows over its client area.
    const ToolCursor& GetToolCursor() const noexcept { return m_tools.State().cursor; }

    // Edit mode, zoom and the page shown. The view shows the frame's edit
    // mode, which it reads through the document; after the frame changed
    // it, the view lays out and repaints for the new mode.
    void FollowEditMode();
    EDITMODE GetEditMode() const noexcept { return m_geometry.GetEditMode(); }
    void SetZoom(int percent, bool repaint, const POINT_2D* anchor);
    void ZoomTo(int percent);
    int ZoomToFit(int fitType);
    // The page of the current mail shown in mail navigation (from 1), and
    // whether it is the envelope page.
    void ShowPage(int pageNumber, bool envelopePage = false);
    int GetPageNumber() const noexcept { return m_pageNumber; }
    // The turn of the page shown in mail navigation: 0, 90, 180 or 270. A
    // new turn is drawn once the rotation timer fires.
    int GetRotation() const noexcept { return m_geometry.GetRotation(); }
    void SetRotation(int degrees);
    // Before an envelope area is edited: the page unturned, no envelope page
    // shown, no address mark pending.
    void ResetForAreaEditing();
    // The scroll layout computed again and the view repainted at once.
    void RefreshLayout();
    // The child controls placed for the current scroll position.
    void LayoutChildControls();

    // Selections and commands.
    bool HasMarkSelection() const noexcept;
    bool IsSelected(const CDrawObj* object) const;
    // The selected address marks taken out of the document and the package;
    // a selected region frame of the shown area takes its form image along.
    void DeleteSelection();
    // A form image's region frame (display pixels) joins the document's
    // region list, selected with select.
    CDrawObj* AddRegionObject(REGIONTYPE region, bool select, const DBLRECT& rect);
    void SetPendingAddressMark(bool pending) noexcept { m_pendingAddressMark = pending; }
    // Each selected mark, in selection order, takes the attributes in order;
    // a mark of the document's list is written to the package.
    void ApplyAttributes(const std::vector<MarkAttribute>& attributes);
    // The page-number mark's numbering values; a negative value keeps its
    // own. A change is written to the package.
    void SetPageNumberSettings(int first, int second);
    // Text typed into the prefix (or suffix) box, applied to the selected
    // marks once typing pauses.
    void SetPendingAffixText(const std::u16string& text, bool prefix);
    bool IsAddressMarkPending() const noexcept { return m_pendingAddressMark; }
    // The address-field box chose a CSV column: its mark in the shown area
    // is selected, or, without one, the next drag over the panel places it.
    void OnAddressFieldChosen(int column);

    const CViewGeometry& Geometry() const noexcept { return m_geometry; }
    CPageDrawingManager& MailCache() noexcept { return *m_mailCache; }
    CPageDrawingManager& AreaCache() noexcept { return *m_areaCache; }

    // IToolView.
    IToolDocument& GetToolDocument() const override;
    void InvalidateObject(CDrawObj* object) override;
    POINT_2D PageToClientPoint(POINT_2D page) const override;
    void ClientToPageRectF(DBLRECT& rect) const override;
    std::vector<CDrawObj*> GetMarkSelection() const override;
    void SelectMark(CDrawObj* mark, BOOL keep) override;
    POINT ClientToPage(POINT client) const override;
    DBLSIZE GetPageExtent(int pageKind) const override;
    int GetZoomPercent() const override { return m_geometry.GetZoomPercent(); }
    std::vector<CDrawObj*> GetRegionSelection() const override;
    void SelectObject(CDrawObj* frame) override;
    void ClearSelection() override;
    // One object let go of by the selection; the others stay selected.
    void Deselect(CDrawObj* object);
    void SetCapture() override { m_window.SetCapture(); }
    void ReleaseCapture() override { m_window.ReleaseCapture(); }
    bool HasCapture() const override { return m_window.HasCapture(); }
    void UpdateGeometryEdits() override;
    void GetAddressCellText(int column, int row, std::u16string& text) const override;
    void OnMarkPlaced() override;

private:
    // The frame's edit mode taken over; true when it changed.
    bool TakeEditMode();
    void SyncDocument();
    void LayOut(const POINT_2D* anchor);
    void Repaint();
    void ApplyZoomStep(const ZoomStep& step);
    // Moves the other mode's cache generation when the paint's mode differs
    // from the last paint's.
    void MoveOtherGeneration(ZoomCache painted);
    void MoveGeneration(ZoomCache cache);
    PaintPlan PlanMailPage(PaintPlan plan);
    PaintPlan PlanRegion(PaintPlan plan);
    void ResetToSelectTool();
    void ResetCaches();
    void DeselectAll();
    // The marks and the region frames let go of.
    void DeleteShownRegionObjects();
    void ChooseToolAt(POINT point);
    // The selected marks, or without marks the selected region frames.
    const std::vector<CDrawObj*>& EditedObjects() const noexcept;
    void UpdatePositionEdits();
    void UpdateSizeEdits();
    void ApplyPendingAffixText(bool prefix);
    void RefreshAffixHistories(const CDrawObj& mark);
    void SelectMarkNow(CDrawObj* mark, BOOL keep);
    // The context category follows the selection once per user action: the
    // updates asked for during the action are made once when it ends.
    template <typename Action>
    void InOneContextUpdate(Action&& action);
    void UpdateContextCategory();

    CFennocDoc& m_doc;
    IMainViewWindow& m_window;
    CDrawTools& m_tools;
    CViewGeometry m_geometry;
    std::unique_ptr<CPageDrawingManager> m_mailCache;
    std::unique_ptr<CPageDrawingManager> m_areaCache;
    bool m_initialised = false;
    bool m_active = true;
    bool m_pendingAddressMark = false;
    int m_pageNumber = 1;
    std::u16string m_pendingAffix;
    // Whose pictures the last paint showed.
    ZoomCache m_painted = ZoomCache::None;
    // The drag under way: its tool and the last point handed to it.
    struct Drag {
        CDrawTool* tool = nullptr;
        POINT last{};
    };
    std::optional<Drag> m_drag;
    int m_contextBatches = 0;
    bool m_contextPending = false;
};

// Draws a paint's plan into the window's device context: the page through
// the plan's cache, or the background.
void DrawPaintPlan(HDC target, const RECT& client, const PaintPlan& plan);

// Whether the document holds pages to show.
bool DocumentHasPages(const CFennocDoc& document);
