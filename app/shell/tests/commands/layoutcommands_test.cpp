// The frame's layouts, mail navigation, edit modes, rotation, tools, mail
// number and split by page count, over the document on the fake platform
// with a frame and a main view that record what they are told.
#include "fennocshell/commands/layoutcommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commandfixture.h"
#include "win32/text.h"

namespace commands_test {
namespace {

using commands::ILayoutFrame;
using commands::ILayoutView;
using commands::PageNavigation;

// The mouse tools: the rectangle tool or the select tool, the cross or the
// arrow remembered.
DrawToolState Tools(bool rectangle, bool cross) {
    DrawToolState tools;
    tools.currentTool = rectangle ? kRectToolId : kSelectToolId;
    // The cross cursor carries no standard cursor, while the arrow is the standard Arrow with the
    // cross flag off; Cross() below reads only that flag.
    tools.cursor =
        cross ? ToolCursor{std::nullopt, true} : ToolCursor{StandardCursor::Arrow, false};
    return tools;
}
bool Rectangle(const DrawToolState& tools) {
    return tools.currentTool == kRectToolId;
}
bool Cross(const DrawToolState& tools) {
    return tools.cursor.cross;
}

// Records what the layout commands ask of the main view. ResetForAreaEditing zeroes the rotation
// and counts the reset, so a test can see an edit-mode change undo a rotation of 180.
class FakeView final : public ILayoutView {
public:
    int Rotation() const override { return rotation; }
    void SetRotation(int degrees) override { rotation = degrees; }
    void ResetForAreaEditing() override {
        rotation = 0;
        ++resets;
    }
    void RefreshLayout() override { ++refreshes; }
    void ZoomTo(int percent) override { zooms.push_back(percent); }
    void LayoutChildControls() override { ++childLayouts; }
    void TakeFocus(bool activate) override { focus.push_back(activate); }
    void SetPendingAffixText(const std::u16string& text, bool prefix) override {
        affixes.emplace_back(text, prefix);
    }

    int rotation = 0;
    int resets = 0;
    int refreshes = 0;
    int childLayouts = 0;
    std::vector<int> zooms;
    std::vector<bool> focus;
    std::vector<std::pair<std::u16string, bool>> affixes;
};

// Each page command appends its own label to calls, so a test can compare the exact order of
// calls. The navigation kind and the selection are plain fields that PageCommands() reads back.
class FakePages final : public commands::IPageCommands {
public:
    void AddVariableMailPages() override { calls.emplace_back("add variable"); }
    void AddPagesFromFile() override { calls.emplace_back("add file"); }
    void DeleteVariableMailPages() override { calls.emplace_back("delete variable"); }
    void DeleteSelectedPages() override { calls.emplace_back("delete selected"); }
    void MoveSelectedPages() override { calls.emplace_back("move"); }
    PageNavigation Navigation() const override { return navigation; }
    void SetNavigation(PageNavigation kind) override { navigation = kind; }
    bool HasPageSelection() const override { return selection; }
    void RunTrayCommand(int id) override { calls.push_back("tray " + std::to_string(id)); }

    PageNavigation navigation = PageNavigation::None;
    bool selection = false;
    std::vector<std::string> calls;
};

class FakeLayoutFrame final : public ILayoutFrame {
public:
    // Every ribbon change made while the frame reports itself minimized is counted, so a test can
    // require that a command expands the ribbon before it shows, activates or switches categories.
    void ShowCategory(int category, bool show) override {
        shown[category] = show;
        if (minimized) ++changesWhileMinimized;
    }
    void ActivateCategory(int category) override {
        active = category;
        if (minimized) ++changesWhileMinimized;
    }
    void EndRibbonSwitch() override {
        ++switches;
        if (minimized) ++changesWhileMinimized;
    }
    bool IsMinimized() const override { return minimized; }
    void SetMinimized(bool minimize) override { minimized = minimize; }
    void ShowNavigationPane(bool show) override { navigationPane = show; }
    void ShowAddressPane(bool show) override { addressPane = show; }
    // navigationPane stays empty until the pane is shown or hidden, so tests can tell "never told"
    // apart from "told to hide" while this getter still reports false.
    bool IsNavigationPaneShown() const override { return navigationPane.value_or(false); }
    // Each question's text id is kept in order, and the preset answer stands for the user's
    // choice: true is OK and false is Cancel.
    bool AskOkCancel(UINT textId) override {
        questions.push_back(textId);
        return answer;
    }
    void SetMailNumberRange(int maximum) override { mailRange = maximum; }
    std::u16string MailNumberText() const override { return mailNumber; }
    void SetMailNumberText(const std::u16string& text) override { mailNumber = text; }
    void SetMailCountLabel(const std::u16string& text) override { countLabel = text; }
    void RestartMailNumberTimer() override { ++timerRestarts; }
    // The proposed count and the page total are recorded before anything else. An unset pageCount
    // makes the dialog report false, as if cancelled, and it leaves count untouched.
    bool AskPageCount(int proposed, int totalPages, int& count) override {
        pageCountDialogs.emplace_back(proposed, totalPages);
        if (!pageCount) return false;
        count = *pageCount;
        return true;
    }
    void RestartKeywordSplit() override { ++keywordRestarts; }
    // Clearing hasView or hasPages makes these return null, which lets tests drive the commands
    // without a main view or a thumbnail view.
    ILayoutView* MainView() override { return hasView ? &view : nullptr; }
    commands::IPageCommands* PageView() override { return hasPages ? &pages : nullptr; }
    int ZoomPercent() const override { return zoom; }

