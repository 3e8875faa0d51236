// The thumbnail view: selection kinds, trays, command states and the page
// commands on the document over the invoker and the fake platform.
#include "views/thumbnail.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

#include "document/resourceids.h"
#include "document/toolview.h"
#include "listfixture.h"

namespace doc_test {
namespace {

using fakeplatform::Value;

// Fixture that drives a ThumbnailCommands view over the fake UI and the shared document, starting
// from one simplex mail of enclosure pages 1 to 4 and envelope 20, so displayed pages 1 to 4 are
// enclosures and displayed page 5 is the envelope.
class ThumbnailTest : public ListDocumentTest {
protected:
    // Order matters here: the view gets the document before Simplex fills the pages, and ResetList
    // comes last so the list is built from those pages; tests that rebuild the pages call
    // ResetList again themselves.
    void SetUp() override {
        ListDocumentTest::SetUp();
        m_view.SetDocument(m_doc.get());
        // The document's hints reach the view, as the frame passes them.
        m_views.onHint = [this](UPDATEHINT hint) { m_view.OnUpdate(hint); };
        Simplex();
        m_view.List().ResetList();
    }
    void TearDown() override {
        // The hint hook captures this, so it is cleared first; a hint raised while the base tears
        // the document down then cannot reach a view that is being destroyed.
        m_views.onHint = nullptr;
        ListDocumentTest::TearDown();
    }
    // A press and release of the left button on displayed page n.
    void Click(int n, UINT keys = 0) {
        // Both events use the cell centre from At, so the release lands on the same cell as the
        // press; pass kMouseControl to add the page to the selection instead of replacing it.
        m_view.OnListPress(At(n), keys);
        m_view.OnListRelease(At(n), keys);
    }
    // The page ids of mail group g in stored order, with blank sides and the envelope included, so
    // a test can check reorders and deletes exactly.
    std::vector<UINT> Ids(int g) const {
        std::vector<UINT> ids;
        for (const PAGEINFO& entry : m_doc->PagesForTests().GetGroup(g)) ids.push_back(entry.id);
        return ids;
    }
    // The arguments of every recorded fake-platform call with this name, in call order; integers
    // come back as long long, which is why the tests compare against values like 1LL.
    static std::vector<std::vector<Value>> ArgsOf(const char* name) {
        std::vector<std::vector<Value>> args;
        for (const auto& call : fakeplatform::CallsOf(name)) args.push_back(call.args);
        return args;
    }
    // A file the add commands can read.
    std::u16string ImportFile() {
        // Writes a small file under the fixture's temporary directory and makes CreateImportDoc
        // return a fixed handle, so an add command that reaches the import gets a readable file
        // and an import document.
        const std::string path = m_temp.path().string() + "/pages.pdf";
        WriteAll(path, "%PDF");
        FAKE_RESULT(CreateImportDoc, reinterpret_cast<void*>(0x1D0C));
        return win32::FromLinuxPath(path);
    }

