// The document's print routine: the printing attribute it builds and the job.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docfixture.h"
#include "document/csvload.h"
#include "document/marks.h"

namespace doc_test {
namespace {

// Builds mails straight into the page list, and prints through a dialog callback that the test
// supplies instead of a real dialog.
class PrintTest : public DocumentTest {
protected:
    // Mail groups of the given entry counts.
    void MakeMails(const std::vector<int>& counts) {
        // Every entry has id 0; only the mail index and the page type matter to grouping. For
        // example, counts {2, 3} give enclosure, envelope for mail 0, then enclosure, enclosure,
        // envelope for mail 1.
        PageList& all = m_doc->PagesForTests().GetPageList(PAGELIST_ALL);
        all.clear();
        for (std::size_t mail = 0; mail < counts.size(); ++mail) {
            // The loop starts at 1 because each count includes the envelope appended after it.
            for (int i = 1; i < counts[mail]; ++i) {
                all.push_back({0, 0, {static_cast<int>(mail)}, {MAILPAGETYPE_ENCLOSURE}, 0});
            }
            all.push_back({0, 0, {static_cast<int>(mail)}, {MAILPAGETYPE_ENVELOPE}, 0});
        }
        // Grouping must succeed, with 100 as the first argument and no variable pattern, or the
        // test stops here.
        ASSERT_EQ(m_doc->PagesForTests().BuildMailGroups(100, VARIABLEPATTERNTYPE_NONE), 1);
    }

    // Prints with a dialog that answers OK with the set count given; the
    // platform keeps a copy of the attribute it was given.
    BOOL Print(int sets) {
        FAKE_RESULT(PrintPackage, true);
        // The attribute is moved into `m_seen`, so tests inspect exactly what the document handed
        // to the platform.
        FAKE_ON_CALL(SetPrintingAttribute,
                     [this](PrintAttribute attribute) { m_seen = std::move(attribute); });
        // Returning `TRUE` accepts the settings, so the print continues to `PrintPackage`.
        return m_doc->Printing().PrintDocument([sets](PRINTERINFO*, const PRINTSETTINGSINFO&,
                                                      PrintAttribute* attribute, int*, int*, BOOL) {
            attribute->jobCount = sets;
            return TRUE;
        });
    }

