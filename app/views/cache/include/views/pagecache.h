// The page-image cache of one window: page pictures (enclosure pages,
// envelope pages, form images, form layouts) drawn once by the invoker's
// draw jobs into page buffers at the window's zoom, in two generations: the
// current one at the present zoom and the previous one, shown stretched
// while the current pictures are missing or not yet drawn.
//
// Every map, every move and every deletion belongs to the UI thread. A job's
// callback (worker thread, or the thread that discards the job) only marks
// its buffer and posts to the owner window; a buffer that must go while its
// job can still reach it is cancelled and kept aside until the job ended.
// A job shares its buffer: a cache that goes while its job runs leaves the
// buffer to the job, which deletes it when it ends. The cache discards only
// its own jobs.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "asyncbridge/invoker.h"
#include "views/pagebuffer.h"
#include "win32/window.h"

class CFennocDoc;

// Posted to the owner window. READY: a picture was drawn, wParam its key
// (form layouts: the form image id of the request). REDRAW: a job ended
// without a picture, so the window asks again. CLEARED: every map emptied.
constexpr UINT WM_PAGEBUFFER_READY = WM_USER + 11;
constexpr UINT WM_PAGEBUFFER_REDRAW = WM_USER + 12;
constexpr UINT WM_PAGEBUFFER_CLEARED = WM_USER + 13;

enum CACHEOPERATIONTYPE : int {
    CACHEOPERATIONTYPE_MOVE = 1,   // one kind's current generation becomes the previous one
    CACHEOPERATIONTYPE_CLEAR = 2,  // every map emptied
};

// The kind that CACHEOPERATIONTYPE_MOVE moves.
enum PAGEBUFFERKIND : int {
    PAGEBUFFERKIND_PAGES = 0,  // enclosure and envelope pages together
    PAGEBUFFERKIND_FORMLAYOUT = 1,
    PAGEBUFFERKIND_FORMIMAGE = 2,
};

// The key of the form layout of a region or pair of regions; 0 for a pair
// that has none.
unsigned int GetFormLayoutKey(REGIONTYPE first, REGIONTYPE second);

class CPageDrawingManager;
class CMemoryDc;

// What a draw request hands its job; the job's callback frees it, and
// with it the job's share of the buffer.
struct PAGEDRAWCONTEXT {
    HWND pOwnerWnd;  // the window to tell
    std::shared_ptr<CSyncPageBufferDC> buffer;
    DWORD uiThread;  // the thread of the cache that asked
    MARGIN margin;   // the document's, at request time
    // The binding strip painted white after drawing (empty: none).
    RECT whiteFill;
};

// Page buffers by their full key, each shared by the list and its job. A
// buffer whose job has not ended is never deleted here: it is cancelled and
// handed to the list of buffers kept aside.
class CSafePageBufferList {
public:
    using Buffer = std::shared_ptr<CSyncPageBufferDC>;
    using Aside = std::vector<Buffer>;

    CSyncPageBufferDC* Find(unsigned int key) const;
    // Enters the buffer, handing back the one it replaces.
    Buffer Put(unsigned int key, Buffer buffer);
    Buffer Take(unsigned int key);
    // Every buffer deleted, or set aside while its job runs.
    void DeleteAll(Aside& aside);
    // The buffers whose job was discarded deleted.
    void DeleteDiscarded();
    void Swap(CSafePageBufferList& other) noexcept { m_map.swap(other.m_map); }
    std::size_t GetCount() const noexcept { return m_map.size(); }
    template <class Call>
    void ForEach(Call&& call) const {
        for (const auto& [key, buffer] : m_map) call(key, *buffer);
    }

    // Deletes a buffer whose job ended; cancels and sets aside any other.
    static void Discard(Buffer buffer, Aside& aside);

private:
    std::unordered_map<unsigned int, Buffer> m_map;
};

class CPageDrawingManager {
public:
    // The map kinds, in the order of the generations' maps.
    enum Kind : int { FormImage, FormLayout, Enclosure, Envelope, KindCount };