    // Declared before m_view on purpose: members are built in declaration order, and m_view keeps
    // a reference to m_ui from its constructor.
    FakeThumbnailUi m_ui;
    ThumbnailCommands m_view{m_ui};
};

TEST_F(ThumbnailTest, TheSelectionKindAndThePageShownFollowTheList) {
    // Displayed page 2 is an enclosure and displayed page 5 is the envelope, so the two clicks
    // give the two selection kinds.
    Click(2);
    EXPECT_EQ(m_view.m_nSelectionKind, kSelectionEnclosures);
    Click(5);
    EXPECT_EQ(m_view.m_nSelectionKind, kSelectionEnvelope);
    Click(3);
    Click(4, kMouseControl);
    // A right press on the view around the list leaves the kind at none although pages 3 and 4
    // stay selected.
    m_view.OnRightPress();
    EXPECT_EQ(m_view.m_nSelectionKind, kSelectionNone);
    m_view.OnListRightPress(At(4));  // a right press on a selected page of several
    EXPECT_EQ(m_view.m_nSelectionKind, kSelectionEnclosures);
    m_view.OnListRightPress({20, 75});  // no page: the kind the press left
    EXPECT_EQ(m_view.m_nSelectionKind, kSelectionNone);
    // Seven events lead to four shows, and the last two both name page 3, so neither the control
    // click on page 4 nor the right presses show page 4.
    EXPECT_EQ(m_ui.shown,
              (std::vector<std::pair<bool, int>>{{false, 2}, {true, 5}, {false, 3}, {false, 3}}));
}

TEST_F(ThumbnailTest, TrayChecksShowTheTrayAllSelectedPagesShare) {
    // The fake package gives page 1 tray 2, page 2 no tray of its own (-1), and every other page
    // 9, a value beyond the five trays.
    FAKE_ON_CALL(GetTrayValueEnclosurePage, [](int n) { return n == 1 ? 2 : n == 2 ? -1 : 9; });
    m_doc->StateForTests().m_nEnclosureTray = INPUTTRAY_TRAY2;
    const struct {
        std::vector<int> pages;
        std::array<int, 5> checked;
    } rows[] = {{{1}, {0, 0, 1, 0, 0}},
                {{1, 2}, {0, 0, 1, 0, 0}},  // page 2: the default tray
                {{3}, {0, 0, 0, 0, 1}},     // above 3
                {{1, 3}, {0, 0, 0, 0, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pages.size());
        Click(row.pages.front());
        for (std::size_t i = 1; i < row.pages.size(); ++i) Click(row.pages[i], kMouseControl);
        EXPECT_EQ(m_view.m_bTrayChecked, row.checked);
    }
}

// The package keeps any default enclosure tray it is given; one outside the
// five trays is shown as the nearest of them, never used as an index.
TEST_F(ThumbnailTest, ADefaultTrayOutsideTheTraysShowsTheNearest) {
    // Every page reports -1, so the default enclosure tray set in each row decides what is shown.
    FAKE_RESULT(GetTrayValueEnclosurePage, -1);
    const struct {
        int stored;
        int shown;
    } rows[] = {{9, 4}, {-3, 0}, {3, 3}};
    // Stored 9 is shown as tray 4 and -3 as tray 0, while 3 is already a valid tray and stays; the
    // function, the list cell for displayed page 1 and the check marks must all agree.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        m_doc->StateForTests().m_nEnclosureTray = static_cast<INPUTTRAY>(row.stored);
        EXPECT_EQ(EnclosurePageTray(*m_doc, 1), row.shown);
        EXPECT_EQ(m_view.List().Cell(0, 0).tray, row.shown);
        Click(1);
        std::array<int, 5> checked{};
        checked.at(static_cast<std::size_t>(row.shown)) = 1;
        EXPECT_EQ(m_view.m_bTrayChecked, checked);
    }
}

// The document tells of the trays it set, and the check marks show them.
TEST_F(ThumbnailTest, ATrayIsSetOncePerDuplexSheet) {
    // The fake package remembers each tray it is given and reports -1 for any page it was never
    // given one, so the test sees exactly which pages the command set.
    std::map<int, int> trays;  // the package's trays by page
    FAKE_ON_CALL(SetEnclosurePageTray, [&trays](int page, INPUTTRAY tray) {
        trays[page] = tray;
        return true;
    });
    FAKE_ON_CALL(GetTrayValueEnclosurePage, [&trays](int page) {
        const auto found = trays.find(page);
        return found != trays.end() ? found->second : -1;
    });
    Duplex();
    // Duplex changes the rows to 1|2, 3|blank and 20, so the list is rebuilt and its viewport set
    // to match the header offset that At adds in duplex.
    m_view.List().ResetList();
    m_view.List().SetViewport(kDuplexHeader, 0);
    Click(1);
    Click(2, kMouseControl);
    Click(3, kMouseControl);
    m_doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(m_view.OnCommand(ID_PAGE_TRAY_FIRST + 2));
    // Pages 1, 2 and 3 are selected, but the package is called only for pages 1 and 3, the first
    // side of each sheet; page 2 shares its sheet with page 1.
    EXPECT_EQ(ArgsOf("SetEnclosurePageTray"),
              (std::vector<std::vector<Value>>{{1LL, 2LL}, {3LL, 2LL}}));
    EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_PAGE_TRAY_CHANGED});
    // The check marks still show tray 2 for the whole selection, although the package holds a tray
    // only for pages 1 and 3.
    EXPECT_EQ(m_view.m_bTrayChecked, (std::array<int, 5>{0, 0, 1, 0, 0}));
    EXPECT_EQ(m_doc->IsModified(), TRUE);
}

