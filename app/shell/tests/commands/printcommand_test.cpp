// The print command: the document's print routine with the frame's print
// settings, worked by a scripted user on the dialogs' models.
#include <string>
#include <utility>
#include <vector>

#include "commandfixture.h"
#include "dialogs/printsettings.h"
#include "document/appresources.h"
#include "piececore/errors.h"
#include "spooler/printer.h"

namespace commands_test {
namespace {

std::u16string PrintStrings(UINT id) {
    return id == IDS_PDF_DRIVER ? std::u16string(PDF_DRIVER_PRINTER_NAME) : u"";
}

// Three mails of an address-list document with three address rows, to the
// printer of the profile.
class PrintCommandTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        fennoc::SetStringLoader(&PrintStrings);
        PageList& all = m_doc->PagesForTests().GetPageList(PAGELIST_ALL);
        for (int mail = 0; mail < 3; ++mail) {
            all.push_back({0, 0, {mail}, {MAILPAGETYPE_ENCLOSURE}, 0});
            all.push_back({0, 0, {mail}, {MAILPAGETYPE_ENVELOPE}, 0});
        }
        ASSERT_EQ(m_doc->PagesForTests().BuildMailGroups(100, VARIABLEPATTERNTYPE_NONE), 1);
        m_doc->MailRun().StateForTests().m_nMailCount = 3;
        m_doc->StateForTests().m_nDocPattern = DOCPATTERNTYPE_ADDRESS_LIST;
        for (int row = 1; row <= 3; ++row) m_doc->Addresses().ListForTests().AppendRow();
        // The printer chosen is written to the profile at once.
        FAKE_RESULT(Set_AppProfileString, true);
        doc_test::UsePrinter(*m_doc, PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME);
        // The package's settings read before the dialog.
        FAKE_RESULT(GetMailInputTray, true);
        FAKE_RESULT(GetDuplex, true);
        FAKE_RESULT(GetVariablePattern, true);
        FAKE_RESULT(EnumTargetPrinters, true);
        FAKE_RESULT(DeletePrintingData, true);
        FAKE_ON_CALL(PrintPackage, [this](PrintProgressCallback) {
            if (!m_printOk) fakeplatform::SetError(3, 40);
            return m_printOk;
        });
        FAKE_ON_CALL(SetPrintingAttribute,
                     [this](PrintAttribute attribute) { m_seen.push_back(std::move(attribute)); });
    }
    void TearDown() override {
        fennoc::SetStringLoader(nullptr);
        CommandTest::TearDown();
    }

    void SetUser(PrintUser user) {
        m_commandFrame.printSettings = PrintSettingsOf(*m_doc, std::move(user));
    }
    std::size_t Prints() const { return fakeplatform::CallsOf("PrintPackage").size(); }

    bool m_printOk = true;
    std::vector<PrintAttribute> m_seen;
};

// Confirmation and selection mark mail 2 before the user turns back.
bool MarkMailTwo(CFennocDoc& document) {
    document.Printing().SetPrintMailList({2});
    return false;
}

TEST_F(PrintCommandTest, ACancelAtAnyDialogPrintsNothingAndLeavesNoSelection) {
    const struct {
        const char* name;
        PrintUser user;
    } rows[] = {
        {"settings cancelled", [](dialogs::PrintSetModel&) { return false; }},
        {"confirmation cancelled, then the settings",
         [this](dialogs::PrintSetModel& model) {
             model.SetSelectMails(true);
             const auto result = model.Ok([&] { return MarkMailTwo(*m_doc); });
             EXPECT_EQ(result.step, dialogs::PrintSetModel::OkStep::Stay);
             return false;
         }},
        {"selection cancelled, then the settings",
         [this](dialogs::PrintSetModel& model) {
             model.SetSelectMails(true);
             EXPECT_EQ(model.StartMailSelection(),
                       dialogs::PrintSetModel::MailSelectionStep::RunSelection);
             MarkMailTwo(*m_doc);
             EXPECT_FALSE(model.ReopensAddressArea(false));
             return false;
         }},
        // The confirmation filled the list, then the printer refused the
        // mode: a cancel must not leave the list to the next run.
        {"print mode refused after confirming, then cancelled",
         [this](dialogs::PrintSetModel& model) {
             model.SetSelectMails(true);
             const auto result = model.Ok([&] {
                 m_doc->Printing().SetPrintMailList({2});
                 return true;
             });
             EXPECT_EQ(result.error, dialogs::ERR_PRINT_MODE);
             return false;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The refused mode needs a printer of another driver.
        doc_test::UsePrinter(
            *m_doc, PDF_DRIVER_PRINTER_NAME,
            row.name[0] == 'p' ? u"ORVEX VELTRIM QS5250" : PDF_DRIVER_PRINTER_NAME);
        SetUser(row.user);
        EXPECT_EQ(Commands().OnFilePrint(), FALSE);
        EXPECT_EQ(Prints(), 0u);
        EXPECT_EQ(m_progress.runs, 0);
        EXPECT_TRUE(m_doc->Printing().GetPrintMails().empty());
        EXPECT_TRUE(PostedErrors().empty());
    }
    // The next run, confirmed, prints every mail.
    doc_test::UsePrinter(*m_doc, PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME);
    SetUser([](dialogs::PrintSetModel&) { return true; });
    EXPECT_EQ(Commands().OnFilePrint(), TRUE);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0].mailSelection, 0);
    EXPECT_EQ(m_seen[0].jobMailNumbers.at(1), (std::vector<int>{1, 2, 3}));
}

TEST_F(PrintCommandTest, ConfirmedSettingsReachThePrintJobAndAFailedJobIsReported) {
    SetUser([](dialogs::PrintSetModel& model) {
        model.SetCopies(2);
        model.SetSelectMails(true);
        return model.Ok([] { return true; }).step == dialogs::PrintSetModel::OkStep::Close;
    });
    m_doc->Printing().SetPrintMailList({3, 1});
    EXPECT_EQ(Commands().OnFilePrint(), TRUE);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(std::u16string(m_seen[0].printerName), PDF_DRIVER_PRINTER_NAME);
    EXPECT_EQ(std::u16string(m_seen[0].driverName), PDF_DRIVER_PRINTER_NAME);
    EXPECT_EQ(m_seen[0].copies, 2);
    EXPECT_EQ(m_seen[0].jobMailNumbers.at(1), (std::vector<int>{3, 1}));
    EXPECT_EQ(Prints(), 1u);
    EXPECT_TRUE(PostedErrors().empty());

    m_printOk = false;
    EXPECT_EQ(Commands().OnFilePrint(), FALSE);
    EXPECT_EQ(Prints(), 2u);
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{3, 40}}));
    EXPECT_TRUE(m_doc->Printing().GetPrintMails().empty());
    EXPECT_FALSE(m_progress.hung);
}

// The platform skipped a job the user cancelled as it started: the command
// asks the settings again and prints once more.
TEST_F(PrintCommandTest, AJobCancelledAtItsStartIsAskedAndPrintedAgain) {
    int cancelFlags = 1;
    FAKE_ON_CALL(GetCancelFlag, [&cancelFlags] { return std::exchange(cancelFlags, 0); });
    int asked = 0;
    SetUser([&asked](dialogs::PrintSetModel&) { return ++asked > 0; });
    EXPECT_EQ(Commands().OnFilePrint(), TRUE);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Prints(), 2u);
    EXPECT_EQ(m_seen.size(), 2u);
    EXPECT_TRUE(PostedErrors().empty());
}

}  // namespace
}  // namespace commands_test