    CPageDrawingManager(CFennocDoc* document, double zoom);
    // Clears the caches, telling the owner window. A running job is not
    // waited for: it keeps its buffer until it ends.
    virtual ~CPageDrawingManager();
    CPageDrawingManager(const CPageDrawingManager&) = delete;
    CPageDrawingManager& operator=(const CPageDrawingManager&) = delete;

    // The enclosure and envelope page sizes from the document's papers.
    void RefreshPageSizes();
    // Sets zoom and request flag, refreshes the sizes, then moves (kind)
    // or clears as type says.
    void DoCacheOperation(CACHEOPERATIONTYPE type, bool requestDraw, PAGEBUFFERKIND kind,
                          double zoom);
    // The current generation of a kind becomes the previous one (drawn
    // stretched); the previous one goes. For pages the cache's queued jobs
    // are discarded first; a running one is not waited for.
    void SwapCacheGeneration(PAGEBUFFERKIND kind);
    // Discards the cache's jobs, empties every map and posts
    // WM_PAGEBUFFER_CLEARED to notify when it is a window. A running job is
    // not waited for: its buffer is cancelled and set aside until it ended.
    long ClearAllCaches(HWND notify);

    // The buffer to show for a page: the current one when it has a picture,
    // else the previous generation's, else the current one not yet drawn;
    // null when there is none. Requests only while m_bRequestDraw is set.
    CSyncPageBufferDC* GetEnclosureBuffer(HDC reference, unsigned int key, int mail, int rotation);
    CSyncPageBufferDC* GetEnvelopeBuffer(HDC reference, unsigned int key, int mail, bool asStored,
                                         int rotation);
    // The current buffer of a key, requested when missing or drawn at
    // another rotation; null when the page is not in the mail or nothing
    // could be queued.
    CSyncPageBufferDC* RequestEnclosureBuffer(HDC reference, unsigned int key, int mail,
                                              int rotation);
    CSyncPageBufferDC* RequestEnvelopeBuffer(HDC reference, unsigned int key, int mail,
                                             bool asStored, int rotation);
    // size in PIXEL96.
    CSyncPageBufferDC* RequestFormImageBuffer(HDC reference, unsigned int key, DBLSIZE size);
    CSyncPageBufferDC* RequestFormLayoutBuffer(HDC reference, unsigned int formImageId,
                                               ORIENTATION orientation, REGIONTYPE region,
                                               REGIONTYPE second);
    // A new buffer of zoom x the size under the key in the current
    // enclosure (kind 0) or envelope (kind 1) map; null when it cannot be made.
    CSyncPageBufferDC* CreatePageBuffer(HDC reference, unsigned int key, double width,
                                        double height, int kind);
    void DropFormImageBuffer(unsigned int key);
    void DropFormLayoutBuffer(unsigned int key);
    // Kind 1: the current envelope buffer; else both enclosure generations.
    void DropPageBuffer(unsigned int key, int kind);
    // Unmaps every buffer but those of the key (no envelope is kept).
    void UnmapIdleBuffers(unsigned int key);
    // The page rectangle less the 5 mm binding strip that the margin paints
    // white (the whole rectangle when the margin is off). zoom 0: the cache's.
    RECT CreateCutRegion(double zoom, const RECT* page, unsigned int key) const;