    bool CategoryShown(int category) const {
        const auto found = shown.find(category);
        return found != shown.end() && found->second;
    }

    FakeView view;
    FakePages pages;
    bool hasView = true;
    bool hasPages = true;
    bool answer = true;
    std::optional<int> pageCount;
    int zoom = 100;

    std::map<int, bool> shown;
    int active = -1;
    int switches = 0;
    bool minimized = false;
    int changesWhileMinimized = 0;
    std::optional<bool> navigationPane;
    std::optional<bool> addressPane;
    std::vector<UINT> questions;
    int mailRange = 0;
    // The spin box starts on "1"; tests overwrite it to check how the commands read and clamp the
    // typed text.
    std::u16string mailNumber = u"1";
    std::u16string countLabel;
    int timerRestarts = 0;
    std::vector<std::pair<int, int>> pageCountDialogs;
    int keywordRestarts = 0;
};

class LayoutCommandsTest : public CommandTest {
protected:
    // A new LayoutCommands is built on each call over the fixture's document, content, frame and
    // m_tools. Anything a test expects to carry over between commands must therefore live in those
    // objects.
    commands::LayoutCommands Layout() { return {*m_doc, m_content, m_layoutFrame, m_tools}; }

    FakeLayoutFrame m_layoutFrame;
    DrawToolState m_tools;
};

TEST(LayoutRules, MailCountLabelShrinksItsFieldAsTheCountGrows) {
    // One space is removed for each extra digit after the first, two per digit: 7 gets 9 spaces,
    // 12 gets 7, 12345 gets 1, and from six digits on there is no padding.
    const std::pair<int, std::u16string> cases[] = {
        {7, u"/         7"}, {12, u"/       12"},  {999, u"/     999"},
        {1000, u"/   1000"}, {12345, u"/ 12345"},  {123456, u"/123456"},
        {99999, u"/ 99999"}, {100000, u"/100000"}, {1234567, u"/1234567"},
    };
    for (const auto& [count, label] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(commands::MailCountLabel(count), label);
    }
}

TEST(LayoutRules, MailNumberIsClampedToTheMails) {
    // Leading digits are read, after a leading space and before any trailing text (" 7x" gives 7).
    // The result is held to 1..mails: empty, "abc", "0" and "-3" give 1, while "999" and a number
    // too large for an int give 12.
    const std::tuple<std::u16string, int, int> cases[] = {
        {u"0", 12, 1},    {u"", 12, 1},    {u"abc", 12, 1},
        {u"999", 12, 12}, {u"-3", 12, 1},  {u"5", 12, 5},
        {u" 7x", 12, 7},  {u"12", 12, 12}, {u"99999999999999999999", 12, 12},
    };
    for (const auto& [text, mails, number] : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(text));
        EXPECT_EQ(commands::ClampMailNumber(text, mails), number);
    }
}

TEST(LayoutRules, RotationTurnsInRightAngles) {
    int rotation = 0;
    std::vector<int> seen;
    // The turns wrap within one circle. Four turns of 90 come back to 0, 90+270 gives 0, and -90
    // from 0 gives 270.
    for (int i = 0; i < 4; ++i) seen.push_back(rotation = commands::TurnRotation(rotation, 90));
    EXPECT_EQ(seen, (std::vector<int>{90, 180, 270, 0}));
    EXPECT_EQ(commands::TurnRotation(0, 270), 270);
    EXPECT_EQ(commands::TurnRotation(90, 270), 0);
    EXPECT_EQ(commands::TurnRotation(0, -90), 270);
}

TEST(LayoutRules, AffixTextsAreCutToTenUnitsWithoutSplittingAPair) {
    // At most ten UTF-16 units are kept, and the result is true only when something was cut. "Mr.
    // and Mrs." has 12 units and keeps 10. With nine digits and then a surrogate pair, the pair
    // would straddle the limit and is dropped whole, leaving 9 units. With eight digits the pair
    // fits exactly and only the "x" goes.
    const std::tuple<std::u16string, std::u16string, bool> cases[] = {
        {u"Mr. and Mrs.", u"Mr. and Mr", true},
        {u"0123456789", u"0123456789", false},
        {u"", u"", false},
        {u"012345678\U0001F600x", u"012345678", true},
        {u"01234567\U0001F600x", u"01234567\U0001F600", true},
    };
    for (const auto& [typed, kept, cut] : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(typed));
        std::u16string text = typed;
        EXPECT_EQ(commands::CutAffixText(text), cut);
        EXPECT_EQ(text, kept);
    }
}

