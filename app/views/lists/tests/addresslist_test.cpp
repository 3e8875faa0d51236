// The address pane's columns, cells and row selection.
#include "views/addresslist.h"

#include <gtest/gtest.h>

#include "docfixture.h"
#include "document/toolview.h"

namespace doc_test {
namespace {

// Writes the CSV text into the fixture's temporary folder, then loads it into m_list as UTF-8, so
// each test gets a freshly loaded list.
class AddressListTest : public DocumentTest {
protected:
    CsvLoad& Load(const std::string& text) {
        const std::string path = m_temp.path().string() + "/list.csv";
        WriteAll(path, text);
        const std::u16string name = win32::FromLinuxPath(path);
        m_list.Load(name.c_str(), STRING_CODE_UTF8);
        return m_list;
    }
    CsvLoad m_list;
};

// Builds a UTF-8 byte order mark, a header row of f1 to fN and one data row of 1 to N. Header(2)
// gives "f1,f2\n1,2\n" after the mark.
std::string Header(int fields) {
    std::string header;
    std::string row;
    for (int i = 1; i <= fields; ++i) {
        header += (i > 1 ? "," : "") + std::string("f") + std::to_string(i);
        row += (i > 1 ? "," : "") + std::to_string(i);
    }
    return "\xEF\xBB\xBF" + header + "\n" + row + "\n";
}

TEST_F(AddressListTest, ColumnsShareTheWidthDownToTheMinimum) {
    const struct {
        int fields;
        int clientWidth;
        int width;
    } rows[] = {{3, 600, 200}, {20, 600, 60}, {2, 50, 60}, {4, 601, 150}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.fields << " fields in " << row.clientWidth);
        const std::vector<AddressColumn> columns =
            AddressColumns(Load(Header(row.fields)), row.clientWidth);
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(row.fields));
        for (const AddressColumn& column : columns) EXPECT_EQ(column.width, row.width);
        EXPECT_EQ(columns.front().title, u"f1");
        const std::string last = "f" + std::to_string(row.fields);
        EXPECT_EQ(columns.back().title, std::u16string(last.begin(), last.end()));
    }
}

// A list whose header is empty (nothing loaded, or a file that failed to
// load) has no columns; the width is never divided by its field count.
TEST_F(AddressListTest, AnEmptyHeaderGivesNoColumns) {
    EXPECT_TRUE(AddressColumns(m_list, 600).empty());
    // A line without a comma loads with an empty header, as the assertion checks.
    Load("no separator here\n");
    ASSERT_TRUE(m_list.GetHeader().empty());
    EXPECT_TRUE(AddressColumns(m_list, 600).empty());
}

TEST_F(AddressListTest, CellsOutsideTheRowsAndColumnsAreEmpty) {
    // Row 1 begins with an empty field, so cell (1, 0) is empty although it lies inside the table.
    Load("\xEF\xBB\xBFname,town\nAnna,Oslo\n,Bergen\n");
    EXPECT_EQ(AddressCellText(m_list, 0, 0), u"Anna");
    EXPECT_EQ(AddressCellText(m_list, 1, 1), u"Bergen");
    EXPECT_EQ(AddressCellText(m_list, 1, 0), u"");
    EXPECT_EQ(AddressCellText(m_list, 0, 2), u"");
    EXPECT_EQ(AddressCellText(m_list, 2, 0), u"");
    EXPECT_EQ(AddressCellText(m_list, -1, 0), u"");
}

TEST_F(AddressListTest, ASelectedRowBecomesTheCurrentAddress) {
    const struct {
        EDITMODE editMode;
        bool selectTool;
    } rows[] = {{EDITMODE_FRONT, false},
                {EDITMODE_BACK, false},
                {EDITMODE_WHOLE_SHEET, true},
                {EDITMODE_PAGE, true}};
    // item grows on each row, so every edit mode must move the current row to a new value.
    int item = 0;
    m_doc->Addresses().SetCurrentColumn(2);  // the address field chosen in the main view
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "edit mode " << static_cast<int>(row.editMode));
        m_views.hints.clear();
        // Only whole-sheet and page edit modes ask for the select tool. Every mode keeps the
        // chosen column 2 and sends exactly one object-changed hint.
        EXPECT_EQ(SelectAddressRow(*m_doc, ++item, row.editMode), row.selectTool);
        EXPECT_EQ(m_doc->Addresses().GetCurrentRow(), item);
        EXPECT_EQ(m_doc->Addresses().GetCurrentColumn(), 2);
        EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_OBJECT_CHANGED});
    }
}

}  // namespace
}  // namespace doc_test
