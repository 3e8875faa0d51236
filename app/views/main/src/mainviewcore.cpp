/*
 * Keeps the view geometry in step with the document's edit mode, pages and envelope settings, and
 * drives two page-image caches: one for mail navigation and one for area editing. Hints, size,
 * scroll and wheel events mostly end in LayOut, which syncs the geometry, invalidates the client
 * and hands the window a new scroll layout, and in Repaint. PreparePaint decides on each paint
 * which cache and page to draw, and moves the other mode's cache generation when the painted mode
 * changes. Zoom changes reach the geometry at once and settle into the mode's cache when the
 * zoom-settle timer fires.
 */
#include "views/mainviewcore.h"

#include <iterator>
#include <optional>

#include "document/fennocdoc.h"

namespace {

// These are the caches' starting zoom factors. The percents are what a mode's zoom is reset to
// when the other mode is painted, on layout start, or on a mail change while envelopes are
// imported.
constexpr double kMailCacheZoom = 0.5;
constexpr double kAreaCacheZoom = 1.0;
constexpr int kMailZoomPercent = 50;
constexpr int kAreaZoomPercent = 100;
// The envelope paper code of a document without pages.
constexpr auto kNoSheetCode = static_cast<PAPERSIZETYPE>(256);

// Page mode has no cache; every mode other than mail navigation and page mode counts as area
// editing.
ZoomCache CacheOfMode(EDITMODE mode) noexcept {
    if (mode == EDITMODE_MAIL_NAVIGATION) return ZoomCache::MailNavigation;
    if (mode == EDITMODE_PAGE) return ZoomCache::None;
    return ZoomCache::AreaEditing;
}

}  // namespace

// Returns true when the group count or any of the three page lists is non-empty.
bool DocumentHasPages(const CFennocDoc& document) {
    // An address-list document holds its enclosure pages before any mail.
    return document.Pages().GetGroupCount() > 0 ||
           !document.Pages().GetPageList(PAGELIST_ALL).empty() ||
           !document.Pages().GetPageList(PAGELIST_ENCLOSURE).empty() ||
           !document.Pages().GetPageList(PAGELIST_ENVELOPE).empty();
}

CMainViewCore::CMainViewCore(CFennocDoc& document, IMainViewWindow& window, HWND owner,
                             CDrawTools& tools)
    : m_doc(document),
      m_window(window),
      m_tools(tools),
      m_mailCache(std::make_unique<CPageDrawingManager>(&document, kMailCacheZoom)),
      m_areaCache(std::make_unique<CPageDrawingManager>(&document, kAreaCacheZoom)) {
    // Both caches report ready pictures to the same owner window.
    m_mailCache->m_pOwnerWnd = owner;
    m_areaCache->m_pOwnerWnd = owner;
}

CMainViewCore::~CMainViewCore() = default;

// The mode is read through the document on each call. Any mode other than mail navigation also
// clears the envelope-page flag.
bool CMainViewCore::TakeEditMode() {
    const EDITMODE mode = m_doc.GetEditMode();
    if (mode == m_geometry.GetEditMode()) return false;
    m_geometry.SetEditMode(mode);
    if (mode != EDITMODE_MAIL_NAVIGATION) m_geometry.SetEnvelopePage(false);
    return true;
}

void CMainViewCore::SyncDocument() {
    TakeEditMode();
    const bool hasPages = DocumentHasPages(m_doc);
    // Without pages, the geometry gets kNoSheetCode instead of the document's envelope paper code.
    m_geometry.SetDocument(hasPages, hasPages ? m_doc.State().m_envelopePaper.code : kNoSheetCode,
                           m_doc.State().m_nEnvOrientation);
    // Both page sizes come from the mail cache only, so they are as current as its last
    // RefreshPageSizes.
    m_geometry.SetPageSizes(m_mailCache->m_enclosureSize, m_mailCache->m_envelopeSize);
}

void CMainViewCore::LayOut(const POINT_2D* anchor) {
    SyncDocument();
    // The client is invalidated without erase before the new layout is applied; child controls are
    // placed only when there are pages.
    m_window.Invalidate(nullptr, false);
    const ScrollLayout layout = m_geometry.UpdateScrollLayout(anchor);
    m_window.ApplyScrollLayout(layout);
    if (DocumentHasPages(m_doc)) LayoutChildControls();
}

