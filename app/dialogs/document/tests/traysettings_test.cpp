/*
 * Tests CTraySettingModel against FakeTraySource. The fake answers the printer's option bytes, the
 * document's trays and the trays stored per page, and it records each page asked for. The
 * fixture's Open initialises the model from the fake source, and Choose selects an entry by tray
 * value. Together they cover opening with the trays in force, the printer options, the row states,
 * and the OK checks and write-back.
 */
#include "dialogs/traysettings.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace dialogs;

// The trays in force and the printer's options as the dialog reads them.
class FakeTraySource final : public ITraySource {
public:
    std::u16string PdfDriverName() const override { return u"PDF Driver"; }
    // Kinds missing from the map return false and leave value untouched.
    bool ReadComposition(const std::u16string& /*printer*/, PrinterComposition kind,
                         int& value) override {
        const auto it = composition.find(kind);
        if (it == composition.end()) return false;
        value = it->second;
        return true;
    }
    bool HasDocument() const override { return hasDocument; }
    int EnvelopeTray() override { return envelopeTray; }
    // Each page asked for is appended to pagesRead, so the tests can check which pages were read
    // and in what order.
    int EnclosurePageTray(int page) override {
        pagesRead.push_back(page);
        const auto it = pageTrays.find(page);
        // Pages with no stored tray answer -2. The model then takes the document's enclosure tray
        // for them, as the expectations below show.
        return it != pageTrays.end() ? it->second : -2;
    }
    bool EnclosuresTwoSided() const override { return twoSided; }
    int DocumentEnclosureTray() const override { return documentTray; }

    std::map<PrinterComposition, int> composition;
    bool hasDocument = true;
    int envelopeTray = 0;
    std::map<int, int> pageTrays;
    bool twoSided = false;
    int documentTray = 0;
    std::vector<int> pagesRead;
};

class TraySettings : public ::testing::Test {
protected:
    CTraySettingModel& Open() {
        model.Initialise(source);
        return model;
    }
    void Choose(ChoiceList& list, int tray) {
        list.SelectValue(tray);
        ASSERT_NE(list.Selection(), kNoSelection);
    }
    // Selects row by row in order. A tray with no entry fails the assertion inside Choose.
    void ChooseSheets(const std::array<int, kEnclosureSheetRows>& trays) {
        for (std::size_t row = 0; row < trays.size(); ++row)
            Choose(model.sheetTrays[row], trays[row]);
    }

    FakeTraySource source;
    CTraySettingModel model;
};

// Page 3 has no tray stored, so its row takes documentTray (1), as do pages 5 and 6. Page 4 stores
// 1 itself.
TEST_F(TraySettings, OpensWithTheTraysInForce) {
    source.envelopeTray = 3;
    source.pageTrays = {{1, 2}, {2, 9}, {4, 1}};  // 9 counts as 4; 3, 5, 6: none stored
    source.documentTray = 1;
    Open();
    EXPECT_EQ(model.envelopeTrays.SelectedValueOr(-1), 3);
    const std::array<int, kEnclosureSheetRows> expected = {2, 4, 1, 1, 1, 1};
    for (std::size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.sheetTrays[row].SelectedValueOr(-1), expected[row]);
    }
    EXPECT_EQ(source.pagesRead, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// Two-sided enclosures read the odd pages, so page 3 belongs to the second sheet.
TEST_F(TraySettings, TwoSidedEnclosuresReadEachSheetAtItsFrontPage) {
    source.twoSided = true;
    source.pageTrays = {{3, 2}};
    Open();
    EXPECT_EQ(source.pagesRead, (std::vector<int>{1, 3, 5, 7, 9, 11}));
    EXPECT_EQ(model.sheetTrays[1].SelectedValueOr(-1), 2);
}

// With no document nothing is read, and the envelope starts at 0 even though the source holds 3.
TEST_F(TraySettings, WithoutADocumentEveryTrayStartsAutomatic) {
    source.hasDocument = false;
    source.envelopeTray = 3;
    Open();
    EXPECT_TRUE(source.pagesRead.empty());
    EXPECT_EQ(model.envelopeTrays.SelectedValueOr(-1), 0);
    for (const auto& list : model.sheetTrays) EXPECT_EQ(list.SelectedValueOr(-1), 0);
}

// The tray 4 option label needs byte 2 set, a printer name and a driver other than the PDF driver.
// The sixth media needs byte 8 with the same name and driver conditions. The trace key is byte2 x
// 10 + byte8.
TEST_F(TraySettings, PrinterOptionsNameTray4AndOfferTheSixthMedia) {
    const struct {
        std::u16string printer;
        std::u16string driver;
        int byte2;
        int byte8;
        bool tray4Option;
        bool sixthMedia;
    } cases[] = {
        {u"Family", u"Family Driver", 1, 1, true, true},
        {u"Family", u"Family Driver", 0, 1, false, true},
        {u"Family", u"PDF Driver", 1, 1, false, false},
        {u"", u"Family Driver", 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte2 * 10 + c.byte8);
        FakeTraySource printerSource;
        printerSource.composition = {{PRINTERCOMPOSITION_BYTE2, c.byte2},
                                     {PRINTERCOMPOSITION_BYTE8, c.byte8}};
        CTraySettingModel dialog;
        dialog.m_strPrinterName = c.printer;
        dialog.m_strDriverName = c.driver;
        dialog.Initialise(printerSource);
        EXPECT_EQ(dialog.envelopeTrays.Entries().back().textId,
                  c.tray4Option ? IDS_TRAY_4_OPTION : IDS_TRAY_4);
        EXPECT_EQ(dialog.media.Entries().size(), c.sixthMedia ? 6U : 5U);
    }
}

// Rows below the sheet limit are enabled, and with a single enclosure tray only row 0 is shown.
TEST_F(TraySettings, RowsBeyondTheLimitAreDisabledAndSingleTrayShowsOneRow) {
    model.m_nEnclosureSheetLimit = 2;
    model.m_bSingleEnclosureTray = true;
    Open();
    for (std::size_t row = 0; row < kEnclosureSheetRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.sheetTrays[row].enabled, row < 2);
        EXPECT_EQ(model.sheetTrays[row].shown, row == 0);
    }
}

