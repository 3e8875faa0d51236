// The mouse tools on the document: what they place, move and resize reaches
// the package at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "docfixture.h"
#include "document/drawtool.h"
#include "drawtest.h"
#include "toolviewfake.h"

namespace doc_test {
namespace {

using drawtest::ExpectRect;

// A package that keeps the region and geometry of its marks by id; reading
// the marks back gives what it holds.
class DocumentToolsTest : public DocumentTest {
protected:
    struct Stored {
        REGIONTYPE region;
        DBLRECT rect;
    };

    void SetUp() override {
        DocumentTest::SetUp();
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * 96 / 25.4; });
        FAKE_ON_CALL(AddGraphicsObject, [this](REGIONTYPE region, GRAPHICSOBJECTATTRIBUTE* r) {
            r->id = m_nextId++;
            m_package[r->id] = {region, RectOf(*r)};
            return true;
        });
        FAKE_ON_CALL(SetGraphicsObjectAttribute, [this](GRAPHICSOBJECTATTRIBUTE* r) {
            const auto found = m_package.find(r->id);
            if (found == m_package.end()) return false;
            found->second.rect = RectOf(*r);
            return true;
        });
        view = std::make_unique<drawtest::FakeToolView>(m_doc->MarkSet());
        view->frontPage = {800, 415};
        view->backPage = {800, 370};
        view->sheetPage = {880, 1120};
    }

    // The marks read back from the package into the document.
    void ReadBack() {
        FAKE_ON_CALL(GetGraphicsObjectCount, [this](REGIONTYPE region) {
            return static_cast<int>(InRegion(region).size());
        });
        FAKE_ON_CALL(GetGraphicsObjectAttribute,
                     [this](REGIONTYPE region, UINT index, GRAPHICSOBJECTATTRIBUTE* r) {
                         const auto at = InRegion(region).at(index);
                         const auto& [id, stored] = *at;
                         r->id = id;
                         r->type = GRAPHICSOBJECTTYPE_ADDRESS;
                         r->region = region;
                         r->x = stored.rect.x;
                         r->y = stored.rect.y;
                         r->width = stored.rect.width;
                         r->height = stored.rect.height;
                         r->matrix[0] = r->matrix[3] = 1;
                         r->text = static_cast<WCHAR*>(std::calloc(1, sizeof(WCHAR)));
                         return true;
                     });
        m_doc->MarkSet().Load();
    }

    // Button down at the first page point, moves through the others, button
    // up at the last, each with the tool current at that moment.
    void Drag(const std::vector<POINT_2D>& path) {
        tools.Current()->OnLButtonDown(*view, 0, view->Client(path.front().x, path.front().y));
        for (std::size_t i = 1; i < path.size(); ++i) {
            tools.Current()->OnMouseMove(*view, 0, view->Client(path[i].x, path[i].y));
        }
        tools.Current()->OnLButtonUp(*view, 0, view->Client(path.back().x, path.back().y));
    }

    static DBLRECT RectOf(const GRAPHICSOBJECTATTRIBUTE& r) {
        return {r.x, r.y, r.width, r.height};
    }
    std::vector<std::map<UINT, Stored>::const_iterator> InRegion(REGIONTYPE region) const {
        std::vector<std::map<UINT, Stored>::const_iterator> found;
        for (auto at = m_package.begin(); at != m_package.end(); ++at) {
            if (at->second.region == region) found.push_back(at);
        }
        return found;
    }

    std::unique_ptr<drawtest::FakeToolView> view;
    CDrawTools tools;
    std::map<UINT, Stored> m_package;
    UINT m_nextId = 41;
};