void CMainViewCore::Repaint() {
    m_window.Invalidate(nullptr, true);
    m_window.Update();
}

void CMainViewCore::OnInitialUpdate() {
    // This runs once. Because OnUpdate calls it for every hint, the first hint initialises the
    // view if nothing did before.
    if (m_initialised) return;
    m_pageNumber = 1;
    m_initialised = true;
    m_geometry.SetInitialised();
    m_mailCache->RefreshPageSizes();
    m_areaCache->RefreshPageSizes();
    LayOut(nullptr);
    Repaint();
}

// The pictures are dropped first, and then the page sizes are read again for the new document.
void CMainViewCore::ResetCaches() {
    m_mailCache->ClearAllCaches(nullptr);
    m_areaCache->ClearAllCaches(nullptr);
    m_mailCache->RefreshPageSizes();
    m_areaCache->RefreshPageSizes();
}

void CMainViewCore::MoveGeneration(ZoomCache cache) {
    // A cache that is clearing is left alone.
    if (cache == ZoomCache::MailNavigation && !m_mailCache->IsClearing()) {
        // Each cache moves its own buffer kind at its own mode's zoom as a fraction: 50 percent
        // gives 0.5.
        m_mailCache->DoCacheOperation(CACHEOPERATIONTYPE_MOVE, true, PAGEBUFFERKIND_PAGES,
                                      m_geometry.GetMailZoomPercent() / 100.0);
    } else if (cache == ZoomCache::AreaEditing && !m_areaCache->IsClearing()) {
        m_areaCache->DoCacheOperation(CACHEOPERATIONTYPE_MOVE, true, PAGEBUFFERKIND_FORMLAYOUT,
                                      m_geometry.GetAreaZoomPercent() / 100.0);
    }
}

void CMainViewCore::OnUpdate(UPDATEHINT hint, const CUpdateInfo* info) {
    OnInitialUpdate();
    switch (hint) {
        case HINT_RESET_PAGES:
        case HINT_DOCUMENT_CREATED:
        case HINT_DOCUMENT_OPENED:
            m_pageNumber = 1;
            ResetCaches();
            LayOut(nullptr);
            Repaint();
            break;
        case HINT_DOCUMENT_CLOSED:
            // Closing clears the caches, but it neither refreshes page sizes nor resets the page
            // number.
            m_mailCache->ClearAllCaches(nullptr);
            m_areaCache->ClearAllCaches(nullptr);
            LayOut(nullptr);
            Repaint();
            break;
        case HINT_OBJECT_CHANGED:
            // A hint naming an object redraws only that object at once; without an object, the
            // whole client is erased and repainted.
            if (CDrawObj* object = info != nullptr ? info->GetDrawObj() : nullptr) {
                InvalidateObject(object);
                m_window.Update();
            } else {
                Repaint();
            }
            break;
        case HINT_MAILS_CHANGED:
            // While envelopes are imported, the mail zoom goes back to 50 percent. Both
            // generations then move, so both caches draw again.
            if (m_window.IsEnvelopeImporting()) m_geometry.SetMailZoomPercent(kMailZoomPercent);
            MoveGeneration(ZoomCache::MailNavigation);
            MoveGeneration(ZoomCache::AreaEditing);
            Repaint();
            break;
        case HINT_BEGIN_LAYOUT:
            m_mailCache->ClearAllCaches(nullptr);
            m_areaCache->ClearAllCaches(nullptr);
            // The mail zoom resets to 50 percent unless the package dialog is in use; the
            // indicator always shows the mail zoom.
            if (!m_window.IsPackageDialogUsed()) m_geometry.SetMailZoomPercent(kMailZoomPercent);
            m_window.ShowZoomIndicator(m_geometry.GetMailZoomPercent());
            break;
        case HINT_REDRAW_SELECTION:
            for (CDrawObj* mark : m_doc.MarkSet().SelectedMarks()) InvalidateObject(mark);
            m_window.Update();
            break;
        case HINT_DESELECT_ALL:
            m_tools.SelectTool().ResetCurrentTool();
            UpdateContextCategory();
            m_window.Update();
            break;
        case HINT_SELECTION_CHANGED:
            // An object that joined or left the selection is drawn again; the
            // end of a click or drag shows the selection's category.
            if (CDrawObj* object = info != nullptr ? info->GetDrawObj() : nullptr) {
                InvalidateObject(object);
                break;
            }
            UpdateContextCategory();
            m_window.Update();
            break;
        case HINT_ADDRESSES_LOADED:
            m_window.Update();
            break;
        case HINT_REGION_MOVED:
            MoveGeneration(ZoomCache::AreaEditing);
            Repaint();
            break;
        default:
            break;
    }
}

