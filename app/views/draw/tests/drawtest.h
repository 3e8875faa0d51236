// What the drawing tests share: the document over the real invoker on the
// fake platform, a cache owned by a recording window, pages whose fake
// pictures are one colour, and a target whose pixels are read back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "docfixture.h"
#include "gdi/blit.h"
#include "gdi/dc.h"
#include "testsupport/dib.h"
#include "views/pagecache.h"

namespace drawtest {

constexpr double kPx = 96 / 25.4;                // PIXEL96 per millimetre at 96 dpi
constexpr COLORREF kPicture = RGB(40, 90, 200);  // what the fake draws
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kTargetGrey = RGB(90, 90, 90);

// Fills a whole device context with a colour.
inline void Paint(HDC dc, COLORREF colour) {
    const RECT all{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

// A grey target of its own size.
class Target : public gditest::Dib {
public:
    Target(int width, int height) : Dib(width, height), m_width(width), m_height(height) {
        Paint(dc(), kTargetGrey);
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Pixels of a colour within a rectangle.
    int Count(const RECT& area, const std::function<bool(COLORREF)>& matches) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) count += matches(At(x, y)) ? 1 : 0;
        }
        return count;
    }

private:
    int m_width;
    int m_height;
};

inline bool Dark(COLORREF colour) {
    return GetRValue(colour) < 128 && GetGValue(colour) < 128 && GetBValue(colour) < 128;
}

class DrawTest : public doc_test::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * kPx; });
        FAKE_RESULT(GetMailPageCount, 9);
        const auto paint = [](HDC dc) {
            Paint(dc, kPicture);
            return true;
        };
        FAKE_ON_CALL(DrawEnclosure, [paint](PackageHandle, HDC dc, double, int, RECT*, int, int) {
            return paint(dc);
        });
        FAKE_ON_CALL(DrawFormLayout,
                     [paint](PackageHandle, HDC dc, double, int, PAPERSIZETYPE, ORIENTATION,
                             REGIONTYPE, REGIONTYPE, PERFORATION, DBLRECT, POINT_2D, DBLRECT,
                             PASTINGTYPE, RECT*) { return paint(dc); });
        m_doc->StateForTests().m_bSetUp = TRUE;
        m_doc->StateForTests().m_enclosurePaper.code = static_cast<PAPERSIZETYPE>(9);  // A4
        m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X296;
        m_doc->PagesForTests()
            .GetPageList(PAGELIST_ALL)
            .assign({PAGEINFO{5, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0},
                     PAGEINFO{6, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0}});
        m_cache = std::make_unique<CPageDrawingManager>(m_doc.get(), 1.0);
        m_cache->m_pOwnerWnd = m_window.hwnd();
        m_cache->m_envelopeDrawn = &DrawTest::OnEnvelopeDrawn;
        m_cache->m_formLayoutDrawn = &DrawTest::OnFormLayoutDrawn;
        m_cache->RefreshPageSizes();
    }
    void TearDown() override {
        m_cache.reset();
        s_onFormLayout = nullptr;
        s_onEnvelope = nullptr;
        DocumentTest::TearDown();
    }

    // Pumps until the buffer's job has ended.
    static bool Ended(const CSyncPageBufferDC* buffer) {
        return buffer != nullptr &&
               win32::PumpUntil(
                   [&] { return const_cast<CSyncPageBufferDC*>(buffer)->GetReady() != 0; },
                   std::chrono::seconds(10));
    }

    // Seen by the test before the cache takes a form layout's end in.
    static inline std::function<void(const FORMLAYOUTCALL_PARAM&, bool skipped)> s_onFormLayout;
    static void OnFormLayoutDrawn(FORMLAYOUTCALL_PARAM param, bool skipped) {
        if (s_onFormLayout) s_onFormLayout(param, skipped);
        CPageDrawingManager::OnFormLayoutDrawn(param, skipped);
    }

    // Seen by the test before the cache takes an envelope page's end in.
    static inline std::function<void(bool skipped)> s_onEnvelope;
    static void OnEnvelopeDrawn(ENVELOPCALL_PARAM param, bool skipped) {
        if (s_onEnvelope) s_onEnvelope(skipped);
        CPageDrawingManager::OnEnvelopeDrawn(param, skipped);
    }

    testsupport::FakeWindow m_window{u"TolvanePageDrawingOwner"};
    std::unique_ptr<CPageDrawingManager> m_cache;
};

}  // namespace drawtest