// The address pane shows the document's address list in the address-list
// pattern alone; the envelope pages the package holds stay.
TEST_F(LayoutCommandsTest, EachPatternShowsItsCategoryAndItsAddressPane) {
    // The platform is set to report a successful delete, yet a change of pattern still leaves the
    // envelope page counted, unlike SetEditModeFront below.
    FAKE_RESULT(DeleteAllEnvelopeAndPDF, true);
    struct Case {
        DOCPATTERNTYPE pattern;
        bool addressList;  // the document holds one
        int category;
        bool addressPane;
        EDITMODE editMode;
    };
    const Case cases[] = {
        {DOCPATTERNTYPE_VARIABLE_MAIL, true, 1, false, EDITMODE_PAGE},
        {DOCPATTERNTYPE_ENVELOPE_PAGES, true, 2, false, EDITMODE_PAGE},
        {DOCPATTERNTYPE_ADDRESS_LIST, true, 3, true, EDITMODE_FRONT},
        {DOCPATTERNTYPE_ADDRESS_LIST, false, 3, false, EDITMODE_FRONT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " " << c.addressList);
        // Each case starts in mail navigation with the mails split and one envelope page. The
        // checks that follow show that a change of pattern hides the navigation pane, clears the
        // split and sets the pattern's own edit mode.
        m_doc->Addresses().SetFromCsvForTests(c.addressList);
        m_doc->PagesForTests()
            .GetPageList(PAGELIST_ENVELOPE)
            .assign(1, PAGEINFO{90, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0});
        m_doc->SetEditMode(EDITMODE_MAIL_NAVIGATION);
        m_doc->MailRun().StateForTests().m_bMailsSplit = TRUE;
        // Categories shown by the previous case are cleared so that only this pattern's ribbon is
        // counted.
        m_layoutFrame.shown.clear();
        Layout().ShowRibbonForPattern(c.pattern);
        // Exactly one of categories 1 to 4 is shown, the pattern's own, and that same category
        // becomes the active one.
        for (int category = 1; category <= 4; ++category) {
            EXPECT_EQ(m_layoutFrame.CategoryShown(category), category == c.category) << category;
        }
        EXPECT_EQ(m_layoutFrame.active, c.category);
        EXPECT_TRUE(m_doc->HasEnvelopes());
        EXPECT_EQ(m_layoutFrame.addressPane, c.addressPane);
        EXPECT_EQ(m_layoutFrame.navigationPane, false);
        EXPECT_EQ(m_doc->GetEditMode(), c.editMode);
        EXPECT_EQ(m_doc->MailRun().State().m_bMailsSplit, FALSE);
    }
}