// The envelope's tray is refused before any check mark or tray changes, so
// the views never show a tray that was not set.
TEST_F(ThumbnailTest, TheEnvelopesTrayIsRefusedBeforeAnythingChanges) {
    // Every enclosure page reports tray 1 and the envelope uses tray 4, so choosing tray 4 for the
    // enclosures clashes with the envelope.
    FAKE_RESULT(GetTrayValueEnclosurePage, 1);
    m_doc->StateForTests().m_nEnvelopeTray = INPUTTRAY_TRAY4;
    Click(1);
    Click(2, kMouseControl);
    ASSERT_EQ(m_view.m_bTrayChecked, (std::array<int, 5>{0, 1, 0, 0, 0}));
    m_view.OnTrayCommand(4);
    // One error box without the warning icon, and the package, the hints and the check marks all
    // stay as they were.
    EXPECT_EQ(m_ui.errors, (std::vector<std::pair<int, bool>>{{ERR_ENVELOPE_TRAY, false}}));
    EXPECT_TRUE(fakeplatform::CallsOf("SetEnclosurePageTray").empty());
    EXPECT_TRUE(m_views.hints.empty());
    EXPECT_EQ(m_view.m_bTrayChecked, (std::array<int, 5>{0, 1, 0, 0, 0}));
    m_doc->StateForTests().m_nEnvelopeTray = INPUTTRAY_AUTO;  // automatic: any tray goes
    // With the envelope on the automatic tray the same kind of command goes through, setting both
    // selected pages, two sheets in simplex.
    m_view.OnTrayCommand(0);
    EXPECT_EQ(fakeplatform::CallsOf("SetEnclosurePageTray").size(), 2u);
}

TEST_F(ThumbnailTest, TrayCommandStates) {
    Click(5);  // the envelope: not an enclosure selection
    // With the envelope selected, the call whose second argument is true is disabled for trays 4
    // and 1, and the call whose second argument is false is enabled for tray 1.
    EXPECT_FALSE(m_view.GetTrayCommandState(4, true, false).enabled);
    EXPECT_FALSE(m_view.GetTrayCommandState(1, true, false).enabled);
    EXPECT_TRUE(m_view.GetTrayCommandState(1, false, false).enabled);
    Click(1);
    EXPECT_TRUE(m_view.GetTrayCommandState(4, true, false).enabled);
    // With the third argument true the state carries a text id: tray 4 has one, while tray 3 gives
    // 0.
    EXPECT_EQ(m_view.GetTrayCommandState(4, false, true).textId, IDS_TRAY_4_OPTION);
    EXPECT_EQ(m_view.GetTrayCommandState(3, false, true).textId, 0u);
}

