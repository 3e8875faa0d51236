/*
 * Tests the mail selection, filter and confirmation table models against a five-address CSV
 * written to a temporary directory by the fixture. MailSelectionModel shows a blank column, a flag
 * column, the mail number and the address columns; row clicks and header clicks toggle flags or
 * report that a filter is due, ApplyFilter narrows the rows to the values ticked for one column,
 * and Ok returns the flagged mail numbers. MailFilterModel lists "(All)" and the distinct values
 * of a column with ticks and a search. MailConfirmModel lists given mails, and the last tests
 * cover an empty address list and DPI-scaled list geometry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/mailconfirm.h"
#include "dialogs/mailselection.h"
#include "document/csvload.h"
#include "printtest.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace {

using dialogs::MailConfirmModel;
using dialogs::MailFilterModel;
using dialogs::MailSelectionModel;
using Glyph = MailSelectionModel::Glyph;
using Values = std::vector<std::u16string>;

// Address columns 1 to 3 are table columns 3 to 5 in the selection.
constexpr int kCity = 4;
// The CSV's Name, City and Zip become table columns 3, 4 and 5.
constexpr int kZip = 5;

class MailTables : public testing::Test {
protected:
    MailTables() {
        // The file starts with a UTF-8 byte order mark and is loaded as UTF-8; Tokyo and Osaka
        // each occur twice, so distinct-value lists are shorter than the row count.
        testsupport::WriteFile(m_dir / "list.csv",
                               "\xEF\xBB\xBFName,City,Zip\n"
                               "Aoki,Tokyo,100\n"
                               "Baba,Osaka,530\n"
                               "Chiba,Tokyo,101\n"
                               "Doi,Kyoto,600\n"
                               "Endo,Osaka,531\n");
        const std::u16string path = win32::FromLinuxPath((m_dir / "list.csv").string());
        EXPECT_EQ(m_addresses.Load(path.c_str(), STRING_CODE_UTF8), CSVERROR_NONE);
    }
    // Ok must succeed here; the returned numbers are the 1-based mail numbers of the flagged rows.
    static std::vector<int> Chosen(const MailSelectionModel& model) {
        std::vector<int> mails;
        EXPECT_EQ(model.Ok(mails), 0);
        return mails;
    }
    static std::vector<std::u16string> Texts(const MailFilterModel& filter) {
        std::vector<std::u16string> texts;
        for (const MailFilterModel::Item& item : filter.GetItems()) texts.push_back(item.text);
        return texts;
    }
    static std::vector<bool> Ticks(const MailFilterModel& filter) {
        std::vector<bool> ticks;
        for (const MailFilterModel::Item& item : filter.GetItems()) ticks.push_back(item.ticked);
        return ticks;
    }

    printtest::TestStrings m_strings;
    testsupport::TempDir m_dir;
    CsvLoad m_addresses;
};

// A new selection flags every row; cells outside the table, such as row 5 or column 6, give empty
// text rather than failing.
TEST_F(MailTables, SelectionShowsEveryAddressFlagged) {
    const MailSelectionModel model(m_addresses);
    EXPECT_EQ(model.GetRowCount(), 5);
    EXPECT_EQ(model.GetColumnCount(), 6);
    const Values titles = {u"", u"Print", u"No.", u"Name", u"City", u"Zip"};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(model.GetColumnTitle(column), titles[static_cast<std::size_t>(column)]);
    }
    // The number column shows the 1-based mail number, so row 0 is "1" and row 4 is "5".
    EXPECT_EQ(model.GetCellText(0, 2), u"1");
    EXPECT_EQ(model.GetCellText(0, 3), u"Aoki");
    EXPECT_EQ(model.GetCellText(4, 2), u"5");
    EXPECT_EQ(model.GetCellText(4, kZip), u"531");
    EXPECT_EQ(model.GetCellText(0, 1), u"");  // the flag column shows an image only
    EXPECT_EQ(model.GetCellText(5, 3), u"");
    EXPECT_EQ(model.GetCellText(0, 6), u"");
    // Image 0 is the on glyph added first in the dialog's image list.
    EXPECT_EQ(model.GetFlagImage(2), 0);
    EXPECT_EQ(model.GetFlaggedCount(), 5);
    // Seven entries, the last being column 6, one past the table, which also gets Glyph::None.
    const Glyph glyphs[] = {Glyph::None,  Glyph::On,    Glyph::None, Glyph::Plain,
                            Glyph::Plain, Glyph::Plain, Glyph::None};
    for (int item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(model.GetHeaderGlyph(item), glyphs[item]);
    }
    EXPECT_EQ(Chosen(model), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(MailTables, RowClicksToggleFlagsAndTheHeader) {
    MailSelectionModel model(m_addresses);
    EXPECT_TRUE(model.ClickRow(1));
    EXPECT_EQ(model.GetFlagImage(1), 1);
    EXPECT_EQ(model.GetFlaggedCount(), 4);
    EXPECT_EQ(model.GetHeaderGlyph(1), Glyph::Off);
    // Row 5 is one past the last of five rows; neither it, 40 nor -1 changes a flag.
    for (const int below : {5, 40, -1}) {
        SCOPED_TRACE(below);
        EXPECT_FALSE(model.ClickRow(below));
        EXPECT_EQ(model.GetFlaggedCount(), 4);
    }
    EXPECT_EQ(Chosen(model), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_TRUE(model.ClickRow(1));
    EXPECT_EQ(model.GetFlaggedCount(), 5);
    EXPECT_EQ(model.GetHeaderGlyph(1), Glyph::On);

    // With every row flagged, the header click clears them all.
    EXPECT_EQ(model.ClickHeader(1), MailSelectionModel::HeaderAction::ToggledAll);
    EXPECT_EQ(model.GetFlaggedCount(), 0);
    // The 8 shows that a failed Ok leaves the caller's vector untouched.
    std::vector<int> mails = {8};
    EXPECT_EQ(model.Ok(mails), dialogs::ERR_NO_MAIL_SELECTED);
    EXPECT_EQ(mails, (std::vector<int>{8}));
    EXPECT_EQ(model.ClickHeader(2), MailSelectionModel::HeaderAction::None);
    EXPECT_EQ(model.ClickHeader(kCity), MailSelectionModel::HeaderAction::Filter);
}

TEST_F(MailTables, FilterKeepsTheTickedValuesOnly) {
    MailSelectionModel model(m_addresses);
    // Aoki, row 0, is unflagged first, yet is flagged again after passing the Tokyo filter, so a
    // filter resets the flags of the rows it keeps.
    model.ClickRow(0);  // turned on again by the filter it passes
    EXPECT_EQ(model.DistinctValues(kCity), (Values{u"Kyoto", u"Osaka", u"Tokyo"}));
    model.ApplyFilter(kCity, {u"Tokyo"});
    EXPECT_EQ(model.GetRowCount(), 2);
    // Only Aoki and Chiba stay, so Chiba moves to row 1 while keeping mail number 3.
    EXPECT_EQ(model.GetCellText(1, 3), u"Chiba");
    EXPECT_EQ(model.GetFlaggedCount(), 2);
    EXPECT_EQ(model.GetHeaderGlyph(kCity), Glyph::Filtered);
    EXPECT_EQ(Chosen(model), (std::vector<int>{1, 3}));

    // The header's all-flag, cleared by the first click, stays as it was
    // through the filter; toggling all touches the filtered rows only.
    EXPECT_EQ(model.GetHeaderGlyph(1), Glyph::Off);
    // The first toggle turns the header flag on and flags just the two filtered rows, giving a
    // count of 2, not 5.
    model.ToggleAll();
    EXPECT_EQ(model.GetHeaderGlyph(1), Glyph::On);
    EXPECT_EQ(model.GetFlaggedCount(), 2);
    model.ToggleAll();
    EXPECT_EQ(model.GetFlaggedCount(), 0);
    model.ClickRow(1);
    EXPECT_EQ(Chosen(model), (std::vector<int>{3}));

    // A second filter starts again from every row.
    model.ApplyFilter(kZip, {u"530", u"101"});
    EXPECT_EQ(model.GetHeaderGlyph(kCity), Glyph::Plain);
    EXPECT_EQ(model.GetHeaderGlyph(kZip), Glyph::Filtered);
    EXPECT_EQ(Chosen(model), (std::vector<int>{2, 3}));

    // One that keeps every row still shows the plain glyph.
    model.ApplyFilter(kCity, {u"Kyoto", u"Osaka", u"Tokyo"});
    EXPECT_EQ(model.GetRowCount(), 5);
    EXPECT_EQ(model.GetHeaderGlyph(kCity), Glyph::Plain);
    EXPECT_EQ(model.GetFlaggedCount(), 5);
    EXPECT_EQ(Chosen(model), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A fresh filter puts "(All)" first and the distinct values sorted, all ticked; once a filter is
// applied, only its kept values are ticked.
TEST_F(MailTables, FilterDialogTicksWhatTheLastFilterKept) {
    MailSelectionModel model(m_addresses);
    const MailFilterModel fresh(kCity, model);
    EXPECT_EQ(Texts(fresh), (Values{u"(All)", u"Kyoto", u"Osaka", u"Tokyo"}));
    EXPECT_EQ(Ticks(fresh), (std::vector<bool>{true, true, true, true}));

    model.ApplyFilter(kCity, {u"Tokyo"});
    EXPECT_EQ(Ticks(MailFilterModel(kCity, model)), (std::vector<bool>{false, false, false, true}));
    // Six items, "(All)" and five zips, although the City filter left two rows: the values come
    // from every row.
    EXPECT_EQ(Ticks(MailFilterModel(kZip, model)), std::vector<bool>(6, true));
}

TEST_F(MailTables, FilterDialogAllItemFollowsTheOthers) {
    MailSelectionModel model(m_addresses);
    MailFilterModel filter(kCity, model);
    // Unticking Osaka unticks "(All)"; ticking it again ticks "(All)"; unticking "(All)" unticks
    // every value.
    filter.SetTicked(2, false);
    EXPECT_EQ(Ticks(filter), (std::vector<bool>{false, true, false, true}));
    filter.SetTicked(2, true);
    EXPECT_EQ(Ticks(filter), (std::vector<bool>{true, true, true, true}));
    filter.SetTicked(0, false);
    EXPECT_EQ(Ticks(filter), (std::vector<bool>{false, false, false, false}));
    filter.SetTicked(3, true);
    EXPECT_EQ(Ticks(filter), (std::vector<bool>{false, false, false, true}));
    // "(All)" itself is never among the ticked values.
    EXPECT_EQ(filter.GetTickedValues(), (Values{u"Tokyo"}));
    filter.SetTicked(0, true);
    EXPECT_EQ(filter.GetTickedValues(), (Values{u"Kyoto", u"Osaka", u"Tokyo"}));
}

TEST_F(MailTables, FilterSearchNarrowsTheValues) {
    MailSelectionModel model(m_addresses);
    MailFilterModel filter(kCity, model);
    filter.SetTicked(0, false);
    // Starting from everything unticked, the search ticks every item it shows; Osaka, with only a
    // capital O, is not listed for "o".
    filter.SetSearchText(u"o");
    filter.RunSearch();
    EXPECT_EQ(Texts(filter), (Values{u"(All)", u"Kyoto", u"Tokyo"}));
    EXPECT_EQ(Ticks(filter), (std::vector<bool>{true, true, true}));

    filter.SetSearchText(u"zz");
    filter.RunSearch();
    // With no match even "(All)" disappears, so ticking item 0 ticks nothing and the resulting
    // filter keeps no row.
    EXPECT_TRUE(filter.GetItems().empty());
    filter.SetTicked(0, true);  // nothing to tick
    EXPECT_TRUE(filter.GetTickedValues().empty());
    model.ApplyFilter(kCity, filter.GetTickedValues());
    EXPECT_EQ(model.GetRowCount(), 0);
    std::vector<int> mails;
    EXPECT_EQ(model.Ok(mails), dialogs::ERR_NO_MAIL_SELECTED);

    filter.SetSearchText(u"");
    filter.RunSearch();
    EXPECT_EQ(filter.GetItems().size(), 4u);
}

// No mails means every address; {5, 2} is shown in address order; 7 and 0 fall outside the five
// addresses and are dropped, so {9} shows nothing.
TEST_F(MailTables, ConfirmationShowsTheMailsToPrint) {
    const struct {
        std::vector<int> mails;
        Values numbers;
        Values names;
    } cases[] = {
        {{}, {u"1", u"2", u"3", u"4", u"5"}, {u"Aoki", u"Baba", u"Chiba", u"Doi", u"Endo"}},
        {{5, 2}, {u"2", u"5"}, {u"Baba", u"Endo"}},
        {{2, 7, 0}, {u"2"}, {u"Baba"}},
        {{9}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mails.size());
        const MailConfirmModel model(m_addresses, c.mails);
        ASSERT_EQ(model.GetRowCount(), static_cast<int>(c.numbers.size()));
        for (int row = 0; row < model.GetRowCount(); ++row) {
            const auto i = static_cast<std::size_t>(row);
            EXPECT_EQ(model.GetCellText(row, 1), c.numbers[i]);
            EXPECT_EQ(model.GetCellText(row, 2), c.names[i]);
        }
    }
    const MailConfirmModel model(m_addresses, {});
    // Five columns: a blank one, "No.", then the three address columns.
    EXPECT_EQ(model.GetColumnCount(), 5);
    EXPECT_EQ(model.GetColumnTitle(1), u"No.");
    EXPECT_EQ(model.GetColumnTitle(4), u"Zip");
    EXPECT_EQ(model.GetCellText(0, 4), u"100");
    EXPECT_EQ(model.GetCellText(0, 0), u"");
    EXPECT_EQ(model.GetCellText(5, 1), u"");
}

TEST(MailTablesEmpty, EmptyAddressListShowsNoRows) {
    const CsvLoad addresses;
    const MailConfirmModel confirm(addresses, {});
    EXPECT_EQ(confirm.GetRowCount(), 0);
    // With no address columns only the blank and number columns are left.
    EXPECT_EQ(confirm.GetColumnCount(), 2);
    MailSelectionModel select(addresses);
    EXPECT_EQ(select.GetRowCount(), 0);
    EXPECT_EQ(select.GetFlaggedCount(), 0);
    std::vector<int> mails;
    EXPECT_EQ(select.Ok(mails), dialogs::ERR_NO_MAIL_SELECTED);
}

TEST(MailTablesGeometry, ListAndColumnsScaleWithTheDisplay) {
    // At 144 DPI every edge is 1.5 times its 96 DPI value, e.g. 40 becomes 60 and 650 becomes 975.
    const RECT at96 = dialogs::MailListRect(96);
    EXPECT_EQ((std::vector<LONG>{at96.left, at96.top, at96.right, at96.bottom}),
              (std::vector<LONG>{40, 80, 650, 400}));
    const RECT at144 = dialogs::MailListRect(144);
    EXPECT_EQ((std::vector<LONG>{at144.left, at144.top, at144.right, at144.bottom}),
              (std::vector<LONG>{60, 120, 975, 600}));
    // 610 split over 3 columns gives 203 each, rounded down; over 10 columns it would be 61, but
    // the result is 90, which scales to 135 at 144 DPI; with no columns the whole 610 is returned.
    EXPECT_EQ(dialogs::AddressColumnWidth(610, 3, 96), 203);
    EXPECT_EQ(dialogs::AddressColumnWidth(610, 10, 96), 90);
    EXPECT_EQ(dialogs::AddressColumnWidth(915, 10, 144), 135);
    EXPECT_EQ(dialogs::AddressColumnWidth(610, 0, 96), 610);
}

}  // namespace