// A minimised ribbon shows its panels while its categories change and is
// minimised again after; an expanded one stays so.
TEST_F(LayoutCommandsTest, CategoriesSwitchOnAnExpandedRibbon) {
    // Every command here changes ribbon categories. Each runs once on a minimized frame and once
    // on an expanded one.
    const std::pair<const char*, std::function<void()>> switches[] = {
        {"pattern 0", [this] { Layout().ShowRibbonForPattern(DOCPATTERNTYPE_VARIABLE_MAIL); }},
        {"pattern 1", [this] { Layout().ShowRibbonForPattern(DOCPATTERNTYPE_ENVELOPE_PAGES); }},
        {"pattern 2", [this] { Layout().ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST); }},
        {"show navigation", [this] { Layout().ShowMailNavigation(false, true, false); }},
        {"hide navigation", [this] { Layout().ShowMailNavigation(false, false, false); }},
        {"merge",
         [this] {
             // Merging needs a split to undo. The frame's answer defaults to OK, so the merge goes
             // ahead on both runs.
             m_doc->MailRun().StateForTests().m_bMailsSplit = TRUE;
             Layout().ShowMailNavigation(true, false, false);
         }},
        {"edit mode", [this] { Layout().SetEditMode(EDITMODE_BACK); }},
    };
    for (const auto& [what, run] : switches) {
        for (const bool minimized : {true, false}) {
            SCOPED_TRACE(testing::Message() << what << " minimized " << minimized);
            m_layoutFrame.minimized = minimized;
            m_layoutFrame.changesWhileMinimized = 0;
            const int before = m_layoutFrame.switches;
            run();
            // Every command ends its switch through EndRibbonSwitch, whether or not the ribbon was
            // minimized.
            EXPECT_GT(m_layoutFrame.switches, before);
            EXPECT_EQ(m_layoutFrame.changesWhileMinimized, 0);
            EXPECT_EQ(m_layoutFrame.minimized, minimized);
        }
    }
}

TEST_F(LayoutCommandsTest, ShowingTheMailNavigationSpinsOverTheMailsFromTheFirst) {
    for (const bool variable : {false, true}) {
        SCOPED_TRACE(variable);
        m_doc->MailRun().StateForTests().m_nMailCount = 7;
        m_doc->StateForTests().m_bVariableMail = variable ? TRUE : FALSE;
        // A leftover "5" in the spin box shows that opening the navigation always starts at mail
        // 1.
        m_layoutFrame.mailNumber = u"5";
        EXPECT_TRUE(Layout().ShowMailNavigation(false, true, false));
        EXPECT_TRUE(m_layoutFrame.CategoryShown(commands::kCategoryMailNavigation));
        EXPECT_EQ(m_layoutFrame.active, commands::kCategoryMailNavigation);
        // The range and the count label follow the run's 7 mails, and the label has the padding
        // worked out in MailCountLabel's cases.
        EXPECT_EQ(m_layoutFrame.mailRange, 7);
        EXPECT_EQ(m_layoutFrame.mailNumber, u"1");
        EXPECT_EQ(m_layoutFrame.countLabel, u"/         7");
        EXPECT_EQ(m_layoutFrame.navigationPane, true);
        EXPECT_EQ(m_layoutFrame.addressPane, false);
        EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
        EXPECT_EQ(m_doc->MailRun().State().m_bMailsSplit, TRUE);
        // The thumbnail view steps over variable mails in a variable-mail document and over plain
        // mails otherwise.
        EXPECT_EQ(m_layoutFrame.pages.navigation,
                  variable ? PageNavigation::VariableMails : PageNavigation::Mails);
    }
}

TEST_F(LayoutCommandsTest, HidingASplitAsksBeforeMergingAndChangesNothingWhenDeclined) {
    // Two mails give the split that hiding the navigation will then try to merge.
    m_doc->MailRun().StateForTests().m_nMailCount = 2;
    ASSERT_TRUE(Layout().ShowMailNavigation(false, true, false));
    const int switches = m_layoutFrame.switches;
    // The hints are cleared so that only the ones sent by the hide are seen.
    m_views.hints.clear();
    m_layoutFrame.answer = false;
    // Declining the single merge question makes the call return false. The mode, the split, the
    // pane, the ribbon switches and the hints all stay as they were.
    EXPECT_FALSE(Layout().ShowMailNavigation(true, false, false));
    EXPECT_EQ(m_layoutFrame.questions, (std::vector<UINT>{commands::ASK_MERGE_MAILS}));
    EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
    EXPECT_EQ(m_doc->MailRun().State().m_bMailsSplit, TRUE);
    EXPECT_EQ(m_layoutFrame.navigationPane, true);
    EXPECT_EQ(m_layoutFrame.switches, switches);
    EXPECT_TRUE(m_views.hints.empty());

    // After OK, the run goes back to page mode with no page groups, and the views hear of the mode
    // change before the page reset, in that order.
    m_layoutFrame.answer = true;
    EXPECT_TRUE(Layout().ShowMailNavigation(true, false, false));
    EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_PAGE);
    EXPECT_FALSE(m_layoutFrame.CategoryShown(commands::kCategoryMailNavigation));
    EXPECT_EQ(m_layoutFrame.navigationPane, false);
    EXPECT_EQ(m_doc->Pages().GetGroupCount(), 0u);
    EXPECT_EQ(m_views.hints, (std::vector<UPDATEHINT>{HINT_EDIT_MODE_CHANGED, HINT_RESET_PAGES}));
}