TEST_F(ThumbnailTest, VariableMailSelectionFindsHeadAndTailPages) {
    // head 10, pages 1 and 2, tail 30 (and 31 for two-page tails), envelope
    const std::initializer_list<UINT> tail1 = {10, 1, 2, 30};
    // With the envelope appended, displayed page 1 is head 10, displayed page 4 is tail 30 and,
    // for the two-page tail, displayed page 5 is 31.
    const std::initializer_list<UINT> tail2 = {10, 1, 2, 30, 31};
    const struct {
        VARIABLEPATTERNTYPE pattern;
        std::initializer_list<UINT> enclosures;
        std::vector<int> pages;
        int result;
    } rows[] = {
        {VARIABLEPATTERNTYPE_HEAD1_TAIL1, tail1, {1}, kVmSelectionHead},
        {VARIABLEPATTERNTYPE_HEAD1_TAIL1, tail1, {4}, kVmSelectionTail},
        {VARIABLEPATTERNTYPE_HEAD1_TAIL1, tail1, {2}, kVmSelectionOther},
        {VARIABLEPATTERNTYPE_HEAD1_TAIL1, tail1, {1, 4}, kVmSelectionBoth},
        {VARIABLEPATTERNTYPE_HEAD1_TAIL1, tail1, {1, 2, 4}, kVmSelectionOther},
        {VARIABLEPATTERNTYPE_HEAD1_TAIL2, tail2, {4}, kVmSelectionTail},  // the first tail page
        {VARIABLEPATTERNTYPE_HEAD1_TAIL2, tail2, {5}, kVmSelectionOther},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pattern << " " << row.pages.size());
        // Reset clears both the recorded calls and the installed fakes, so the pattern fake is
        // installed again for each row; the lambda reads the current row by reference.
        fakeplatform::Reset();
        FAKE_ON_CALL(GetVariablePattern, [&](PackageHandle, VARIABLEPATTERNTYPE* pattern) {
            *pattern = row.pattern;
            return true;
        });
        Simplex(row.enclosures);
        Click(row.pages.front());
        for (std::size_t i = 1; i < row.pages.size(); ++i) Click(row.pages[i], kMouseControl);
        // Head alone gives Head, tail alone gives Tail, and head with tail gives Both; any other
        // page in the selection gives Other, and in the two-page tail pattern the second tail page
        // alone also gives Other.
        EXPECT_EQ(m_view.GetVmPageSelection(), row.result);
    }
    // After a right press on the surrounding view the result is 0, whatever the pages selected.
    m_view.OnRightPress();
    EXPECT_EQ(m_view.GetVmPageSelection(), 0);
}

TEST_F(ThumbnailTest, CommandStates) {
    // The navigation kind is set straight on the member; kind 1 allows moving and kind 2 does not.
    m_view.m_nNavigationKind = 1;
    Click(2);
    EXPECT_TRUE(m_view.IsCommandEnabled(ID_PAGE_MOVE));
    EXPECT_TRUE(m_view.IsCommandEnabled(ID_PAGE_DELETE));
    EXPECT_FALSE(m_view.IsCommandEnabled(ID_PAGE_ADD));  // four of four pages
    EXPECT_FALSE(m_view.IsCommandEnabled(ID_VM_PAGE_ADD));
    m_view.m_nNavigationKind = 2;
    EXPECT_FALSE(m_view.IsCommandEnabled(ID_PAGE_MOVE));
    Simplex({1});
    // With one enclosure page, delete is off and add is on; with no mails, add is off again.
    EXPECT_FALSE(m_view.IsCommandEnabled(ID_PAGE_DELETE));  // the only page
    EXPECT_TRUE(m_view.IsCommandEnabled(ID_PAGE_ADD));
    m_doc->MailRun().StateForTests().m_nMailCount = 0;
    EXPECT_FALSE(m_view.IsCommandEnabled(ID_PAGE_ADD));
    // A tail page of a variable-mail document with tail pages.
    FAKE_ON_CALL(GetVariablePattern, [](PackageHandle, VARIABLEPATTERNTYPE* pattern) {
        *pattern = VARIABLEPATTERNTYPE_TAIL1;
        return true;
    });
    Simplex({1, 2, 30});
    // The tail page only becomes deletable while the mail run reports a tail extra; the same
    // selected page turns the command off when the flag is cleared.
    m_doc->MailRun().StateForTests().m_bTailExtra = TRUE;
    Click(3);
    EXPECT_TRUE(m_view.IsCommandEnabled(ID_VM_PAGE_DELETE));
    m_doc->MailRun().StateForTests().m_bTailExtra = FALSE;
    EXPECT_FALSE(m_view.IsCommandEnabled(ID_VM_PAGE_DELETE));
}

