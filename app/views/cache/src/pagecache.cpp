// The cache's maps, generations, clearing and lookups.
#include <algorithm>

#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "views/memorydc.h"
#include "views/pagecache.h"

// Looks a pair of regions up in a fixed table; a pair that is not listed gives 0. Whole sheet
// paired with front and whole sheet paired with back both give 302, so those two layouts share one
// cached buffer.
unsigned int GetFormLayoutKey(REGIONTYPE first, REGIONTYPE second) {
    struct Row {
        REGIONTYPE first;
        REGIONTYPE second;
        unsigned int key;
    };
    static constexpr Row kRows[] = {
        {REGIONTYPE_FRONT, REGIONTYPE_FRONT, 100},
        {REGIONTYPE_FRONT, REGIONTYPE_WHOLE_SHEET, 101},
        {REGIONTYPE_BACK, REGIONTYPE_FRONT, 200},
        {REGIONTYPE_BACK, REGIONTYPE_WHOLE_SHEET, 201},
        {REGIONTYPE_WHOLE_SHEET, REGIONTYPE_FRONT, 302},
        {REGIONTYPE_WHOLE_SHEET, REGIONTYPE_BACK, 302},
        {REGIONTYPE_WHOLE_SHEET, REGIONTYPE_WHOLE_SHEET, 301},
        {REGIONTYPE_WHOLE_SHEET, REGIONTYPE_OTHER, 300},
    };
    for (const Row& row : kRows) {
        if (row.first == first && row.second == second) return row.key;
    }
    return 0;
}

// The map keeps ownership; the pointer stays usable only while the entry is not replaced, taken or
// cleared.
CSyncPageBufferDC* CSafePageBufferList::Find(unsigned int key) const {
    const auto found = m_map.find(key);
    return found != m_map.end() ? found->second.get() : nullptr;
}

// Stores the buffer under the key and returns whatever was stored there before, or null, so the
// caller decides how the old one goes, usually through Discard.
CSafePageBufferList::Buffer CSafePageBufferList::Put(unsigned int key, Buffer buffer) {
    Buffer& slot = m_map[key];
    std::swap(slot, buffer);
    return buffer;
}

CSafePageBufferList::Buffer CSafePageBufferList::Take(unsigned int key) {
    const auto found = m_map.find(key);
    if (found == m_map.end()) return nullptr;
    Buffer buffer = std::move(found->second);
    m_map.erase(found);
    return buffer;
}

// A null buffer, or one whose job has ended, loses this reference on return. One whose job still
// runs gets the cancel flag that EndDrawJob reads, and waits in aside until DeleteEndedAside sees
// it ready.
void CSafePageBufferList::Discard(Buffer buffer, Aside& aside) {
    if (!buffer || buffer->GetReady() != 0) return;  // deleted here
    buffer->SetIsCancel(1);
    aside.push_back(std::move(buffer));
}

void CSafePageBufferList::DeleteAll(Aside& aside) {
    // Discard leaves each moved-from slot null, so clear then removes the emptied slots.
    for (auto& entry : m_map) Discard(std::move(entry.second), aside);
    m_map.clear();
}

void CSafePageBufferList::DeleteDiscarded() {
    // Only entries whose job ended Discarded go; entries still drawing, drawn or Missing stay.
    std::erase_if(m_map, [](const auto& entry) {
        return entry.second->GetJobEnd() == CSyncPageBufferDC::JobEnd::Discarded;
    });
}

CPageDrawingManager::CPageDrawingManager(CFennocDoc* document, double zoom)
    : m_dZoom(zoom), m_pDocument(document), m_uiThread(GetCurrentThreadId()) {
    if (document != nullptr) {
        m_addressText = [document](int column, int row) {
            return document->Addresses().GetCellText(column, row);
        };
    }
}

CPageDrawingManager::~CPageDrawingManager() {
    // A running job's buffer, set aside, is left to the job.
    Clear(m_pOwnerWnd);
}