// With envelope 0, sheets that use all of trays 1 to 4 are refused, while leaving one of them
// unused passes. All zeros pass, and envelope 4 with sheets 0 to 3 passes.
TEST_F(TraySettings, OkRefusesTraysThatEnvelopesAndEnclosuresShare) {
    const struct {
        int envelope;
        std::array<int, kEnclosureSheetRows> sheets;
        int limit;
        int result;
    } cases[] = {
        {2, {1, 1, 2, 1, 1, 1}, 2, ERR_TRAY_CONFLICT},  // sheet 3's row disabled, still checked
        {2, {1, 1, 3, 1, 1, 1}, 6, kOkAccepted},
        {0, {1, 2, 3, 4, 1, 1}, 6, ERR_TRAY_CONFLICT},
        {0, {1, 2, 3, 3, 3, 3}, 6, kOkAccepted},
        {0, {0, 0, 0, 0, 0, 0}, 6, kOkAccepted},
        {4, {0, 1, 2, 3, 0, 0}, 6, kOkAccepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.envelope);
        // A new model per case, so that the sheet limit and the selections do not carry over.
        model = CTraySettingModel{};
        model.m_nEnclosureSheetLimit = c.limit;
        Open();
        Choose(model.envelopeTrays, c.envelope);
        ChooseSheets(c.sheets);
        EXPECT_EQ(model.OnOk(), c.result);
        if (c.result == kOkAccepted) {
            EXPECT_EQ(model.m_nEnvelopeTray, c.envelope);
            EXPECT_EQ(model.m_nSheetTray, c.sheets);
        }
    }
}

// OK copies row 0's tray into every row. Envelope tray 1 then clashes with that copied tray.
TEST_F(TraySettings, SingleTrayGivesEverySheetTheFirstSheetsTray) {
    model.m_bSingleEnclosureTray = true;
    Open();
    Choose(model.envelopeTrays, 3);
    ChooseSheets({1, 3, 3, 3, 3, 3});  // hidden rows do not count
    EXPECT_EQ(model.OnOk(), kOkAccepted);
    EXPECT_EQ(model.m_nSheetTray, (std::array<int, kEnclosureSheetRows>{1, 1, 1, 1, 1, 1}));

    Choose(model.envelopeTrays, 1);
    EXPECT_EQ(model.OnOk(), ERR_TRAY_CONFLICT);
}

// Media with no selected entry is written back as 0, unlike a tray with no entry, which keeps its
// value.
TEST_F(TraySettings, OkTakesTheMediaOfTheSelectedEntry) {
    model.m_nMediaType = 3;
    Open();
    EXPECT_EQ(model.media.Selection(), 3);
    ASSERT_EQ(model.OnOk(), kOkAccepted);
    EXPECT_EQ(model.m_nMediaType, 3);

    model.m_nMediaType = 5;  // not offered on this printer: no entry selected
    Open();
    ASSERT_EQ(model.OnOk(), kOkAccepted);
    EXPECT_EQ(model.m_nMediaType, 0);
}

// A stored tray outside 0 to 4 leaves its list without a selected entry; OK
// keeps the tray as read instead of reading before the list.
TEST_F(TraySettings, OkWithNoSelectedTrayKeepsTheTrayItWasGiven) {
    // Tray 7 and the document tray -5 have no entries, while page 2's tray 1 is shown in row 1. On
    // reopening with envelope tray 1, that tray clashes with row 1.
    source.envelopeTray = 7;
    source.documentTray = -5;
    source.pageTrays = {{2, 1}};
    Open();
    ASSERT_EQ(model.envelopeTrays.Selection(), kNoSelection);
    ASSERT_EQ(model.sheetTrays[0].Selection(), kNoSelection);
    ASSERT_EQ(model.OnOk(), kOkAccepted);
    EXPECT_EQ(model.m_nEnvelopeTray, 7);
    EXPECT_EQ(model.m_nSheetTray, (std::array<int, kEnclosureSheetRows>{-5, 1, -5, -5, -5, -5}));

    source.envelopeTray = 1;  // the kept tray still takes part in the checks
    Open();
    EXPECT_EQ(model.OnOk(), ERR_TRAY_CONFLICT);
}

}  // namespace