TEST_F(LayoutCommandsTest, HidingWithoutASplitLeavesOtherModesAndShowsLoadedAddresses) {
    struct Case {
        EDITMODE mode;
        bool addressesLoaded;
        bool hideAddressPane;
        EDITMODE modeAfter;
        bool addressPane;
    };
    // Without a split no question is asked. Mail navigation falls back to page mode while other
    // modes stay. The address pane shows when addresses are loaded, unless the caller asks to hide
    // it.
    for (const Case c : {Case{EDITMODE_MAIL_NAVIGATION, true, false, EDITMODE_PAGE, true},
                         Case{EDITMODE_BACK, true, false, EDITMODE_BACK, true},
                         Case{EDITMODE_MAIL_NAVIGATION, false, false, EDITMODE_PAGE, false},
                         Case{EDITMODE_WHOLE_SHEET, true, true, EDITMODE_WHOLE_SHEET, false}}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.mode) << c.addressesLoaded << c.hideAddressPane);
        m_doc->SetEditMode(c.mode);
        m_doc->Addresses().SetFromCsvForTests(c.addressesLoaded);
        m_views.hints.clear();
        EXPECT_TRUE(Layout().ShowMailNavigation(true, false, c.hideAddressPane));
        EXPECT_EQ(m_doc->GetEditMode(), c.modeAfter);
        EXPECT_EQ(m_layoutFrame.addressPane, c.addressPane);
        EXPECT_TRUE(m_layoutFrame.questions.empty());
        // Only a changed mode is told.
        EXPECT_EQ(m_views.hints.size(), c.modeAfter != c.mode ? 1u : 0u);
    }
}

TEST_F(LayoutCommandsTest, EditModesResetTheViewToTheirAreaAndZoom) {
    struct Case {
        EDITMODE mode;
        int frameZoom;
        bool rectangle;
        bool cross;
        std::vector<int> zooms;
        int refreshes;
        int childLayouts;
        bool addressPane;
    };
    // Front and back pick the rectangle tool with the cross cursor, show the address pane, lay out
    // child controls and target 100 %; the whole sheet keeps the select arrow and targets 50 %.
    // The view zooms only when the frame's zoom differs from the target (75 goes to 100, 100 goes
    // to 50); otherwise it refreshes the layout once.
    const Case cases[] = {
        {EDITMODE_FRONT, 100, true, true, {}, 1, 1, true},
        {EDITMODE_BACK, 75, true, true, {100}, 0, 1, true},
        {EDITMODE_WHOLE_SHEET, 100, false, false, {50}, 0, 0, false},
        {EDITMODE_WHOLE_SHEET, 50, false, false, {}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.frameZoom);
        // A new fake view for each case starts every counter at zero, and the rotation of 180 must
        // come back to 0 whatever the mode.
        m_layoutFrame.view = FakeView{};
        m_layoutFrame.view.rotation = 180;
        m_layoutFrame.zoom = c.frameZoom;
        m_tools = Tools(false, false);
        m_doc->SetEditMode(EDITMODE_MAIL_NAVIGATION);
        m_doc->Addresses().SetFromCsvForTests(true);
        m_doc->StateForTests().m_bSetUp = TRUE;
        m_views.hints.clear();
        Layout().SetEditMode(c.mode);
        EXPECT_EQ(m_doc->GetEditMode(), c.mode);
        EXPECT_EQ(Rectangle(m_tools), c.rectangle);
        EXPECT_EQ(Cross(m_tools), c.cross);
        EXPECT_EQ(m_layoutFrame.view.rotation, 0);
        EXPECT_EQ(m_layoutFrame.view.zooms, c.zooms);
        EXPECT_EQ(m_layoutFrame.view.refreshes, c.refreshes);
        EXPECT_EQ(m_layoutFrame.view.childLayouts, c.childLayouts);
        EXPECT_EQ(m_layoutFrame.addressPane, c.addressPane);
        // Every mode change tells the views of the new mode first and then deselects everything.
        EXPECT_EQ(m_views.hints,
                  (std::vector<UPDATEHINT>{HINT_EDIT_MODE_CHANGED, HINT_DESELECT_ALL}));
    }
}