void CMainViewCore::OnSize(SIZE client, SIZE scrollBars) {
    m_geometry.SetClientSize(client, scrollBars);
    LayOut(nullptr);
    m_window.Update();
}

void CMainViewCore::OnActivate(bool active) {
    // When activity changes with marks selected, the selection is redrawn before m_active takes
    // the new value.
    if (active != m_active && HasMarkSelection()) OnUpdate(HINT_REDRAW_SELECTION, nullptr);
    m_active = active;
}

void CMainViewCore::FollowEditMode() {
    if (TakeEditMode()) RefreshLayout();
}

void CMainViewCore::RefreshLayout() {
    LayOut(nullptr);
    Repaint();
}

void CMainViewCore::LayoutChildControls() {
    m_window.LayoutChildControls(m_geometry.GetScrollPosition());
}

// Painting.

void CMainViewCore::ResetToSelectTool() {
    // Paints with no page to edit, and mail navigation, drop any other tool and its cursor, so the
    // select tool takes the mouse.
    m_tools.State().currentTool = kSelectToolId;
    m_tools.State().cursor = {};
}

void CMainViewCore::MoveOtherGeneration(ZoomCache painted) {
    // Only a change of mode drops the other mode's pictures; moving on every
    // paint would throw away what the other cache is still drawing.
    if (painted == m_painted) return;
    // Painting area editing after mail navigation resets the mail zoom to 50 percent and moves the
    // mail generation; the reverse resets the area zoom to 100 percent.
    m_painted = painted;
    if (painted == ZoomCache::MailNavigation) {
        m_geometry.SetAreaZoomPercent(kAreaZoomPercent);
        MoveGeneration(ZoomCache::AreaEditing);
    } else if (painted == ZoomCache::AreaEditing) {
        m_geometry.SetMailZoomPercent(kMailZoomPercent);
        MoveGeneration(ZoomCache::MailNavigation);
    }
}

PaintPlan CMainViewCore::PreparePaint() {
    // A mode the frame changed without telling the view: its scroll layout
    // first.
    if (TakeEditMode()) {
        LayOut(nullptr);
    } else {
        SyncDocument();
    }
    PaintPlan plan;
    plan.origin = m_geometry.PageOrigin();
    const EDITMODE mode = m_geometry.GetEditMode();
    // Page mode and a document without pages draw only the background: the tools are reset, the
    // child controls hidden, and nothing is shown.
    if (!DocumentHasPages(m_doc) || mode == EDITMODE_PAGE) {
        ResetToSelectTool();
        m_window.ShowChildControls(false);
        m_geometry.SetShownPageKind(kShownNothing);
        return plan;
    }
    MoveOtherGeneration(CacheOfMode(mode));
    m_window.ShowZoomIndicator(m_geometry.GetZoomPercent());
    if (mode == EDITMODE_MAIL_NAVIGATION) return PlanMailPage(plan);
    return PlanRegion(plan);
}

PaintPlan CMainViewCore::PlanMailPage(PaintPlan plan) {
    ResetToSelectTool();
    m_window.ShowChildControls(false);
    // m_nCurrentMail counts from 1. A current mail outside the groups leaves the plan drawing the
    // background.
    const int group = m_doc.MailRun().State().m_nCurrentMail - 1;
    if (group < 0 || group >= static_cast<int>(m_doc.Pages().GetGroupCount())) return plan;
    const PageList& pages = m_doc.Pages().GetGroup(group);
    // MailPageIndex takes the page number, the group's size and the duplex flag; a negative index
    // leaves the plan drawing the background.
    const int index =
        MailPageIndex(m_pageNumber, static_cast<int>(pages.size()), m_doc.Pages().m_bDuplex);
    if (index < 0) return plan;
    const PAGEINFO& page = *std::next(pages.begin(), index);
    const bool envelope = page.type == MAILPAGETYPE_ENVELOPE;
    // The shown kind is set before the type check, so a page of another type counts as the
    // enclosure kind but still draws the background.
    m_geometry.SetShownPageKind(envelope ? kShownEnvelopePage : kShownEnclosurePage);
    if (page.type != MAILPAGETYPE_ENVELOPE && page.type != MAILPAGETYPE_ENCLOSURE) return plan;
    m_geometry.SetEnvelopePage(envelope);
    plan.draw = envelope ? PaintPlan::Draw::EnvelopePage : PaintPlan::Draw::EnclosurePage;
    plan.cache = m_mailCache.get();
    plan.key = page.id;
    plan.rotation = m_geometry.GetRotation();
    const bool variableMail = m_doc.State().m_nDocPattern == DOCPATTERNTYPE_VARIABLE_MAIL;
    // Enclosure pages of a document that is not variable mail are drawn as mail 0; envelopes and
    // variable mail use their own group.
    plan.mail = variableMail || envelope ? group : 0;
    return plan;
}