TEST_F(ThumbnailTest, ADroppedSelectionMovesUnlessItHoldsTheEnvelope) {
    // Page numbers are made equal to page ids, so the ids in the group show the resulting order
    // directly.
    FAKE_ON_CALL(GetPageNumber, [](UINT id) { return static_cast<int>(id); });
    Click(1);
    bool repaint = false;
    // At(4, 0, -40) is (90, 485), 35 below the top of page 4's cell at 450, so the drop goes
    // before page 4 and page 1 lands between 3 and 4.
    m_view.List().DragOver(At(4, 0, -40), true, repaint);
    m_doc->SetModifiedFlag(FALSE);
    m_view.OnListDrop();
    EXPECT_EQ(Ids(0), (std::vector<UINT>{2, 3, 1, 4, kEnvelopeId}));
    EXPECT_EQ(m_doc->IsModified(), TRUE);

    // Reset clears the fakes, including GetPageNumber; after changing the selection, this drop
    // must make no MovePage call at all.
    fakeplatform::Reset();
    m_view.List().SelectPageNumber(1, true);
    m_view.List().DragOver(At(2, 0, -40), true, repaint);
    m_view.OnListDrop();
    EXPECT_TRUE(fakeplatform::CallsOf("MovePage").empty());
}

TEST_F(ThumbnailTest, MoveToANumberedPlace) {
    FAKE_ON_CALL(GetPageNumber, [](UINT id) { return static_cast<int>(id); });
    Click(1);
    // The dialog is offered a limit of 4, the enclosure count, and an answer of 9 moves page 1 to
    // the last enclosure place, still before the envelope.
    m_ui.number = 9;
    m_view.OnCommand(ID_PAGE_MOVE);
    EXPECT_EQ(m_ui.limitAsked, 4);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{2, 3, 4, 1, kEnvelopeId}));
    // A cancelled number dialog leaves the order unchanged.
    m_ui.number.reset();
    m_view.OnCommand(ID_PAGE_MOVE);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{2, 3, 4, 1, kEnvelopeId}));
}

TEST_F(ThumbnailTest, DeletesThatAreRefused) {
    const struct {
        const char* name;
        std::initializer_list<UINT> enclosures;
        std::vector<int> pages;
        std::vector<std::pair<int, bool>> errors;
    } rows[] = {
        {"the only enclosure page", {1}, {1}, {}},
        {"every enclosure page", {1, 2}, {1, 2}, {{ERR_DELETE_ALL_PAGES, false}}},
        {"the envelope page", {1, 2}, {3}, {{ERR_DELETE_NOT_ENCLOSURE, false}}},
    };
    // The only page is refused silently, with no error box; no row asks a question or calls
    // DeletePage, and the question list is never cleared because every row must leave it empty.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Simplex(row.enclosures);
        m_ui.errors.clear();
        Click(row.pages.front());
        for (std::size_t i = 1; i < row.pages.size(); ++i) Click(row.pages[i], kMouseControl);
        m_view.OnCommand(ID_PAGE_DELETE);
        EXPECT_EQ(m_ui.errors, row.errors);
        EXPECT_TRUE(m_ui.questions.empty());
        EXPECT_TRUE(fakeplatform::CallsOf("DeletePage").empty());
    }
}

TEST_F(ThumbnailTest, DeletedPagesLeaveTheNextPageSelected) {
    FAKE_RESULT(DeletePage, true);
    Click(2);
    Click(3, kMouseControl);
    // Declining the question leaves every page in place.
    m_ui.answerOk = false;
    m_view.OnCommand(ID_EDIT_CLEAR);
    EXPECT_EQ(m_ui.questions, std::vector<UINT>{IDS_DELETE_PAGES});
    EXPECT_TRUE(fakeplatform::CallsOf("DeletePage").empty());
    m_ui.answerOk = true;
    // The delete key still acts on pages 2 and 3 after the right press has cleared the selection
    // kind.
    m_view.OnRightPress();  // on the view around the list: no kind
    m_ui.shown.clear();
    m_view.OnDeleteKey();
    EXPECT_EQ(ArgsOf("DeletePage"), (std::vector<std::vector<Value>>{{2LL}, {3LL}}));
    EXPECT_EQ(Ids(0), (std::vector<UINT>{1, 4, kEnvelopeId}));
    // The page after the deleted ones, id 4, becomes the anchor; it is now displayed page 2, the
    // one shown, and the kind returns to enclosures.
    EXPECT_EQ(m_view.List().Selection().anchorId, 4);
    EXPECT_EQ(m_view.m_nSelectionKind, kSelectionEnclosures);
    EXPECT_EQ(m_ui.shown, (std::vector<std::pair<bool, int>>{{false, 2}}));
    EXPECT_EQ(m_ui.ribbonResets, 1);
    EXPECT_EQ(m_doc->IsModified(), TRUE);
}

