// The spine-width and layout-length edits and the margin commands over the
// document on the invoker and the fake platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docfakes.h"
#include "document/fennocdoc.h"
#include "fakeplatform.h"
#include "fennocshell/flow/layoutlength.h"
#include "piececore/units.h"
#include "testsupport/fakewindow.h"

namespace flow_test {
namespace {

using shell::flow::CLayoutLengthCommands;
using shell::flow::LengthEdit;

// An opaque handle that the fake CreatePackage returns.
const PackageHandle kPackage = reinterpret_cast<PackageHandle>(0x5A5A);

// The frame's side: the edits' texts and verdicts.
class LengthFrame final : public shell::flow::ILayoutLengthFrame {
public:
    std::u16string Unit() const override { return unit; }
    // Records each write-back. When commands is set, a layout-length write-back re-enters
    // OnLengthEdit with false as a real edit would, which the re-entry test uses.
    void ShowLength(LengthEdit edit, const std::u16string& shownUnit,
                    const std::u16string& text) override {
        shown.emplace_back(edit, text);
        EXPECT_EQ(shownUnit, unit);
        // Setting the text sends the edit's command again.
        if (commands != nullptr && edit == LengthEdit::LayoutLength) {
            commands->OnLengthEdit(edit, text, false);
        }
    }
    // Each verdict is recorded in order. Only a pass with true as its third argument gives one, as
    // the commit test shows.
    void SetValidState(LengthEdit edit, bool valid) override { verdicts.emplace_back(edit, valid); }
    int GalleryLastSelectedItem() const override { return galleryItem; }
    void DispatchPendingExceptMarginToggle() override { ++dispatches; }
    CFennocDoc* Document() const override { return document; }

    std::u16string unit = u"mm";
    CFennocDoc* document = nullptr;
    CLayoutLengthCommands* commands = nullptr;
    int galleryItem = 0;
    int dispatches = 0;
    std::vector<std::pair<LengthEdit, std::u16string>> shown;
    std::vector<std::pair<LengthEdit, bool>> verdicts;
};

// The display is 144 DPI and anything else is 96.
double Dpi(bool display) {
    return display ? 144.0 : 96.0;
}

class LayoutLengthTest : public testing::Test {
protected:
    void SetUp() override {
        fakeplatform::Reset();
        FAKE_RESULT(GetDisplayDpi, 96u);
        FAKE_RESULT(CreatePackage, kPackage);
        // A display of 144 DPI, so that a 96-DPI length taken for a display
        // one shows.
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool display) { return mm / 25.4 * Dpi(display); });
        FAKE_ON_CALL(PIXEL96TOMM, [](double px, bool display) { return px / Dpi(display) * 25.4; });
        FAKE_ON_CALL(PIXEL96TOINCH, [](double px, bool display) { return px / Dpi(display); });
        // The invoker is set up before the document is built, and its handle is cleared in
        // TearDown.
        CZT7Invoker::InitializeInvoker(m_errors.hwnd());
        m_doc = std::make_unique<CFennocDoc>(
            DocServices{&m_docFrame, &m_views, &m_progress, &m_messages});
        m_frame.document = m_doc.get();
        // Clearing the flag lets a test see a change made by the commands alone.
        m_doc->SetModifiedFlag(FALSE);
    }
    void TearDown() override {
        // The document goes first, while the invoker and fakes it may use still stand.
        m_doc.reset();
        CZT7Invoker::m_errorHandleUi = nullptr;
        fakeplatform::Reset();
    }

    testsupport::FakeWindow m_errors{u"TolvaneFlowErrors"};
    doc_test::FakeFrame m_docFrame;
    doc_test::FakeViews m_views;
    doc_test::FakeProgressRunner m_progress;
    doc_test::FakeMessageBox m_messages;
    std::unique_ptr<CFennocDoc> m_doc;
    LengthFrame m_frame;
    // Declared after m_frame, so it is built with a frame that already exists.
    CLayoutLengthCommands m_commands{m_frame};
};

// Display pixels.
double Mm(double millimetres) {
    // For example, Mm(10) = 10 / 25.4 × 144 ≈ 56.7 pixels.
    return millimetres / 25.4 * Dpi(true);
}
double Inch(double inches) {
    return inches * Dpi(true);
}