    PrintAttribute m_seen{};
};

TEST_F(PrintTest, MailsAreDealtToTheSetsInOrder) {
    // There are ten mails with these page counts. Over three sets they split 4, 3, 3 in order,
    // with mail numbers and set keys counting from 1. Set 1 totals 2+3+2+2 = 9 pages.
    MakeMails({2, 3, 2, 2, 4, 2, 2, 2, 2, 2});
    PrintAttribute attribute{};
    attribute.jobCount = 3;
    m_doc->Printing().FillPrintSets(&attribute);
    EXPECT_EQ(attribute.jobMailNumbers[1], (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(attribute.jobMailNumbers[2], (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(attribute.jobMailNumbers[3], (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(attribute.jobMailPageCounts[2], (std::vector<int>{4, 2, 2}));
    EXPECT_EQ(attribute.jobPageTotals[1], 9);
    // No chosen mails: every mail is dealt, with a selection flag of 0.
    EXPECT_EQ(attribute.mailSelection, 0);

    // With mails 2 and 5 chosen, the only set holds just those two, with 3+4 = 7 pages, and the
    // flag becomes 1.
    m_doc->Printing().SetPrintMailList({2, 5});
    PrintAttribute chosen{};
    chosen.jobCount = 1;
    m_doc->Printing().FillPrintSets(&chosen);
    EXPECT_EQ(chosen.jobMailNumbers[1], (std::vector<int>{2, 5}));
    EXPECT_EQ(chosen.jobPageTotals[1], 7);
    EXPECT_EQ(chosen.mailSelection, 1);
}

TEST_F(PrintTest, DuplexBacksTakeTheTrayOfTheirFront) {
    // The document is set up and two-sided, with enclosure tray 2 and five enclosure pages. Only
    // page 3 reports its own tray value.
    m_doc->StateForTests().m_bSetUp = TRUE;
    m_doc->PagesForTests().m_bDuplex = TRUE;
    m_doc->StateForTests().m_nEnclosureTray = static_cast<INPUTTRAY>(2);
    m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).assign(5, PAGEINFO{});
    // A value of -1 means the page has no tray of its own and takes the enclosure tray.
    FAKE_ON_CALL(GetTrayValueEnclosurePage, [](int page) { return page == 3 ? 4 : -1; });
    const std::u16string printer = u"Printer";
    const std::u16string driver = u"Driver";
    const std::map<int, int> fourthFeeder{{1, 1}};
    FakeProfilePrinter(printer, driver, fourthFeeder);
    ASSERT_EQ(Print(1), TRUE);
    // Page 3's own tray carries over to page 4, the back of the same sheet. Pages 1, 2 and 5 keep
    // tray 2.
    const std::map<int, int> trays{{1, 2}, {2, 2}, {3, 5}, {4, 5}, {5, 2}};
    EXPECT_EQ(fakeplatform::CallsOf("PrintPackage").size(), 1u);
    EXPECT_EQ(m_seen.pageTrays, trays);
    EXPECT_EQ(m_seen.firstPageTray, 2);
}

TEST_F(PrintTest, CancelledSettingsPrintNothingAndClearTheSelection) {
    m_doc->Printing().SetPrintMailList({1});
    // A dialog answering `FALSE` makes `PrintDocument` return `FALSE` without any progress run. It
    // still clears the chosen mails and deletes the printing data once.
    EXPECT_EQ(
        m_doc->Printing().PrintDocument([](PRINTERINFO*, const PRINTSETTINGSINFO&, PrintAttribute*,
                                           int*, int*, BOOL) { return FALSE; }),
        FALSE);
    EXPECT_EQ(m_progress.runs, 0);
    EXPECT_TRUE(m_doc->Printing().GetPrintMails().empty());
    EXPECT_EQ(fakeplatform::CallsOf("DeletePrintingData").size(), 1u);
}

TEST_F(PrintTest, PrintMailListIsCopiedOverTheCallersAndCleared) {
    m_doc->Printing().SetPrintMailList({4, 2, 9});
    std::vector<int> mails{7, 7, 7, 7};
    // The getter replaces the caller's contents rather than appending, so the four 7s are gone.
    m_doc->Printing().GetPrintMailList(mails);
    EXPECT_EQ(mails, (std::vector<int>{4, 2, 9}));
    m_doc->Printing().ClearPrintMailList();
    // After a clear, the copy empties the caller's vector too.
    m_doc->Printing().GetPrintMailList(mails);
    EXPECT_TRUE(mails.empty());
}

// Pattern 2 without marks: an empty overlay; no whole-sheet form image: 4.
TEST_F(PrintTest, AddressPatternOverlay) {
    m_doc->StateForTests().m_nDocPattern = DOCPATTERNTYPE_ADDRESS_LIST;
    m_doc->StateForTests().m_nEnvOrientation = ORIENTATION_LANDSCAPE;
    bool checked = false;
    FAKE_RESULT(PrintPackage, true);
    // The callback checks the attribute and returns `FALSE`, so nothing is printed. `checked`
    // proves the dialog was reached.
    m_doc->Printing().PrintDocument([&](PRINTERINFO* printer, const PRINTSETTINGSINFO&,
                                        PrintAttribute* attribute, int* pattern, int*, BOOL) {
        EXPECT_EQ(*pattern, DOCPATTERNTYPE_ADDRESS_LIST);
        EXPECT_TRUE(attribute->marks.empty());
        EXPECT_EQ(attribute->envelopeLandscape, 1);
        EXPECT_EQ(attribute->carried1704, 4);
        // The printer offered to the dialog is the one named in the application profile.
        EXPECT_EQ(printer->printerName, m_doc->Printing().GetAppProfile().printerName);
        checked = true;
        return FALSE;
    });
    EXPECT_TRUE(checked);
}

// The address rows print over the envelopes of pattern 2 and stay; the
// area texts another pattern reads for a print are forgotten after it. Where
// the list came from is kept in both.
TEST_F(PrintTest, AddressRowsAfterAPrint) {
    struct Case {
        DOCPATTERNTYPE pattern;
        std::vector<std::u16string> printed;
        std::size_t rowsAfter;
    };
    // Both rows' texts are printed for the address list, and the two rows stay. The envelope-pages
    // pattern prints no texts and leaves no rows after the print.
    const Case cases[] = {{DOCPATTERNTYPE_ADDRESS_LIST, {u"Anna Berg", u"山田 太郎"}, 2},
                          {DOCPATTERNTYPE_ENVELOPE_PAGES, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        m_doc->StateForTests().m_nDocPattern = c.pattern;
        CsvLoad& list = m_doc->Addresses().ListForTests();
        // The list is rebuilt for each case, because the second case expects it emptied by the
        // print.
        list.Clear();
        list.SetHeaderCell(1, u"name");
        list.AppendRow();
        list.SetFirstCell(1, u"Anna Berg");
        list.AppendRow();
        list.SetFirstCell(2, u"山田 太郎");
        m_doc->Addresses().SetFromCsvForTests(true);
        std::vector<std::u16string> printed;
        m_doc->Printing().PrintDocument([&](PRINTERINFO*, const PRINTSETTINGSINFO&,
                                            PrintAttribute* attribute, int*, int*, BOOL) {
            for (const std::map<int, const WCHAR*>& row : attribute->markTexts) {
                // `at(1)` throws if a row lacks column 1, which fails the test instead of reading
                // nothing.
                printed.emplace_back(row.at(1));
            }
            return FALSE;
        });
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(m_doc->Addresses().GetList().GetRowCount(), c.rowsAfter);
        EXPECT_TRUE(m_doc->Addresses().IsFromCsv());
    }
}

// A mark's place goes to paper in PIXEL96; its outline keeps the display's
// scale of the pen's width.
TEST_F(PrintTest, OverlayMarksInPixel96WithTheDisplaysPenScale) {
    // The display runs at 144 dpi, so PIXEL96 is 96/144 = 2/3 of display pixels. The rectangle
    // {144, 72, 288, 144} becomes x 96, y 48, width 192.
    const double dpi = 144;
    FAKE_RESULT(GetDisplayDpi, 144u);
    m_doc->StateForTests().m_nDocPattern = DOCPATTERNTYPE_ADDRESS_LIST;
    m_doc->SetEditMode(EDITMODE_FRONT);
    FAKE_RESULT(AddGraphicsObject, true);
    auto block = std::make_unique<CDrawAddressMark>();
    block->SetRect({dpi, dpi / 2, dpi * 2, dpi}, TRUE);
    // The pen width scales the other way: 2 × 144 / 96 = 3.
    block->SetPenWidth(2);
    // The add succeeds only because the fake `AddGraphicsObject` returns true.
    ASSERT_NE(m_doc->MarkSet().AddDrawObject(std::move(block)), nullptr);
    bool checked = false;
    FAKE_RESULT(PrintPackage, true);
    m_doc->Printing().PrintDocument(
        [&](PRINTERINFO*, const PRINTSETTINGSINFO&, PrintAttribute* attribute, int*, int*, BOOL) {
            EXPECT_EQ(attribute->marks.size(), 1u);
            // The guard keeps `marks[0]` from being read when the size check above has already
            // failed.
            if (attribute->marks.size() == 1) {
                const GRAPHICSOBJECTATTRIBUTE& mark = attribute->marks[0];
                EXPECT_DOUBLE_EQ(mark.x, 96);
                EXPECT_DOUBLE_EQ(mark.y, 48);
                EXPECT_DOUBLE_EQ(mark.width, 192);
                EXPECT_DOUBLE_EQ(mark.penWidth, 3);
            }
            checked = true;
            return FALSE;
        });
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace doc_test