TEST_F(ThumbnailTest, AddingPagesFromAFile) {
    Simplex({1, 2});
    m_ui.number = 2;
    // A cancelled file dialog still marks a common-enclosure document modified.
    m_doc->SetModifiedFlag(FALSE);
    m_view.OnCommand(ID_PAGE_ADD);
    // With two enclosure pages the place dialog offers 3, one after the last page.
    EXPECT_EQ(m_ui.limitAsked, 3);
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    EXPECT_TRUE(fakeplatform::CallsOf("CreateImportDoc").empty());

    // A file another holder writes is refused.
    m_ui.file = ImportFile();
    // A second descriptor holds an exclusive flock on the file for the whole command and is closed
    // only afterwards.
    const int holder = ::open(win32::ToLinuxPath(m_ui.file).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    m_view.OnCommand(ID_PAGE_ADD);
    ::close(holder);
    EXPECT_EQ(m_ui.errors, (std::vector<std::pair<int, bool>>{{ERR_FILE_IN_USE, false}}));
    EXPECT_TRUE(fakeplatform::CallsOf("CreateImportDoc").empty());

    void* const import = reinterpret_cast<void*>(0x1D0C);
    FAKE_RESULT(CreateImportDoc, import);
    FAKE_RESULT(ImportToAddEnclosure, true);
    m_view.OnCommand(ID_PAGE_ADD);
    const auto added = ArgsOf("ImportToAddEnclosure");
    ASSERT_EQ(added.size(), 1u);
    // The last argument is left out; the others are the import handle followed by 1, 2, 2 and 4,
    // where 2 is the place the dialog answered.
    EXPECT_EQ(std::vector<Value>(added[0].begin(), added[0].end() - 1),
              (std::vector<Value>{static_cast<const void*>(import), 1LL, 2LL, 2LL, 4LL}));
    // The import document is released once, through DeteleImportDoc, and the progress is not left
    // hung after the add.
    EXPECT_EQ(fakeplatform::CallsOf("DeteleImportDoc").size(), 1u);
    EXPECT_FALSE(m_progress.hung);

    Simplex({1, 2, 3, 4});  // full
    // The in-use error from before is still in the list, so it is cleared before checking the
    // refusal for a full mail of four pages.
    m_ui.errors.clear();
    m_view.OnCommand(ID_PAGE_ADD);
    EXPECT_EQ(m_ui.errors, (std::vector<std::pair<int, bool>>{{ERR_TOO_MANY_ENCLOSURES, false}}));
}

class VariableMailTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        // The pattern fake reads m_pattern whenever it is called, so tests can choose the pattern
        // after SetUp.
        m_doc->StateForTests().m_bVariableMail = TRUE;
        FAKE_ON_CALL(GetVariablePattern, [this](PackageHandle, VARIABLEPATTERNTYPE* pattern) {
            *pattern = m_pattern;
            return true;
        });
    }
    VARIABLEPATTERNTYPE m_pattern = VARIABLEPATTERNTYPE_NONE;
};

TEST_F(VariableMailTest, MailsOfDifferentPageCountsStopTheAdd) {
    Simplex({1, 2}, 2);
    // The second mail loses its first page, so the two mails differ in page count.
    m_doc->PagesForTests().GetGroup(1).pop_front();
    m_ui.choice = 0;
    m_view.OnCommand(ID_PAGE_ADD);
    EXPECT_EQ(m_ui.errors, (std::vector<std::pair<int, bool>>{{ERR_VM_PAGE_COUNTS, false}}));
    // The refusal comes before the choice dialog, which would have recorded the preset.
    EXPECT_EQ(m_ui.presetChoice, -1);  // no dialog
}