    // Drawing into windows (UI thread). Each composes off-screen and copies
    // into target with one block transfer; while the cache is clearing it
    // draws nothing and returns FALSE (CreateThumbnail: null). Rectangles
    // are device pixels of target. An origin is the page point that the
    // client's top-left corner shows (the view's scroll position less its
    // margin): the page's top-left corner is drawn at minus the origin.
    // The drawing entries live in the library fennoc_views_draw.
    HBITMAP CreateThumbnail(unsigned int key);  // 100 x 148, the caller's
    BOOL DrawEnclosureItem(HDC target, const RECT& item, bool selected, unsigned int key, int index,
                           int marker, int mail);
    BOOL DrawBlankItem(HDC target, const RECT& item, bool selected, int index);
    BOOL DrawEnvelopeItem(HDC target, const RECT& item, bool selected, unsigned int key, int mail);
    BOOL DrawEmptyItem(HDC target, const RECT& item);
    BOOL DrawFormImageItem(HDC target, const RECT& item, int iconType, bool showMarker);
    BOOL DrawEnclosurePage(HDC target, const RECT& client, POINT origin, unsigned int key,
                           int rotation, int mail);
    BOOL DrawEnvelopePage(HDC target, const RECT& client, POINT origin, unsigned int key,
                          int rotation, int mail);
    BOOL DrawAreaPage(HDC target, const RECT& client, POINT origin, unsigned int key);
    // size in PIXEL96.
    BOOL DrawBackgroundPreview(HDC target, const RECT& client, POINT origin, unsigned int key,
                               DBLSIZE size);
    BOOL DrawEnvelopeRegion(HDC target, const RECT& client, POINT origin, ORIENTATION orientation,
                            REGIONTYPE region, PERFORATION perforation);

    // The draw jobs' callbacks, as completion and as discard callback.
    static void OnEnclosureDrawn(ENCLOSURECALL_PARAM param, bool skipped);
    static void OnEnvelopeDrawn(ENVELOPCALL_PARAM param, bool skipped);
    static void OnFormImageDrawn(FORMIMAGECALL_PARAM param, bool skipped);
    static void OnFormLayoutDrawn(FORMLAYOUTCALL_PARAM param, bool skipped);

    // Set while ClearAllCaches runs (any thread may read it).
    bool IsClearing() const noexcept { return m_clearing.load(); }

    // Page sizes in PIXEL96 at the display's DPI by kind: 0 enclosure, 1 and
    // 4 envelope, 2 front panel, 3 back panel (by the document's envelope
    // paper code; 0 x 0 for another code), others 0 x 0.
    DBLSIZE GetPageSizePx(int kind) const;
    // The page of a kind (2 and 3: the panels of the first envelope sheet;
    // other than 1 to 4: the enclosure) at a zoom, its corner at origin.
    RECT GetPageRectAt(double zoom, POINT_2D origin, int kind) const;
    // The largest rectangle of the page's aspect ratio centred in box.
    RECT FitPageRect(const RECT& box, bool envelope) const;
    // The 21 x 21 icon of an input tray (1 to 4) compatible with reference,
    // made at the first call; null for other types.
    CMemoryDc* GetRegionIcon(HDC reference, int type);

    const CSafePageBufferList& GetCurrent(Kind kind) const { return m_current.at(kind); }
    const CSafePageBufferList& GetPrevious(Kind kind) const { return m_previous.at(kind); }
    // Buffers set aside whose jobs have not ended yet.
    std::size_t GetAsideCount() const noexcept { return m_aside.size(); }
    // Every buffer set aside so far: a job cancelled while it ran, not
    // waited for, whether it has ended since or not.
    std::size_t GetSetAsideTotal() const noexcept { return m_asideEnded + m_aside.size(); }

    HWND m_pOwnerWnd = nullptr;
    double m_dZoom;
    bool m_bRequestDraw = true;
    DBLSIZE m_enclosureSize{};  // PIXEL96 at the display's DPI; 0 until refreshed
    DBLSIZE m_envelopeSize{};
    // The address list's text at a column and row, for the marks drawn over
    // pictures: the document's, the text that prints; null: no address.
    std::function<std::u16string(int column, int row)> m_addressText;
    // The callbacks the envelope-page and form-layout jobs end in (tests
    // watch them on the way).
    ENVELOPCALLBACK m_envelopeDrawn = &OnEnvelopeDrawn;
    FORMLAYOUTCALLBACK m_formLayoutDrawn = &OnFormLayoutDrawn;

private:
    using Queue = bool (*)(CPageDrawingManager& manager, CSyncPageBufferDC& buffer,
                           PAGEDRAWCONTEXT* context, unsigned int key, int mail, bool asStored,
                           int rotation);