PaintPlan CMainViewCore::PlanRegion(PaintPlan plan) {
    const std::optional<REGIONTYPE> edited = EditedRegion(m_geometry.GetEditMode());
    // Front and back panels show their own region and the child controls; any other edited region,
    // or none, shows the whole sheet.
    const bool panel = edited == REGIONTYPE_FRONT || edited == REGIONTYPE_BACK;
    const REGIONTYPE region = panel ? *edited : REGIONTYPE_WHOLE_SHEET;
    m_geometry.SetShownPageKind(region);
    m_window.ShowChildControls(panel);
    plan.draw = PaintPlan::Draw::EnvelopeRegion;
    plan.cache = m_areaCache.get();
    plan.orientation = m_doc.State().m_nEnvOrientation;
    plan.region = region;
    plan.perforation = m_doc.State().m_nPerforation;
    return plan;
}

// Zoom, scrolling and rotation.

void CMainViewCore::ApplyZoomStep(const ZoomStep& step) {
    const double zoom = m_geometry.Zoom();
    // Without moveGeneration, a value-initialised operation type is passed.
    const auto type = step.moveGeneration ? CACHEOPERATIONTYPE_MOVE : CACHEOPERATIONTYPE{};
    if (step.cache == ZoomCache::MailNavigation) {
        m_mailCache->DoCacheOperation(type, false, PAGEBUFFERKIND_PAGES, zoom);
    } else if (step.cache == ZoomCache::AreaEditing) {
        m_areaCache->DoCacheOperation(type, false, PAGEBUFFERKIND_FORMLAYOUT, zoom);
    }
    // Page mode touches no cache but still starts the settle timer and applies the step's layout.
    m_window.StartTimer(kZoomSettleTimer, kViewTimerDelay);
    m_window.ApplyScrollLayout(step.layout);
}

void CMainViewCore::SetZoom(int percent, bool repaint, const POINT_2D* anchor) {
    SyncDocument();
    ApplyZoomStep(m_geometry.SetZoom(percent, anchor));
    if (repaint) Repaint();
    if (DocumentHasPages(m_doc)) LayoutChildControls();
}

void CMainViewCore::ZoomTo(int percent) {
    SyncDocument();
    ApplyZoomStep(m_geometry.ZoomTo(percent));
    Repaint();
    if (DocumentHasPages(m_doc)) LayoutChildControls();
    m_window.ShowZoomIndicator(percent);
}

int CMainViewCore::ZoomToFit(int fitType) {
    SyncDocument();
    // Settledness is read before the fit so that SetZoom starts from the same settled state the
    // view had before.
    const bool settled = m_geometry.IsZoomSettled();
    const int percent = m_geometry.ZoomToFit(fitType);
    // Only fit types 1 and 2 reach the caches, the window and the indicator; any other type just
    // returns the geometry's percent.
    if (fitType == 1 || fitType == 2) {
        // The geometry placed the page and applied the zoom; the same zoom
        // again at the saved positions takes the caches and the window along.
        if (settled) m_geometry.SetZoomSettled();
        SetZoom(percent, true, nullptr);
        m_window.ShowZoomIndicator(percent);
    }
    return percent;
}

