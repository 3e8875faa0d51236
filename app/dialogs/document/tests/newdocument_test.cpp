/*
 * Tests the models behind the new-document dialog chain. These cover the card-choice dialogs'
 * commands and remembered clicks, card placement arithmetic, and CNewDialogModel. For
 * CNewDialogModel they check the paper, tray, media and duplex lists, the preview bitmaps,
 * finishes and the OK checks. The lists are compared by their text ids through Texts, and each
 * test drives a model's handlers directly as the dialog would.
 */
#include "dialogs/newdocument.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/fennocdoc.h"

namespace {

using namespace dialogs;

// Keeps list order, so a comparison checks both which entries there are and their order.
std::vector<UINT> Texts(const ChoiceList& list) {
    std::vector<UINT> ids;
    for (const ListEntry& entry : list.Entries()) ids.push_back(entry.textId);
    return ids;
}

// Each card dialog returns its own back code (1119, 1110 or 1114) only for its own back button.
// Every other back button gives 0. BackResult hands its first argument back for the given button.
TEST(NewDocumentChain, OnlyADialogsOwnBackButtonEndsIt) {
    const int backs[] = {IDC_CONFIRM_ENCLOSURE_BACK, IDC_DETAIL_VM_BACK, IDC_MAIL_FORM_BACK,
                         IDC_MAIL_SPECIFY_BACK, IDC_PAGE_SPECIFY_BACK};
    const struct {
        const char* name;
        CCardChoiceModel model;
        int back;
    } dialogs[] = {
        {"mail form", MakeMailFormTypeModel(), 1119},
        {"mail split", MakeMailSpecifyModel(), 1110},
        {"keyword position", MakePageSpecifyModel(), 1114},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        for (const int command : backs) {
            EXPECT_EQ(d.model.OnCommand(command), command == d.back ? d.back : 0);
        }
        EXPECT_EQ(d.model.OnCommand(IDOK), 0);  // OK and Cancel end by the window's default
    }
    EXPECT_EQ(BackResult(370, IDC_CONFIRM_ENCLOSURE_BACK), 370);
    EXPECT_EQ(BackResult(1120, IDC_DETAIL_VM_BACK), 1120);
}

// OnCardClicked returns true only when an existing card other than the chosen one is clicked.
// m_nClicked follows the card last clicked into.
TEST(NewDocumentChain, CardsRememberTheClickAcrossRunsOfOneObject) {
    CCardChoiceModel split = MakeMailSpecifyModel();
    EXPECT_EQ(split.m_nChoice, 1);
    // First run closed with OK and no click: the initial choice, nothing remembered.
    EXPECT_EQ(split.m_nClicked, 0);

    EXPECT_TRUE(split.OnCardClicked(0));
    EXPECT_FALSE(split.OnCardClicked(0));  // the chosen card again
    EXPECT_FALSE(split.OnCardClicked(2));  // no such card
    EXPECT_EQ(split.m_nChoice, 0);

    // A second run after a back result: the flow sets the choice again.
    split.m_nChoice = 1;
    EXPECT_EQ(split.m_nClicked, 0);
    EXPECT_TRUE(split.OnCardClicked(0));
    EXPECT_EQ(split.m_nClicked, 0);
    EXPECT_TRUE(split.OnCardClicked(1));
    EXPECT_EQ(split.m_nClicked, 1);
}

// No frame is shown until a click, and clicking the card already chosen still returns false while
// turning the frame on.
TEST(NewDocumentChain, KeywordPositionFrameShowsAfterTheFirstClick) {
    CCardChoiceModel keyword = MakePageSpecifyModel();
    keyword.m_nChoice = 1;
    EXPECT_EQ(keyword.FramedCard(), -1);
    EXPECT_FALSE(keyword.OnCardClicked(1));
    EXPECT_EQ(keyword.FramedCard(), 1);
}

// Opening a package alone keeps the dialog open (0) and sets both m_bOpenFile and m_nRemember. A
// card click clears them. The open-and-close command returns IDOK, and another dialog's back
// button returns 0.
TEST(NewDocumentChain, MailTypeOpenRequestUntilACardIsClicked) {
    CSelMailTypeModel type;
    type.m_nChoice = 1;
    EXPECT_EQ(type.OnCommand(IDC_OPEN_PACKAGE), 0);  // stays open
    EXPECT_TRUE(type.m_bOpenFile);
    EXPECT_EQ(type.m_nRemember, 1);
    EXPECT_TRUE(type.OnCardClicked(0));
    EXPECT_FALSE(type.m_bOpenFile);
    EXPECT_EQ(type.m_nRemember, 0);

    EXPECT_EQ(type.OnCommand(IDC_OPEN_PACKAGE_AND_CLOSE), IDOK);
    EXPECT_TRUE(type.m_bOpenFile);
    EXPECT_EQ(type.OnCommand(IDC_MAIL_FORM_BACK), 0);
}

// A card is centred in its half: (600 / 2 - 200) / 2 = 50, and in the second half 300 + 50 = 350.
// With 601 and 201: 300 + (300 - 201) / 2 = 349. CentredLeft gives (600 - 101) / 2 = 249.
TEST(NewDocumentChain, CardsStandCentredInTheirHalves) {
    EXPECT_EQ(CardLeft(600, 200, 0), 50);
    EXPECT_EQ(CardLeft(600, 200, 1), 350);
    EXPECT_EQ(CardLeft(601, 201, 1), 349);  // integer division, as on screen
    EXPECT_EQ(CentredLeft(600, 101), 249);
}

class NewDialog : public ::testing::Test {
protected:
    CNewDialogModel model;
};

// Without the Japanese interface the finish choice is hidden and three envelope papers are
// offered. Envelope entry 1 leaves one enclosure paper and disables that list. Every change
// selects enclosure entry 0.
TEST_F(NewDialog, OutsideTheJapaneseInterfaceEnvelopePaperSetsTheEnclosureList) {
    model.Initialise(false);
    EXPECT_FALSE(model.finishShown);
    EXPECT_EQ(Texts(model.envelopePapers), (std::vector<UINT>{40001, 128, 129}));
    const struct {
        int entry;
        PAPERSIZE envelope;
        std::vector<UINT> enclosures;
        bool enclosureListEnabled;
        PAPERSIZE enclosure;
        UINT envelopeBitmap;
        UINT enclosureBitmap;
    } cases[] = {
        {1,
         {PAPERSIZETYPE_ENVELOPE_233X391, 233.0, 391.0},
         {390},
         false,
         {PAPERSIZETYPE_A4, 210.0, 297.0},
         40044,
         40045},
        {2,
         {PAPERSIZETYPE_ENVELOPE_243X296, 243.0, 296.0},
         {393, 392},
         true,
         {PAPERSIZETYPE_LEGAL, 215.9, 355.6},
         40046,
         40047},
        {0,
         {PAPERSIZETYPE_ENVELOPE_233X296, 233.0, 296.0},
         {390, 391},
         true,
         {PAPERSIZETYPE_A4, 210.0, 297.0},
         40027,
         40028},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        model.OnEnclosurePaperChanged(1);  // the change below resets it
        model.OnEnvelopePaperChanged(c.entry);
        EXPECT_EQ(model.m_envelopePaper.code, c.envelope.code);
        EXPECT_EQ(model.m_envelopePaper.height, c.envelope.height);
        EXPECT_EQ(Texts(model.enclosurePapers), c.enclosures);
        EXPECT_EQ(model.enclosurePapers.enabled, c.enclosureListEnabled);
        EXPECT_EQ(model.enclosurePapers.Selection(), 0);
        EXPECT_EQ(model.m_enclosurePaper.code, c.enclosure.code);
        EXPECT_EQ(model.m_enclosurePaper.width, c.enclosure.width);
        EXPECT_EQ(model.EnvelopePreviewBitmap(), c.envelopeBitmap);
        EXPECT_EQ(model.EnclosurePreviewBitmap(), c.enclosureBitmap);
    }
}

// Enclosure entry 1 is B5 (257 mm tall) under the first envelope and Letter (279.4 mm) under entry
// 2. That envelope's list has only two entries, so index 2 is refused.
TEST_F(NewDialog, EnclosureEntriesFollowTheEnvelopePaper) {
    model.Initialise(false);
    model.OnEnclosurePaperChanged(1);
    EXPECT_EQ(model.m_enclosurePaper.code, PAPERSIZETYPE_B5);
    EXPECT_EQ(model.m_enclosurePaper.height, 257.0);
    model.OnEnvelopePaperChanged(2);
    model.OnEnclosurePaperChanged(1);
    EXPECT_EQ(model.m_enclosurePaper.code, PAPERSIZETYPE_LETTER);
    EXPECT_EQ(model.m_enclosurePaper.height, 279.4);
    EXPECT_EQ(model.EnclosurePreviewBitmap(), 40028U);
    model.OnEnclosurePaperChanged(2);  // no such entry: nothing changes
    EXPECT_EQ(model.m_enclosurePaper.code, PAPERSIZETYPE_LETTER);
}

// With the Japanese interface there is one envelope paper, its list disabled, and asking for entry
// 1 keeps 233 x 296. Clicking the finish already set, or an unknown one (3), returns false. Finish
// 0 clears landscape and finish 1 sets it.
TEST_F(NewDialog, JapaneseInterfaceFixesTheEnvelopeAndShowsTheFinishes) {
    model.m_nFinish = 2;
    model.m_bLandscape = true;
    model.Initialise(true);
    EXPECT_TRUE(model.finishShown);
    EXPECT_EQ(Texts(model.envelopePapers), (std::vector<UINT>{40001}));
    EXPECT_FALSE(model.envelopePapers.enabled);
    model.OnEnvelopePaperChanged(1);
    EXPECT_EQ(model.m_envelopePaper.code, PAPERSIZETYPE_ENVELOPE_233X296);

    EXPECT_FALSE(model.OnFinishClicked(2));  // the current finish
    EXPECT_EQ(model.m_nClickedFinish, 0);
    EXPECT_TRUE(model.OnFinishClicked(0));
    EXPECT_FALSE(model.m_bLandscape);
    EXPECT_EQ(model.m_nClickedFinish, 0);
    EXPECT_TRUE(model.OnFinishClicked(1));
    EXPECT_TRUE(model.m_bLandscape);
    EXPECT_EQ(model.m_nClickedFinish, 1);
    EXPECT_FALSE(model.OnFinishClicked(3));
}

// Each list starts on the entry for the member that holds its value. With the tray 4 and media
// options set, five enclosure trays and six media are offered, and the envelope duplex list starts
// disabled.
TEST_F(NewDialog, ListsStartFromTheFlowsMembers) {
    model.m_envelopeTray = 2;
    model.m_enclosureTray = 1;
    model.m_media = 5;
    model.m_bMediaOption = true;
    model.m_bTray4Option = true;
    model.Initialise(false);
    EXPECT_EQ(model.envelopeTrays.SelectedValueOr(-1), 2);
    EXPECT_EQ(model.enclosureTrays.SelectedValueOr(-1), 1);
    EXPECT_EQ(Texts(model.enclosureTrays), (std::vector<UINT>{485, 487, 488, 489, 491}));
    EXPECT_EQ(Texts(model.media), (std::vector<UINT>{492, 493, 494, 495, 496, 497}));
    EXPECT_EQ(model.media.Selection(), 5);
    EXPECT_EQ(model.duplex.Selection(), 0);
    EXPECT_EQ(model.envelopeDuplex.Selection(), 0);
    EXPECT_FALSE(model.envelopeDuplex.enabled);

    model.OnEnvelopeTrayChanged(4);
    EXPECT_EQ(model.m_envelopeTray, 4);
    model.OnEnclosureTrayChanged(0);
    EXPECT_EQ(model.m_enclosureTray, 0);
}

// Each case starts from a new model so that no earlier selection carries over. Two equal non-zero
// trays conflict and two zero trays do not. Duplex entry 0 allows 3 enclosure pages and entries 1
// and 2 allow 6. m_bNoPageLimit skips the count. Only an accepted OK writes the duplex and media
// entries back.
TEST_F(NewDialog, OkChecksTheTraysThenThePageLimit) {
    const struct {
        int envelopeTray;
        int enclosureTray;
        int duplexEntry;
        int pages;
        bool noLimit;
        int result;
    } cases[] = {
        {0, 0, 0, 1, false, kOkAccepted},
        {2, 2, 0, 1, false, ERR_TRAY_CONFLICT},
        {4, 2, 0, 5, false, ERR_TOO_MANY_ENCLOSURES},  // limit 3
        {4, 2, 1, 5, false, kOkAccepted},              // limit 6
        {4, 2, 2, 6, false, kOkAccepted},
        {4, 2, 2, 7, false, ERR_TOO_MANY_ENCLOSURES},
        {4, 2, 0, 500, true, kOkAccepted},
        {4, 2, 0, -1, false, ERR_TOO_MANY_ENCLOSURES},  // compared unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        model = CNewDialogModel{};
        model.m_nEnclosurePages = c.pages;
        model.m_bNoPageLimit = c.noLimit;
        model.Initialise(false);
        model.OnEnvelopeTrayChanged(c.envelopeTray);
        model.OnEnclosureTrayChanged(c.enclosureTray);
        model.OnDuplexChanged(c.duplexEntry);
        model.OnMediaChanged(3);
        EXPECT_EQ(model.OnOk(), c.result);
        if (c.result == kOkAccepted) {
            EXPECT_EQ(model.m_duplex, c.duplexEntry);
            EXPECT_EQ(model.m_media, 3);
        }
    }
}

// A tray the list does not offer leaves it without a selected entry; OK
// keeps the member instead of reading before the list.
TEST_F(NewDialog, OkWithNoSelectedTrayKeepsTheMembers) {
    // Enclosure tray 2 is marked not offered, so that list has no matching entry, just as tray 7
    // and media 5 have none.
    model.m_envelopeTray = 7;
    model.m_enclosureTray = 2;
    model.m_enclosureTrayOffered = {true, true, false, true, true};
    model.m_media = 5;  // no sixth media on this printer
    model.Initialise(false);
    ASSERT_EQ(model.envelopeTrays.Selection(), kNoSelection);
    ASSERT_EQ(model.enclosureTrays.Selection(), kNoSelection);
    ASSERT_EQ(model.media.Selection(), kNoSelection);
    ASSERT_EQ(model.OnOk(), kOkAccepted);
    EXPECT_EQ(model.m_envelopeTray, 7);
    EXPECT_EQ(model.m_enclosureTray, 2);
    EXPECT_EQ(model.m_media, 5);

    // Trays kept this way still take part in the conflict check: envelope tray 2 against the kept
    // enclosure tray 2.
    model.m_envelopeTray = 2;
    model.Initialise(false);
    EXPECT_EQ(model.OnOk(), ERR_TRAY_CONFLICT);
}

}  // namespace