TEST_F(LayoutCommandsTest, TheFrontPanelModeDeletesTheEnvelopePagesOnce) {
    FAKE_RESULT(DeleteAllEnvelopeAndPDF, true);
    m_doc->PagesForTests()
        .GetPageList(PAGELIST_ENVELOPE)
        .assign(1, PAGEINFO{90, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0});
    // The first switch to the front panel deletes the envelope pages once through the platform.
    // With none left counted, a second switch makes no further platform call, and neither frame
    // asks any question.
    Layout().SetEditModeFront();
    EXPECT_FALSE(m_doc->HasEnvelopes());
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAllEnvelopeAndPDF").size(), 1u);
    Layout().SetEditModeFront();
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAllEnvelopeAndPDF").size(), 1u);
    EXPECT_TRUE(m_layoutFrame.questions.empty());
    EXPECT_TRUE(m_commandFrame.questions.empty());
}

TEST_F(LayoutCommandsTest, EnvelopePagesThePackageKeepsStayCounted) {
    // When the platform reports that the delete failed, the document keeps counting the envelope
    // page across a change to the back mode.
    FAKE_RESULT(DeleteAllEnvelopeAndPDF, false);
    m_doc->PagesForTests()
        .GetPageList(PAGELIST_ENVELOPE)
        .assign(1, PAGEINFO{90, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0});
    Layout().SetEditMode(EDITMODE_BACK);
    EXPECT_TRUE(m_doc->HasEnvelopes());
}

TEST_F(LayoutCommandsTest, WithoutTheMainViewRotationAndToolsDoNothing) {
    m_layoutFrame.hasView = false;
    // The cross is set so that a tool command would pick the rectangle tool if a view were there.
    // Without a view, rotation and tools are left alone, while SetEditModeFront still changes the
    // document's mode and keeps the cross.
    m_tools = Tools(false, true);
    Layout().RotateRight();
    Layout().OnToolCommand(true);
    EXPECT_FALSE(Rectangle(m_tools));
    Layout().SetEditModeFront();
    EXPECT_TRUE(Cross(m_tools));
    EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_FRONT);
}

TEST_F(LayoutCommandsTest, RotationTurnsTheMainView) {
    // Turning left is TurnRotation by -90, so 0 becomes 270; two turns right then go 270 to 0 to
    // 90.
    Layout().RotateLeft();
    EXPECT_EQ(m_layoutFrame.view.rotation, 270);
    Layout().RotateRight();
    Layout().RotateRight();
    EXPECT_EQ(m_layoutFrame.view.rotation, 90);
}

TEST_F(LayoutCommandsTest, ToolButtonsChooseTheRectangleToolOnlyUnderTheCross) {
    // Under the arrow, a tool command keeps the select tool. Under the cross it picks the
    // rectangle tool. OnSelectTool always goes back to the select tool and the standard arrow.
    m_tools = Tools(false, false);
    Layout().OnToolCommand(false);
    EXPECT_FALSE(Rectangle(m_tools));
    EXPECT_FALSE(Cross(m_tools));
    m_tools = Tools(false, true);
    Layout().OnToolCommand(true);
    EXPECT_TRUE(Rectangle(m_tools));
    EXPECT_TRUE(Cross(m_tools));
    Layout().OnSelectTool();
    EXPECT_FALSE(Rectangle(m_tools));
    EXPECT_EQ(m_tools.cursor.standard, StandardCursor::Arrow);
    EXPECT_FALSE(Cross(m_tools));
    // Each of the three calls hands focus to the main view once, with the flags recorded in call
    // order.
    EXPECT_EQ(m_layoutFrame.view.focus, (std::vector<bool>{false, true, true}));
}

TEST_F(LayoutCommandsTest, TypedAffixesGoToTheMainViewCut) {
    std::u16string prefix = u"Messrs. and Co.";
    // Fifteen units are cut to ten ("Messrs. an"), so the call reports a cut. The four-unit suffix
    // stays whole and reports none. Both reach the view with their prefix flag.
    EXPECT_TRUE(Layout().OnAffixKeyUp(true, prefix));
    std::u16string suffix = u"Esq.";
    EXPECT_FALSE(Layout().OnAffixKeyUp(false, suffix));
    EXPECT_EQ(m_layoutFrame.view.affixes, (std::vector<std::pair<std::u16string, bool>>{
                                              {u"Messrs. an", true}, {u"Esq.", false}}));
}