TEST_F(DocumentToolsTest, APlacedMovedAndResizedBlockIsInThePackageAsShown) {
    m_doc->SetEditMode(EDITMODE_FRONT);
    m_doc->Addresses().SetCurrentColumn(1);
    tools.State().currentTool = kRectToolId;
    Drag({{100, 100}, {200, 150}, {300, 180}});
    ASSERT_EQ(m_doc->MarkSet().GetMarks().size(), 1u);
    CDrawObj* const mark = m_doc->MarkSet().GetMarks()[0].get();
    ExpectRect(mark->GetRect(), {100, 100, 200, 80}, 1e-6);
    ASSERT_EQ(m_package.size(), 1u);
    EXPECT_EQ(m_package.at(41).region, REGIONTYPE_FRONT);
    ExpectRect(m_package.at(41).rect, mark->GetRect(), 1e-6);

    Drag({{150, 120}, {180, 140}, {200, 150}});  // the body, by (50, 30)
    ExpectRect(m_package.at(41).rect, {150, 130, 200, 80}, 1e-6);
    Drag({{350, 210}, {380, 230}});  // the bottom-right handle
    ExpectRect(m_package.at(41).rect, {150, 130, 230, 100}, 1e-6);
    EXPECT_EQ(fakeplatform::CallsOf("SetGraphicsObjectAttribute").size(), 3u);
    EXPECT_EQ(m_doc->IsModified(), TRUE);

    ReadBack();
    ASSERT_EQ(m_doc->MarkSet().GetMarks().size(), 1u);
    EXPECT_EQ(m_doc->MarkSet().GetMarks()[0]->GetObjectId(), 41u);
    ExpectRect(m_doc->MarkSet().GetMarks()[0]->GetRect(), {150, 130, 230, 100}, 1e-6);
}

// The whole sheet keeps no marks: a block placed on it is stored in the
// panel under the click, at its place in that panel.
TEST_F(DocumentToolsTest, ABlockPlacedOnTheWholeSheetIsStoredInThePanelUnderIt) {
    m_doc->SetEditMode(EDITMODE_WHOLE_SHEET);
    m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X296;
    m_doc->Addresses().SetCurrentColumn(1);
    m_doc->StateForTests().m_nEnvOrientation = ORIENTATION_LANDSCAPE;
    // The package's perforation, which the whole sheet shows.
    FAKE_ON_CALL(GetPerforation, [](PackageHandle, PERFORATION* perforation) {
        *perforation = static_cast<PERFORATION>(1);
        return true;
    });
    const auto px = [](double mm) { return mm * 96 / 25.4; };
    // Landscape with perforation 1, paper 261: the front panel from 85 mm
    // along the sheet, the back panel after it from 195 mm, both 10.5 mm in.
    const struct {
        POINT_2D sheet;
        REGIONTYPE region;  // REGIONTYPE_OTHER: nothing placed
        POINT_2D panel;
    } rows[] = {{{775, 77}, REGIONTYPE_BACK, {775 - px(195), 77 - px(10.5)}},
                {{397, 153}, REGIONTYPE_FRONT, {397 - px(85), 153 - px(10.5)}},
                {{76, 378}, REGIONTYPE_OTHER, {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.region);
        const std::size_t before = m_package.size();
        tools.State().currentTool = kRectToolId;
        Drag({row.sheet, row.sheet});
        if (row.region == REGIONTYPE_OTHER) {
            EXPECT_EQ(m_package.size(), before);
            continue;
        }
        ASSERT_EQ(m_package.size(), before + 1);
        const Stored& stored = m_package.rbegin()->second;
        EXPECT_EQ(stored.region, row.region);
        EXPECT_NEAR(stored.rect.x, row.panel.x, 1e-6);
        EXPECT_NEAR(stored.rect.y, row.panel.y, 1e-6);
    }
    ReadBack();
    std::vector<int> regions;
    for (const auto& mark : m_doc->MarkSet().GetMarks()) regions.push_back(mark->GetRegion());
    EXPECT_EQ(regions, (std::vector<int>{REGIONTYPE_FRONT, REGIONTYPE_BACK}));
}

}  // namespace
}  // namespace doc_test