TEST_F(VariableMailTest, ACancelledFileDialogChangesNothing) {
    Simplex({1, 2});
    m_ui.choice = 0;
    m_doc->SetModifiedFlag(FALSE);
    m_view.OnCommand(ID_VM_PAGE_ADD);
    // With nothing selected the choice dialog is preset to 0; unlike the common add, the empty
    // file answer here leaves the modified flag, the hints and the import untouched.
    EXPECT_EQ(m_ui.presetChoice, 0);
    EXPECT_TRUE(m_ui.errors.empty());
    EXPECT_EQ(m_doc->IsModified(), FALSE);
    EXPECT_TRUE(m_views.hints.empty());
    EXPECT_TRUE(fakeplatform::CallsOf("CreateImportDoc").empty());
}

TEST_F(VariableMailTest, AHeadBeyondThePageLimitIsRefused) {
    Simplex({1, 2, 3});  // two-sided: 3 pages and a blank side with the head
    m_doc->PagesForTests().m_bDuplex = TRUE;
    doc_test::FakeProfileValue(APPPROFILE_MAX_ENCLOSURE_NUM, u"2");
    FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE* duplex) {
        *duplex = DUPLEXTYPE_1;
        return true;
    });
    m_ui.choice = 0;
    m_ui.file = ImportFile();
    // The refusal comes before CreateImportDoc, even with a readable file ready.
    m_view.OnCommand(ID_VM_PAGE_ADD);
    EXPECT_EQ(m_ui.errors, (std::vector<std::pair<int, bool>>{{ERR_TOO_MANY_ENCLOSURES, false}}));
    EXPECT_TRUE(fakeplatform::CallsOf("CreateImportDoc").empty());
}

TEST_F(VariableMailTest, TailPagesReplacedAfterTheQuestion) {
    // pages 1 and 2, tail 30, envelope
    Simplex({1, 2, 30}, 2);
    m_pattern = VARIABLEPATTERNTYPE_TAIL1;
    m_doc->MailRun().StateForTests().m_bTailExtra = TRUE;
    Click(3);
    m_ui.choice = 1;
    m_ui.answerOk = false;
    m_view.OnCommand(ID_VM_PAGE_ADD);
    // Declining the replace question deletes nothing.
    EXPECT_EQ(m_ui.presetChoice, 1);  // a tail page is selected
    EXPECT_EQ(m_ui.questions, std::vector<UINT>{IDS_REPLACE_VM_PAGES});
    EXPECT_TRUE(fakeplatform::CallsOf("DeleteVmPage").empty());

    m_ui.answerOk = true;
    m_ui.file = ImportFile();
    FAKE_RESULT(ImportToVmAddEnclosure, 1);
    m_view.OnCommand(ID_VM_PAGE_ADD);
    // DeleteVmPage is called once with 3 and 1, and the tail flag stays set after the replacement.
    EXPECT_EQ(ArgsOf("DeleteVmPage"), (std::vector<std::vector<Value>>{{3LL, 1LL}}));
    const auto added = ArgsOf("ImportToVmAddEnclosure");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].at(2), Value(3LL));  // where the old tail page stood
    EXPECT_EQ(m_views.hints.back(), HINT_MAILS_CHANGED);
    EXPECT_EQ(m_doc->MailRun().State().m_bTailExtra, TRUE);
    EXPECT_EQ(m_doc->IsModified(), TRUE);
}

// Two-sided: the blank side before the old tail leaves with it, so the new
// tail goes where the blank side stood.
TEST_F(VariableMailTest, ATwoSidedTailIsReplacedWhereItsBlankSideStood) {
    Simplex({1, 2, 3, 30});
    m_doc->PagesForTests().m_bDuplex = TRUE;
    PageList& group = m_doc->PagesForTests().GetGroup(0);
    // The blank side goes in before the last two entries, so the group reads 1, 2, 3, blank, 30,
    // 20 and displayed page 5 is the tail 30.
    group.insert(std::prev(group.end(), 2), Page(3, MAILPAGETYPE_BLANKSIDE));
    m_view.List().ResetList();
    m_view.List().SetViewport(kDuplexHeader, 0);
    m_pattern = VARIABLEPATTERNTYPE_TAIL1;
    m_doc->MailRun().StateForTests().m_bTailExtra = TRUE;
    Click(5);
    m_ui.choice = 1;
    m_ui.file = ImportFile();
    FAKE_RESULT(ImportToVmAddEnclosure, 1);
    m_view.OnCommand(ID_VM_PAGE_ADD);
    EXPECT_EQ(m_ui.presetChoice, 1);
    // The delete and the insert both use 4 here, where the simplex case used 3.
    EXPECT_EQ(ArgsOf("DeleteVmPage"), (std::vector<std::vector<Value>>{{4LL, 1LL}}));
    const auto added = ArgsOf("ImportToVmAddEnclosure");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].at(2), Value(4LL));
}