// Keys released while an input method composes leave the box and the view
// alone; the first after the composition acts.
TEST_F(LayoutCommandsTest, AffixKeysDoNothingWhileAnInputMethodComposes) {
    // Eleven units, one more than the ten an affix keeps, so the first key released after
    // composing both cuts the text and reports it.
    const std::u16string typed =
        u"\u682A\u5F0F\u4F1A\u793E\u30D5\u30A7\u30CE\u30C3\u30AF\u5546\u4E8B";
    m_content.imeComposing = true;
    for (const bool prefix : {true, false}) {
        std::u16string text = typed;
        // While composing, the typed text is left uncut, nothing reaches the view and the call
        // reports false, for both the prefix and the suffix box.
        EXPECT_FALSE(Layout().OnAffixKeyUp(prefix, text));
        EXPECT_EQ(text, typed);
    }
    EXPECT_TRUE(m_layoutFrame.view.affixes.empty());
    m_content.imeComposing = false;
    std::u16string text = typed;
    EXPECT_TRUE(Layout().OnAffixKeyUp(true, text));
    EXPECT_EQ(text, typed.substr(0, commands::kAffixLength));
    EXPECT_EQ(m_layoutFrame.view.affixes.size(), 1u);
}

TEST_F(LayoutCommandsTest, PreviousAndNextStayWithinTheMails) {
    m_doc->MailRun().StateForTests().m_nMailCount = 3;
    struct Case {
        const char* start;
        bool next;
        const char16_t* shown;
        int restarts;
    };
    // With 3 mails, a step that stays in 1..3 shows the new number and restarts the timer once.
    // Stepping past either end leaves the number as it was and restarts nothing, and so does a
    // shown "0" that is already outside the range.
    const Case cases[] = {
        {"1", false, u"1", 0}, {"2", false, u"1", 1}, {"3", true, u"3", 0},
        {"2", true, u"3", 1},  {"0", false, u"0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.next ? " next" : " previous"));
        m_layoutFrame.mailNumber = win32::Utf8ToUtf16(c.start);
        m_layoutFrame.timerRestarts = 0;
        if (c.next) {
            Layout().OnNextMail();
        } else {
            Layout().OnPreviousMail();
        }
        EXPECT_EQ(m_layoutFrame.mailNumber, c.shown);
        EXPECT_EQ(m_layoutFrame.timerRestarts, c.restarts);
    }
}

TEST_F(LayoutCommandsTest, TheMailNumberTimerShowsTheClampedMail) {
    m_doc->MailRun().StateForTests().m_nMailCount = 12;
    m_layoutFrame.mailNumber = u"-3";
    // "-3" is held to 1 and written back into the box before mail 1 becomes current. "999" is then
    // held to 12. Each apply sends one HINT_MAILS_CHANGED.
    Layout().ApplyMailNumber();
    EXPECT_EQ(m_layoutFrame.mailNumber, u"1");
    EXPECT_EQ(m_doc->MailRun().State().m_nCurrentMail, 1);
    m_layoutFrame.mailNumber = u"999";
    Layout().ApplyMailNumber();
    EXPECT_EQ(m_layoutFrame.mailNumber, u"12");
    EXPECT_EQ(m_doc->MailRun().State().m_nCurrentMail, 12);
    EXPECT_EQ(m_views.hints, (std::vector<UPDATEHINT>{HINT_MAILS_CHANGED, HINT_MAILS_CHANGED}));
}

TEST_F(LayoutCommandsTest, PageCommandsGoToTheThumbnailViewByDocumentKind) {
    for (const bool variable : {true, false}) {
        m_doc->StateForTests().m_bVariableMail = variable ? TRUE : FALSE;
        // A variable-mail document adds and deletes variable-mail pages, while another adds pages
        // from a file and deletes the selected ones; moving is the same for both.
        Layout().OnAddPages();
        Layout().OnDeletePages();
        Layout().OnMovePages();
    }
    EXPECT_EQ(m_layoutFrame.pages.calls,
              (std::vector<std::string>{"add variable", "delete variable", "move", "add file",
                                        "delete selected", "move"}));
    // With no thumbnail view, the commands call nothing, so the recorded list stays at six.
    m_layoutFrame.hasPages = false;
    Layout().OnAddPages();
    EXPECT_EQ(m_layoutFrame.pages.calls.size(), 6u);
}

TEST_F(LayoutCommandsTest, PageCommandStateReadsTheNavigationAndTheSelection) {
    // With no navigation, no pane and no selection, both page counts read 0 and the pane is not
    // ready. extraPages follows the run's m_bHeadExtra flag alone.
    m_doc->MailRun().StateForTests().m_bHeadExtra = TRUE;
    commands::PageCommandState state = Layout().PageCommands();
    EXPECT_EQ(state.firstMailPages, 0);
    EXPECT_EQ(state.maxPages, 0);
    EXPECT_FALSE(state.paneReady);
    EXPECT_FALSE(state.selection);
    EXPECT_TRUE(state.extraPages);
    m_layoutFrame.pages.navigation = PageNavigation::Mails;
    m_layoutFrame.pages.selection = true;
    // Navigation over mails is not enough: the pane is ready only once the frame also shows the
    // navigation pane, and it stops being ready when the thumbnail view goes away.
    EXPECT_FALSE(Layout().PageCommands().paneReady);
    m_layoutFrame.navigationPane = true;
    state = Layout().PageCommands();
    EXPECT_TRUE(state.paneReady);
    EXPECT_TRUE(state.selection);
    m_layoutFrame.hasPages = false;
    state = Layout().PageCommands();
    EXPECT_FALSE(state.paneReady);
    EXPECT_TRUE(state.selection);
}

class SplitByCountTest : public LayoutCommandsTest {
protected:
    // Every split test runs on seven unassigned pages, a package that reports 7 pages in all, and
    // a profile maximum of "3" enclosures.
    void SetUp() override {
        LayoutCommandsTest::SetUp();
        doc_test::FakeMailOfKinds(m_kinds);
        FAKE_ON_CALL(GetMailsAllPageCount, [](PackageHandle, int* count) {
            *count = 7;
            return true;
        });
        doc_test::FakeProfileValue(APPPROFILE_MAX_ENCLOSURE_NUM, u"3");
    }

    std::vector<std::string> Groups() const { return doc_test::GroupKinds(*m_doc); }

    std::vector<MAILPAGETYPE> m_kinds = std::vector<MAILPAGETYPE>(7, MAILPAGETYPE_UNASSIGNED);
};

TEST_F(SplitByCountTest, SplitsTheRunIntoMailsOfTheEnteredCount) {
    m_layoutFrame.pageCount = 2;
    Layout().OnSplitByPageCount();
    // The dialog proposes the profile's 3 out of the 7 pages. Splitting in twos gives three
    // groups, and the run, the navigation range and the count label all show 2 mails, with
    // navigation switched on.
    EXPECT_EQ(m_layoutFrame.pageCountDialogs, (std::vector<std::pair<int, int>>{{3, 7}}));
    EXPECT_EQ(Groups(), (std::vector<std::string>{"ppE", "ppE", "p"}));
    EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, 2);
    EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
    EXPECT_EQ(m_layoutFrame.mailRange, 2);
    EXPECT_EQ(m_layoutFrame.countLabel, u"/         2");
}