    CSyncPageBufferDC* GetPageBuffer(Kind kind, HDC reference, unsigned int key, int mail,
                                     bool asStored, int rotation);
    CSyncPageBufferDC* RequestPageBuffer(Kind kind, HDC reference, unsigned int key, int mail,
                                         bool asStored, int rotation);
    static bool QueueEnclosure(CPageDrawingManager& manager, CSyncPageBufferDC& buffer,
                               PAGEDRAWCONTEXT* context, unsigned int key, int mail, bool asStored,
                               int rotation);
    static bool QueueEnvelope(CPageDrawingManager& manager, CSyncPageBufferDC& buffer,
                              PAGEDRAWCONTEXT* context, unsigned int key, int mail, bool asStored,
                              int rotation);
    // The current buffer of a key once the end of its job is taken in: one
    // whose job was discarded (or found no page) gives way to the previous
    // generation's.
    CSyncPageBufferDC* FindSettled(Kind kind, unsigned int key);
    CSafePageBufferList::Buffer NewBuffer(Kind kind, HDC reference, unsigned int key, double width,
                                          double height);
    std::unique_ptr<PAGEDRAWCONTEXT> NewContext(const CSafePageBufferList::Buffer& buffer);
    void MoveGeneration(Kind kind);
    void DropCurrent(Kind kind, unsigned int key);
    void DeleteEndedAside();
    void DiscardOwnJobs();
    void Clear(HWND notify);
    int FormLayoutMode(REGIONTYPE second);

    // Ends a job: marks the buffer and tells the owner window.
    static void EndDrawJob(void* context, WPARAM key, bool skipped);

    // Page-buffer painters: the white page with its top-left corner at
    // origin (logical pixels of target), then the buffer when it is ready.
    void DrawEnclosureBuffer(HDC target, POINT_2D origin, unsigned int key, int mail);
    void DrawEnclosureBufferTurned(HDC target, POINT_2D origin, unsigned int key, int rotation,
                                   int mail);
    void DrawEnvelopeBuffer(HDC target, POINT_2D origin, unsigned int key, double angle, int mail);
    void DrawEnvelopeBufferTurned(HDC target, POINT_2D origin, unsigned int key, int rotation,
                                  int mail);
    void DrawFormImageBuffer(HDC target, POINT_2D origin, unsigned int key, DBLSIZE size);
    void DrawFormLayoutBuffer(HDC target, POINT_2D origin, ORIENTATION orientation,
                              REGIONTYPE region, UINT formImageId, REGIONTYPE mode,
                              PERFORATION perforation);
    // The requested buffer when it has its picture, else the previous
    // generation's, else the requested one.
    static CSyncPageBufferDC* PreferDrawn(CSyncPageBufferDC* requested,
                                          CSyncPageBufferDC* previous);
    // The page's turned picture: white page, destination and buffer.
    void DrawTurnedBuffer(HDC target, POINT_2D origin, int kind, int rotation,
                          CSyncPageBufferDC* buffer);

    // Decorations; page rectangles in PIXEL96, item rectangles in device
    // pixels of the composition.
    void DrawPageFrame(HDC dc, const DBLRECT& page, bool hatched) const;
    void DrawPageShadow(HDC dc, const DBLRECT& page, double width) const;
    void DrawPageNumberLabel(HDC dc, const RECT& item, int index) const;
    void DrawInsertMarker(HDC dc, const RECT& item, int marker) const;
    // The head-or-tail marker (bitmap 546 of the language library), loaded once.
    CMemoryDc* GetMarkerBitmap(HDC reference);

    // The page rectangle of a navigation-list item; the zoom set to fit it.
    RECT FitItemPage(const RECT& item, bool envelope);

    std::atomic<bool> m_clearing{false};
    std::array<std::unique_ptr<CMemoryDc>, 5> m_icons;
    std::unique_ptr<CMemoryDc> m_marker;
    bool m_bMarkerMade = false;

    CFennocDoc* m_pDocument;  // not owned
    const DWORD m_uiThread;
    std::array<CSafePageBufferList, KindCount> m_current;
    std::array<CSafePageBufferList, KindCount> m_previous;
    CSafePageBufferList::Aside m_aside;
    std::size_t m_asideEnded = 0;  // buffers set aside whose jobs ended since
};
