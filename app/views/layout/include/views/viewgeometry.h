// The main editing view's geometry: the page extent and rectangle of each
// kind of page, the margin around it, the zoom of each edit mode, the
// conversions between client and page coordinates, the scroll layout with
// its centring, and the zoom and scroll steps. The view window feeds it the
// frame's mode, the document's state, the caches' page sizes and its client
// size, and applies what it returns to its scroll bars; nothing here touches
// a window.
#pragma once

#include "document/editmode.h"
#include "views/envelopesheet.h"
#include "win32/base.h"

class CDrawObj;

// The kinds of page the view shows; 2 to 4 are the REGIONTYPE edited.
constexpr int kShownEnclosurePage = 0;
constexpr int kShownEnvelopePage = 1;
constexpr int kShownNothing = 5;

// One scroll bar: range 0 to rangeMax, the page the client shows, the position.
struct ScrollBarLayout {
    int rangeMax = 0;
    int page = 0;
    int position = 0;
};

struct ScrollLayout {
    DBLSIZE extent{};  // the scrollable area, (0, 0) before the first update
    ScrollBarLayout horizontal;
    ScrollBarLayout vertical;
};

// The page-image cache a zoom step is for.
enum class ZoomCache { None, MailNavigation, AreaEditing };

struct ZoomStep {
    ScrollLayout layout;
    ZoomCache cache = ZoomCache::None;
    bool moveGeneration = false;
};

// Scroll-bar codes the view steps by.
enum class ScrollStep { LineBack, LineForward, PageBack, PageForward, Other };

class CViewGeometry {
public:
    // What the view learns from the frame, the document and its caches.
    void SetEditMode(EDITMODE mode) noexcept { m_mode = mode; }
    EDITMODE GetEditMode() const noexcept { return m_mode; }
    // The document's pages and envelope: code 256 (no sheet) without pages.
    void SetDocument(bool hasPages, PAPERSIZETYPE envelopeCode, ORIENTATION orientation) noexcept;
    // The enclosure and envelope page sizes the mail-navigation cache holds.
    void SetPageSizes(DBLSIZE enclosure, DBLSIZE envelope) noexcept;
    // The client area and the breadth of the vertical and horizontal bars.
    void SetClientSize(SIZE client, SIZE scrollBars) noexcept;
    // Geometry answers (0, 0) layouts until the view's first update.
    void SetInitialised() noexcept { m_initialised = true; }
    void SetEnvelopePage(bool envelope) noexcept { m_envelopePage = envelope; }
    void SetShownPageKind(int kind) noexcept { m_shownKind = kind; }
    int GetShownPageKind() const noexcept { return m_shownKind; }

    // The turn of the page shown in mail navigation: 0, 90, 180 or 270.
    void SetRotation(int degrees) noexcept { m_rotation = degrees; }
    int GetRotation() const noexcept { return m_rotation; }

    // Zoom of the mode in percent (mail navigation in mode 1, area editing
    // otherwise), its factor, and the page margin in client pixels.
    int GetZoomPercent() const noexcept;
    int GetAreaZoomPercent() const noexcept { return m_areaZoom; }
    int GetMailZoomPercent() const noexcept { return m_mailZoom; }
    void SetAreaZoomPercent(int percent) noexcept { m_areaZoom = percent; }
    void SetMailZoomPercent(int percent) noexcept { m_mailZoom = percent; }
    double Zoom() const noexcept;
    double Margin() const noexcept;

    // A page kind's size at the zoom, and its place in the scrollable area.
    DBLSIZE GetPageExtent(int kind) const;
    DBLRECT GetPageRect(int kind) const;

    // Conversions. Client points go through the centring offsets and the
    // scroll positions into scrollable-area coordinates, and from there less
    // the margin (modes 1 to 4) and over the zoom into page coordinates.
    POINT ClientToPage(POINT client) const;
    POINT ClientToPagePoint(POINT area) const;
    POINT_2D ClientToPagePointF(POINT_2D area) const;
    RECT ClientToPageRect(const RECT& client) const;
    DBLRECT ClientToPageRectF(const DBLRECT& client) const;
    RECT PageToClientRect(const RECT& page) const;
    POINT_2D PageToClientPoint(POINT_2D page) const;
    // Whether a client point lies over the panel edited in modes 2 and 3
    // (there the mouse places new marks); false in any other mode.
    bool IsOverPanel(POINT client) const;
    // The client rectangle a drawing object covers, turned as it is drawn:
    // 10 pixels more around a selected one for its handles, and 1 more
    // around any.
    RECT ObjectClientRect(const CDrawObj& object) const;

    // The scroll layout, anchored on a scrollable-area point that comes to
    // the client's centre, or at the saved positions.
    ScrollLayout UpdateScrollLayout(const POINT_2D* anchor);
    POINT GetCentringOffset() const noexcept { return m_centring; }
    POINT GetScrollPosition() const noexcept { return m_scroll; }
    // The part of the scrollable area the client shows, and the origin of
    // the page drawn in it.
    RECT VisibleArea() const;
    POINT PageOrigin() const;

    // Zoom steps: the mode's zoom stored and the layout anchored. The cache
    // of the mode is told the new zoom; the first step after the zoom
    // settled moves its pictures into the previous generation (shown
    // stretched), the steps of a burst only store the zoom.
    ZoomStep SetZoom(int percent, const POINT_2D* anchor);
    // Zooms keeping the page point under the client's centre there.
    ZoomStep ZoomTo(int percent);
    // The settle time after the last step has run out: the mode's cache
    // draws at the new zoom, and the next step moves pictures again.
    void SetZoomSettled() noexcept { m_zoomSettled = true; }
    bool IsZoomSettled() const noexcept { return m_zoomSettled; }
    // The zoom that fits the shown page's width with its margins (1), its
    // top shown, or the whole page (2) centred; 100 for any other type. The
    // zoom is applied and its positions saved.
    int ZoomToFit(int fitType);
    // The zoom after a Ctrl + wheel turn (negative delta: towards the user).
    static int WheelZoom(int percent, int delta) noexcept;
    // The anchor of a wheel turn without Ctrl.
    POINT_2D WheelScrollAnchor(int delta) const;
    // The anchor of a scroll-bar step (at most 50 pixels).
    POINT_2D ScrollStepAnchor(bool horizontal, ScrollStep step) const;

private:
    DBLSIZE ShownExtent() const;
    DBLSIZE PanelExtent(int kind) const;
    POINT_2D ClientCentreInArea() const;
    static int ClampPosition(int position, const ScrollBarLayout& bar) noexcept;

    EDITMODE m_mode = EDITMODE_PAGE;
    bool m_hasPages = false;
    PAPERSIZETYPE m_envelopeCode = static_cast<PAPERSIZETYPE>(256);
    ORIENTATION m_orientation = ORIENTATION_PORTRAIT;
    DBLSIZE m_enclosureSize{};
    DBLSIZE m_envelopeSize{};
    SIZE m_client{};
    SIZE m_scrollBars{};
    bool m_initialised = false;
    bool m_envelopePage = false;
    int m_shownKind = kShownNothing;
    int m_rotation = 0;
    int m_areaZoom = 100;
    int m_mailZoom = 50;
    bool m_zoomSettled = true;
    POINT m_centring{};
    POINT m_scroll{};
    ScrollLayout m_layout;
};

// The index in a mail's page list of the page numbered from 1; with duplex
// on, the number after an even page count shows the last page. -1 when the
// number lies outside the list.
int MailPageIndex(int pageNumber, int pageCount, BOOL duplex) noexcept;