TEST_F(SplitByCountTest, ProposesTwiceTheSheetsForDuplexEnclosures) {
    FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE* duplex) {
        *duplex = DUPLEXTYPE_1;
        return true;
    });
    Layout().OnSplitByPageCount();
    // Duplex enclosures double the proposal from 3 to 6. With no count entered the dialog is
    // cancelled, so no groups are made and page mode stays.
    EXPECT_EQ(m_layoutFrame.pageCountDialogs, (std::vector<std::pair<int, int>>{{6, 7}}));
    EXPECT_EQ(m_doc->Pages().GetGroupCount(), 0u);
    EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_PAGE);
}

TEST_F(SplitByCountTest, ADeclinedMergeShowsNoDialog) {
    m_doc->MailRun().StateForTests().m_bMailsSplit = TRUE;
    m_doc->SetEditMode(EDITMODE_MAIL_NAVIGATION);
    // Declining the merge of the existing split ends the command before the page-count dialog
    // opens, so the mode and the mail count are untouched.
    m_layoutFrame.answer = false;
    m_layoutFrame.pageCount = 2;
    Layout().OnSplitByPageCount();
    EXPECT_TRUE(m_layoutFrame.pageCountDialogs.empty());
    EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
    EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, 0);
}

// Command 361: the run's pages read again, then the flow from its keyword
// choice.
TEST_F(SplitByCountTest, RestartingTheKeywordSplitReadsTheMailPagesForTheFlow) {
    // The page list starts empty. The restart fills it with one entry per faked page, seven here,
    // and asks the frame to restart the keyword split once.
    ASSERT_TRUE(m_doc->PagesForTests().GetPageList(PAGELIST_ALL).empty());
    Layout().OnRestartKeywordSplit();
    EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ALL).size(), m_kinds.size());
    EXPECT_EQ(m_layoutFrame.keywordRestarts, 1);
}

}  // namespace
}  // namespace commands_test