void CPageDrawingManager::RefreshPageSizes() {
    // Until the document is set up, the sizes from the last successful call stay in place.
    if (m_pDocument == nullptr || m_pDocument->State().m_bSetUp == FALSE) return;
    m_enclosureSize = GetPaperSizePixel96(m_pDocument->State().m_enclosurePaper.code);
    m_envelopeSize = GetPaperSizePixel96(m_pDocument->State().m_envelopePaper.code);
}

void CPageDrawingManager::DoCacheOperation(CACHEOPERATIONTYPE type, bool requestDraw,
                                           PAGEBUFFERKIND kind, double zoom) {
    // Zoom and the request flag are stored first and apply to every later request; a move shifts
    // only the named kind's generation, while a clear empties every kind in both generations.
    m_dZoom = zoom;
    m_bRequestDraw = requestDraw;
    RefreshPageSizes();
    if (type == CACHEOPERATIONTYPE_MOVE) SwapCacheGeneration(kind);
    if (type == CACHEOPERATIONTYPE_CLEAR) ClearAllCaches(m_pOwnerWnd);
}

void CPageDrawingManager::DiscardOwnJobs() {
    // The discard callbacks run here, on this thread, before the call
    // returns; a running job of this cache is not waited for.
    CFennocDoc::DiscardDrawJobs(this, false);
    DeleteEndedAside();
}

void CPageDrawingManager::DeleteEndedAside() {
    // m_asideEnded adds up how many aside buffers have gone over the cache's life.
    m_asideEnded += std::erase_if(
        m_aside, [](const CSafePageBufferList::Buffer& buffer) { return buffer->GetReady() != 0; });
}

// The old previous generation goes, with running jobs set aside; the swap then leaves current
// empty and previous holding what was current. Every buffer now in previous gets stretch 1.
void CPageDrawingManager::MoveGeneration(Kind kind) {
    m_previous[kind].DeleteAll(m_aside);
    m_current[kind].Swap(m_previous[kind]);
    m_previous[kind].ForEach([](unsigned int, CSyncPageBufferDC& buffer) { buffer.SetStretch(1); });
}

void CPageDrawingManager::SwapCacheGeneration(PAGEBUFFERKIND kind) {
    DeleteEndedAside();
    switch (kind) {
        case PAGEBUFFERKIND_PAGES:
            // A running job (a page that may take many seconds) is not
            // waited for: its buffer moves with its generation, and is set
            // aside if it must go before the job ends.
            DiscardOwnJobs();
            for (const Kind pages : {Enclosure, Envelope}) {
                m_current[pages].DeleteDiscarded();
                MoveGeneration(pages);
            }
            break;
        case PAGEBUFFERKIND_FORMLAYOUT:
            MoveGeneration(FormLayout);
            break;
        case PAGEBUFFERKIND_FORMIMAGE:
            MoveGeneration(FormImage);
            break;
    }
}

long CPageDrawingManager::ClearAllCaches(HWND notify) {
    // A running job (a page that may take many seconds) is not waited for:
    // its buffer is cancelled and set aside until the job ended.
    Clear(notify);
    return 0;
}

void CPageDrawingManager::Clear(HWND notify) {
    m_clearing = true;
    // Discarding queued jobs first lets their callbacks mark those buffers ended, so DeleteAll
    // frees them at once instead of setting them aside.
    DiscardOwnJobs();
    for (auto* generation : {&m_current, &m_previous}) {
        for (CSafePageBufferList& list : *generation) list.DeleteAll(m_aside);
    }
    DeleteEndedAside();
    m_clearing = false;
    // Posted only to a live window; a null handle skips it.
    if (notify != nullptr && IsWindow(notify)) {
        PostMessageW(notify, WM_PAGEBUFFER_CLEARED, 0, 0);
    }
}