TEST_F(VariableMailTest, DeletingHeadOrTailPages) {
    Simplex({10, 1, 2}, 2);
    m_pattern = VARIABLEPATTERNTYPE_HEAD1;
    Click(2);
    m_ui.choice = 1;
    m_view.OnCommand(ID_VM_PAGE_DELETE);
    // Asking for choice 1 while no extra head is recorded gives one error box with the warning
    // icon and deletes nothing.
    EXPECT_EQ(m_ui.errors, (std::vector<std::pair<int, bool>>{{ERR_NO_VM_PAGES, true}}));
    m_doc->MailRun().StateForTests().m_bHeadExtra = TRUE;
    m_ui.choice = 0;
    m_view.OnCommand(ID_VM_PAGE_DELETE);
    EXPECT_EQ(ArgsOf("DeleteVmPage"), (std::vector<std::vector<Value>>{{1LL, 1LL}}));
    // The head page 10 leaves the second mail as well, not only the first.
    EXPECT_EQ(Ids(1), (std::vector<UINT>{1, 2, kEnvelopeId + 1}));
    EXPECT_EQ(m_view.List().Selection().anchorId, 2);  // displayed page 2 of the last mail
    EXPECT_EQ(m_ui.ribbonResets, 1);
}

TEST_F(VariableMailTest, TheDeleteKeyActsOnlyOnHeadOrTailPages) {
    Simplex({10, 1, 2}, 1);
    m_pattern = VARIABLEPATTERNTYPE_HEAD1;
    m_doc->MailRun().StateForTests().m_bHeadExtra = TRUE;
    m_ui.choice = 0;
    Click(2);
    m_view.OnDeleteKey();
    // On displayed page 2, not a head page, the delete key opens no dialog; on the head page it
    // opens one preset to 0 and deletes once.
    EXPECT_EQ(m_ui.presetChoice, -1);
    Click(1);
    m_view.OnDeleteKey();
    EXPECT_EQ(m_ui.presetChoice, 0);
    EXPECT_EQ(fakeplatform::CallsOf("DeleteVmPage").size(), 1u);
}

TEST_F(ThumbnailTest, MailsChangedKeepsTheSelectedPlace) {
    Click(3);
    Simplex({7, 8, 9, 6});
    m_view.OnUpdate(HINT_MAILS_CHANGED);
    // Displayed page 3 was id 3 before the pages changed and is id 9 after, so the anchor follows
    // the place, not the id.
    EXPECT_EQ(m_view.List().Selection().anchorId, 9);
    m_ui.shown.clear();
    m_view.m_nSelectionKind = kSelectionEnclosures;
    m_view.OnCommand(ID_EDIT_SELECT_ALL);
    // Select all takes all five pages, the envelope included.
    EXPECT_EQ(m_view.List().Selection().selection.size(), 5u);
    const NavUpdate reset = m_view.SetNavigationKind(1);
    EXPECT_EQ(m_view.m_nNavigationKind, 1);
    EXPECT_TRUE(reset.resetCache);
    EXPECT_TRUE(reset.zeroRows);
    EXPECT_TRUE(reset.repaint);
    // Changing the navigation kind asks for a cache reset, zero rows and a repaint, and moves the
    // anchor to the first page, 7, which is the only page shown.
    EXPECT_EQ(m_view.List().Selection().anchorId, 7);
    EXPECT_EQ(m_ui.shown, (std::vector<std::pair<bool, int>>{{false, 1}}));
}

}  // namespace
}  // namespace doc_test