TEST_F(LayoutLengthTest, LengthsAreCheckedAgainstEachOtherAndThePaper) {
    const struct {
        const char* name;
        const char16_t* unit;
        int paperCode;
        LengthEdit edit;
        double spine;   // pixels
        double layout;  // pixels
        bool valid;
        const char16_t* shown;  // the text written back, empty: none
    } cases[] = {
        {"above the default paper's limit", u"mm", 0, LengthEdit::LayoutLength, 0, Mm(500), false,
         u"476.8"},
        {"above it in inches", u"inch", 0, LengthEdit::LayoutLength, 0, Inch(20), false, u"18.77"},
        {"above letter's", u"mm", 1, LengthEdit::LayoutLength, 0, Mm(480), false, u"476.8"},
        {"above A4's", u"mm", 9, LengthEdit::LayoutLength, 0, Mm(470), false, u"465.0"},
        {"above code 11's", u"inch", 11, LengthEdit::LayoutLength, 0, Inch(14), false, u"13.46"},
        {"above B5's", u"mm", 13, LengthEdit::LayoutLength, 0, Mm(409.1), false, u"409.0"},
        {"at the limit", u"mm", 9, LengthEdit::LayoutLength, 0, Mm(465.0), true, u""},
        {"below the spine", u"mm", 0, LengthEdit::LayoutLength, Mm(12.34), Mm(5), false, u"12.3"},
        {"equal to the spine in tenths", u"mm", 0, LengthEdit::LayoutLength, Mm(10.04), Mm(10.0),
         true, u""},
        {"spine over a reference of 0", u"mm", 0, LengthEdit::SpineWidth, Mm(3), 0, false, u"0.0"},
        {"spine within the reference", u"mm", 0, LengthEdit::SpineWidth, Mm(3), Mm(300), true, u""},
        {"spine with the reference over the limit", u"inch", 0, LengthEdit::SpineWidth, Inch(1),
         Inch(19), false, u"1.00"},
    };
    // A length over the paper's limit writes back the limit. A layout below the spine writes back
    // the spine, compared in tenths, so 10.0 against 10.04 passes. A spine is checked against the
    // reference length, which shows as 0.0 when it is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame.unit = c.unit;
        m_frame.shown.clear();
        m_doc->StateForTests().m_layoutBlock.paperCode = c.paperCode;
        EXPECT_EQ(m_commands.ValidateLayoutLengths(c.edit, false, c.spine, c.layout), c.valid);
        if (std::u16string(c.shown).empty()) {
            EXPECT_TRUE(m_frame.shown.empty());
        } else {
            ASSERT_EQ(m_frame.shown.size(), 1u);
            EXPECT_EQ(m_frame.shown[0].first, c.edit);
            EXPECT_EQ(m_frame.shown[0].second, c.shown);
        }
    }
}

// Typed numbers beyond any length count as the largest one: the limit or
// the other length shows, never a length taken from an overflowed count.
TEST_F(LayoutLengthTest, TypedNumbersBeyondAnyLengthAreBounded) {
    // A spine of 10 mm and a reference of 300 mm bound the results below. Values too large or
    // infinite show the paper limit, while very negative values and nan show the spine.
    m_doc->StateForTests().m_dSpineWidth = Mm(10);
    m_doc->StateForTests().m_layoutBlock.referenceLengths[0] = Mm(300);
    const struct {
        LengthEdit edit;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {LengthEdit::LayoutLength, u"1e300", u"476.8"},
        {LengthEdit::LayoutLength, u"inf", u"476.8"},
        {LengthEdit::LayoutLength, u"-1e300", u"10.0"},
        {LengthEdit::LayoutLength, u"nan", u"10.0"},
        {LengthEdit::SpineWidth, u"1e300", u"300.0"},
    };
    for (const auto& c : cases) {
        // Narrows each unit, which keeps these ASCII texts readable in the trace.
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        m_frame.shown.clear();
        m_frame.verdicts.clear();
        m_commands.OnLengthEdit(c.edit, c.typed, true);
        ASSERT_EQ(m_frame.shown.size(), 1u);
        EXPECT_EQ(m_frame.shown[0].second, c.shown);
        EXPECT_EQ(m_frame.verdicts, (std::vector<std::pair<LengthEdit, bool>>{{c.edit, false}}));
    }
}