// Returns the current buffer unless its job ended Discarded, or ended Missing while previous still
// holds the key. Example: key 7 ended Missing with a previous key 7; the current one goes and the
// previous one moves into current and is returned. With no previous key 7, a Missing buffer stays,
// while a Discarded one goes and null comes back, so the caller makes a new one.
CSyncPageBufferDC* CPageDrawingManager::FindSettled(Kind kind, unsigned int key) {
    CSyncPageBufferDC* buffer = m_current[kind].Find(key);
    if (buffer == nullptr) return nullptr;
    const CSyncPageBufferDC::JobEnd end = buffer->GetJobEnd();
    const bool givesWay =
        end == CSyncPageBufferDC::JobEnd::Discarded ||
        (end == CSyncPageBufferDC::JobEnd::Missing && m_previous[kind].Find(key) != nullptr);
    if (!givesWay) return buffer;
    // Its job has ended: it can go at once.
    m_current[kind].Take(key);
    if (CSafePageBufferList::Buffer previous = m_previous[kind].Take(key)) {
        m_current[kind].Put(key, std::move(previous));
    }
    return m_current[kind].Find(key);
}

// A draw is asked for only while m_bRequestDraw is set; otherwise only the previous generation can
// answer.
CSyncPageBufferDC* CPageDrawingManager::GetPageBuffer(Kind kind, HDC reference, unsigned int key,
                                                      int mail, bool asStored, int rotation) {
    CSyncPageBufferDC* requested =
        m_bRequestDraw ? RequestPageBuffer(kind, reference, key, mail, asStored, rotation)
                       : nullptr;
    return PreferDrawn(requested, m_previous[kind].Find(key));
}

// A requested buffer with a picture (Drawn or Missing) wins; otherwise the previous generation's
// buffer, and only if there is none, the still-drawing or null request.
CSyncPageBufferDC* CPageDrawingManager::PreferDrawn(CSyncPageBufferDC* requested,
                                                    CSyncPageBufferDC* previous) {
    if (requested != nullptr && requested->HasPicture()) return requested;
    return previous != nullptr ? previous : requested;
}

CSyncPageBufferDC* CPageDrawingManager::GetEnclosureBuffer(HDC reference, unsigned int key,
                                                           int mail, int rotation) {
    return GetPageBuffer(Enclosure, reference, key, mail, false, rotation);
}

CSyncPageBufferDC* CPageDrawingManager::GetEnvelopeBuffer(HDC reference, unsigned int key, int mail,
                                                          bool asStored, int rotation) {
    return GetPageBuffer(Envelope, reference, key, mail, asStored, rotation);
}

void CPageDrawingManager::DropCurrent(Kind kind, unsigned int key) {
    CSafePageBufferList::Discard(m_current[kind].Take(key), m_aside);
}

void CPageDrawingManager::DropFormImageBuffer(unsigned int key) {
    DropCurrent(FormImage, key);
}

void CPageDrawingManager::DropFormLayoutBuffer(unsigned int key) {
    DropCurrent(FormLayout, key);
}

// Kind 1 is the envelope and any other value the enclosure; only the enclosure is also dropped
// from the previous generation.
void CPageDrawingManager::DropPageBuffer(unsigned int key, int kind) {
    if (kind == 1) {
        DropCurrent(Envelope, key);
        return;
    }
    DropCurrent(Enclosure, key);
    CSafePageBufferList::Discard(m_previous[Enclosure].Take(key), m_aside);
}

// Every buffer in both generations is asked to unmap; m_nKeepMapped is first set to 1 only for
// non-envelope buffers under the given key. UnmapBuffer itself skips buffers still drawing.
void CPageDrawingManager::UnmapIdleBuffers(unsigned int key) {
    for (auto* generation : {&m_current, &m_previous}) {
        for (int kind = 0; kind < KindCount; ++kind) {
            const bool keepKey = kind != Envelope;
            (*generation)[kind].ForEach([&](unsigned int bufferKey, CSyncPageBufferDC& buffer) {
                buffer.m_nKeepMapped = keepKey && bufferKey == key ? 1 : 0;
                buffer.UnmapBuffer();
            });
        }
    }
}