void CMainViewCore::OnTimer(int id) {
    if (id == kZoomSettleTimer) {
        // The mode's cache takes the final zoom and is asked to draw unless it is clearing; the
        // geometry is marked settled either way.
        const double zoom = m_geometry.Zoom();
        const ZoomCache cache = CacheOfMode(m_geometry.GetEditMode());
        CPageDrawingManager* manager = cache == ZoomCache::MailNavigation ? m_mailCache.get()
                                       : cache == ZoomCache::AreaEditing  ? m_areaCache.get()
                                                                          : nullptr;
        if (manager != nullptr && !manager->IsClearing()) {
            manager->m_dZoom = zoom;
            manager->m_bRequestDraw = true;
            manager->RefreshPageSizes();
        }
        m_geometry.SetZoomSettled();
        Repaint();
    } else if (id == kRotationTimer) {
        const int group = m_doc.MailRun().State().m_nCurrentMail - 1;
        if (group >= 0 && group < static_cast<int>(m_doc.Pages().GetGroupCount())) {
            const PageList& pages = m_doc.Pages().GetGroup(group);
            const int index = MailPageIndex(m_pageNumber, static_cast<int>(pages.size()),
                                            m_doc.Pages().m_bDuplex);
            if (index >= 0) {
                const PAGEINFO& page = *std::next(pages.begin(), index);
                // The shown page's buffer is dropped, with kind 1 for an envelope page and 0
                // otherwise. The repaint comes before the layout.
                m_mailCache->DropPageBuffer(page.id, page.type == MAILPAGETYPE_ENVELOPE ? 1 : 0);
            }
        }
        Repaint();
        LayOut(nullptr);
    } else if (id == kPrefixTimer || id == kSuffixTimer) {
        ApplyPendingAffixText(id == kPrefixTimer);
    }
    // Each timer fires once: it is stopped after it is handled.
    m_window.StopTimer(id);
}

bool CMainViewCore::OnMouseWheel(int delta, bool control) {
    // While the view is inactive, the wheel does nothing and reports no zoom.
    if (!m_active) return false;
    if (control) {
        if (!DocumentHasPages(m_doc)) return false;
        const int percent = m_geometry.GetZoomPercent();
        // A wheel turn with Control reports true even when WheelZoom leaves the percent unchanged;
        // without pages it reports false.
        const int next = CViewGeometry::WheelZoom(percent, delta);
        if (next != percent) ZoomTo(next);
        return true;
    }
    // A plain wheel turn lays out around a new anchor and reports no zoom.
    const POINT_2D anchor = m_geometry.WheelScrollAnchor(delta);
    LayOut(&anchor);
    return false;
}

void CMainViewCore::OnScrollStep(bool horizontal, ScrollStep step) {
    const POINT_2D anchor = m_geometry.ScrollStepAnchor(horizontal, step);
    LayOut(&anchor);
}

void CMainViewCore::OnScrollTo(bool horizontal, int position) {
    const POINT scroll = m_geometry.GetScrollPosition();
    const RECT visible = m_geometry.VisibleArea();
    // The anchor is the visible area's centre at the dragged position. For a 400 by 300 area at
    // scroll 100,50, a horizontal drag to 220 gives 420,200.
    const POINT_2D anchor{
        (horizontal ? position : scroll.x) + (visible.right - visible.left) * 0.5,
        (horizontal ? scroll.y : position) + (visible.bottom - visible.top) * 0.5,
    };
    LayOut(&anchor);
}

void CMainViewCore::ShowPage(int pageNumber, bool envelopePage) {
    TakeEditMode();
    m_pageNumber = pageNumber;
    // A page that is newly shown always starts unturned.
    m_geometry.SetRotation(0);
    // Laid out for the page's own kind at once, not the kind painted last.
    m_geometry.SetEnvelopePage(envelopePage &&
                               m_geometry.GetEditMode() == EDITMODE_MAIL_NAVIGATION);
    LayOut(nullptr);
    // The client is invalidated with erase but not updated, so the page draws on the next paint.
    m_window.Invalidate(nullptr, true);
}

void CMainViewCore::SetRotation(int degrees) {
    m_geometry.SetRotation(degrees);
    // The new turn is drawn only when the rotation timer fires.
    m_window.StartTimer(kRotationTimer, kViewTimerDelay);
}

void CMainViewCore::ResetForAreaEditing() {
    m_geometry.SetRotation(0);
    m_geometry.SetEnvelopePage(false);
    m_pendingAddressMark = false;
}