TEST_F(LayoutLengthTest, CommittedSpineWidthReachesTheDocument) {
    m_doc->StateForTests().m_layoutBlock.referenceLengths[0] = Mm(200);
    // A pass with true only checks the value: the document keeps 0 and one valid verdict is given.
    m_commands.OnLengthEdit(LengthEdit::SpineWidth, u"4.5", true);
    EXPECT_EQ(m_doc->State().m_dSpineWidth, 0.0);
    EXPECT_EQ(m_frame.verdicts,
              (std::vector<std::pair<LengthEdit, bool>>{{LengthEdit::SpineWidth, true}}));
    // A pass with false commits the value to both the document and the commands, marks the
    // document modified and sends the spine hint.
    m_commands.OnLengthEdit(LengthEdit::SpineWidth, u"4.5", false);
    EXPECT_DOUBLE_EQ(m_doc->State().m_dSpineWidth, Mm(4.5));
    EXPECT_DOUBLE_EQ(m_commands.m_dSpineWidth, Mm(4.5));
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    EXPECT_EQ(m_views.hints.back(), HINT_SPINE_WIDTH_CHANGED);
    // The committed pass gives no verdict.
    EXPECT_EQ(m_frame.verdicts.size(), 1u);
}

TEST_F(LayoutLengthTest, SideOfTheMarginChoosesTheReferenceLength) {
    m_doc->StateForTests().m_layoutBlock.referenceLengths[0] = 0;
    m_doc->StateForTests().m_layoutBlock.referenceLengths[1] = Mm(100);
    // With side 2 the 100 mm reference lets 5 mm pass, and with side 0 the reference of 0 refuses
    // it, so the side selects which reference applies.
    m_doc->StateForTests().m_nMarginSide = 2;
    m_commands.OnLengthEdit(LengthEdit::SpineWidth, u"5", true);
    EXPECT_EQ(m_frame.verdicts.back().second, true);
    m_doc->StateForTests().m_nMarginSide = 0;
    m_commands.OnLengthEdit(LengthEdit::SpineWidth, u"5", true);
    EXPECT_EQ(m_frame.verdicts.back().second, false);
}

// The layout length is the commands' own: the views hear nothing of it,
// and the layout edit is not entered again by its own write-back.
TEST_F(LayoutLengthTest, TheLayoutEditIsNotEnteredAgainByItsOwnWriteBack) {
    // Wiring the commands makes every layout write-back re-enter OnLengthEdit.
    m_frame.commands = &m_commands;
    m_doc->StateForTests().m_dSpineWidth = Mm(10);
    m_commands.OnLengthEdit(LengthEdit::LayoutLength, u"500", true);
    m_commands.OnLengthEdit(LengthEdit::LayoutLength, u"300", true);
    m_commands.OnLengthEdit(LengthEdit::LayoutLength, u"300", false);
    EXPECT_TRUE(m_views.hints.empty());
    // Three edits and their re-entries give exactly two write-backs, so a re-entered pass does not
    // write again without end.
    EXPECT_EQ(m_frame.shown.size(), 2u);
    EXPECT_DOUBLE_EQ(m_commands.m_dLayoutLength, Mm(300));
}

TEST_F(LayoutLengthTest, MarginCommandsChangeTheDocumentOnlyWhenTheRecordDiffers) {
    m_frame.galleryItem = 1;
    // Each toggle flips m_bMarginOff, stores the on flag and the gallery item, dispatches once and
    // sends one margin hint.
    m_commands.OnMarginToggle();  // checked: no margin
    EXPECT_TRUE(m_commands.m_bMarginOff);
    EXPECT_EQ(m_doc->State().m_margin.on, FALSE);
    EXPECT_EQ(m_doc->State().m_margin.galleryIndex, 1);
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    m_commands.OnMarginToggle();  // unchecked again: the margin is on
    EXPECT_FALSE(m_commands.m_bMarginOff);
    EXPECT_EQ(m_doc->State().m_margin.on, TRUE);
    EXPECT_EQ(m_frame.dispatches, 2);
    EXPECT_EQ(m_views.hints, (std::vector<UPDATEHINT>{HINT_MARGIN_CHANGED, HINT_MARGIN_CHANGED}));

    m_doc->SetModifiedFlag(FALSE);
    // The same item as stored changes nothing: no modified flag and no hint.
    m_commands.OnMarginGallery();  // the item already stored
    EXPECT_EQ(m_doc->IsModified(), FALSE);
    EXPECT_EQ(m_views.hints.size(), 2u);
    m_frame.galleryItem = 2;
    m_commands.OnMarginGallery();
    EXPECT_EQ(m_doc->State().m_margin.galleryIndex, 2);
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    // A gallery change stores the new item and marks the document modified, but dispatches nothing
    // and leaves the margin on.
    EXPECT_EQ(m_frame.dispatches, 2);
    EXPECT_FALSE(m_commands.m_bMarginOff);
}

}  // namespace
}  // namespace flow_test
