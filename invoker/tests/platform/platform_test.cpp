// The invoker on the real platform, driven from a headless test as the
// application drives it: jobs queued with a window whose messages the test
// pumps, synchronous calls in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "asyncbridge/invoker.h"
#include "jobwindow.h"
#include "piececore/errors.h"
#include "register/packagelib.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;
using invoker_test::EndSeen;
using invoker_test::JobWindow;

// Fails fatally inside this helper when the numbered PDF cannot be written; callers wrap it in
// ASSERT_NO_FATAL_FAILURE so that they stop there as well.
void WritePdf(const fs::path& path, int count) {
    ASSERT_TRUE(testsupport::WriteNumberedPdf(path, count));
}

// Turns a host path into the platform's path form, which is the form the invoker's methods take.
std::u16string SystemPath(const fs::path& path) {
    return win32::FromLinuxPath(path.string());
}

// Copies the name into a fixed 260-character field and terminates it, so the name must be shorter
// than 260 characters.
void CopyName(WCHAR (&field)[260], std::u16string_view name) {
    name.copy(field, name.size());
    field[name.size()] = 0;
}

class InvokerOnPlatform : public testing::Test {
protected:
    // Registers the package library once for the whole suite, before any test creates a package.
    static void SetUpTestSuite() { ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS); }

    // Each test starts with a fresh invoker that holds a new package with one mail, plus a
    // two-page PDF in the temporary folder.
    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        CZT7Invoker::InitializeInvoker(nullptr);
        m_invoker = CZT7Invoker::GetInstanse();
        ASSERT_NE(m_invoker, nullptr);
        m_invoker->ZT7_CreatePackage();
        ASSERT_TRUE(m_invoker->ZT7_AddMail());
        ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir / "two.pdf", 2));
    }
    void TearDown() override {
        // Tears down in reverse of set-up: the thread tasks are cleared, then the package is
        // closed, then the invoker is finalized.
        m_invoker->ClearThreadTask();
        m_invoker->ZT7_ClosePackage();
        CZT7Invoker::FinalizeInvoker();
    }

    // Queues a job with the window's context and pumps until it ended.
    EndSeen Run(const std::function<void(WORKER_CONTEXT&)>& queue) {
        // Counts the ends before queueing, so the wait is for the end of this job and not for an
        // earlier one.
        const std::size_t before = m_window.Ends().size();
        queue(m_window.context());
        // Allows 60 seconds on the real platform; a missed end fails the test, but the method
        // still returns.
        EXPECT_TRUE(m_window.WaitForEnds(before + 1, std::chrono::seconds(60)));
        // When no new end arrived, it gives type and success of -1 so that the callers' checks
        // fail instead of reading an older end.
        return m_window.Ends().size() > before ? m_window.Ends().back() : EndSeen{-1, -1, {}};
    }
    // The progress messages of one type so far.
    std::vector<double> ProgressOf(int type) const {
        std::vector<double> percentages;
        for (const auto& seen : m_window.Progress()) {
            if (seen.type == type) percentages.push_back(seen.percentage);
        }
        return percentages;
    }
    // Imports the test's two pages as the envelope pages of two mails.
    void ImportTwoEnvelopes() {
        std::u16string path = SystemPath(m_dir / "two.pdf");
        // The import doc is created synchronously, and the helper deletes it only after both jobs
        // have ended.
        void* doc = m_invoker->ZT7_CreateImportDoc(path.data());
        ASSERT_NE(doc, nullptr);
        // Counting pages is itself a job, and its end carries the count (2 here) in value.
        const EndSeen count =
            Run([&](WORKER_CONTEXT& c) { m_invoker->ZT7_GetImportPageCountAsync(doc, c); });
        EXPECT_EQ(count.type, ZT7_INVOKE_GET_IMPORT_PAGE_COUNT);
        EXPECT_EQ(count.success, 1);
        EXPECT_EQ(count.value, 2);
        const EndSeen imported =
            Run([&](WORKER_CONTEXT& c) { m_invoker->ZT7_ImportToEnvelopAsync(doc, true, c); });
        EXPECT_EQ(imported.type, ZT7_INVOKE_IMPORT_TO_ENVELOP);
        EXPECT_EQ(imported.success, 1);
        m_invoker->ZT7_DeteleImportDoc(doc);
    }

    testsupport::TempDir m_dir;
    JobWindow m_window;
    CZT7Invoker* m_invoker = nullptr;
};

TEST_F(InvokerOnPlatform, ImportSaveAndOpenRunAsJobsWhoseEndMessagesCarryTheResults) {
    ASSERT_NO_FATAL_FAILURE(ImportTwoEnvelopes());
    // Importing must report some progress; the exact values are left to the platform.
    EXPECT_FALSE(ProgressOf(ZT7_INVOKE_IMPORT_TO_ENVELOP).empty());
    EXPECT_EQ(m_invoker->ZT7_GetMailCount(), 2);

    const std::u16string package = SystemPath(m_dir / "letters.vqd");
    const EndSeen saved =
        Run([&](WORKER_CONTEXT& c) { m_invoker->ZT7_SavePackageAsync(package.c_str(), c); });
    EXPECT_EQ(saved.type, ZT7_INVOKE_SAVE_PACKAGE);
    EXPECT_EQ(saved.success, 1);
    EXPECT_TRUE(fs::exists(m_dir / "letters.vqd"));

    // Closing first makes the open start with no package, so the mail and page counts below come
    // from the saved file.
    ASSERT_TRUE(m_invoker->ZT7_ClosePackage());
    const EndSeen opened =
        Run([&](WORKER_CONTEXT& c) { m_invoker->ZT7_OpenPackageAsync(package.c_str(), c); });
    EXPECT_EQ(opened.type, ZT7_INVOKE_OPEN_PACKAGE);
    EXPECT_EQ(opened.success, 1);
    EXPECT_EQ(m_invoker->ZT7_GetMailCount(), 2);
    // Mail 1 holds its one envelope page after the round trip through the file.
    EXPECT_EQ(m_invoker->ZT7_GetMailPageCount(1), 1);
}

TEST_F(InvokerOnPlatform, AFailedOpenEndsAsFailedAndLeavesThePairForTheCaller) {
    // A plain text file with the package extension makes the open fail inside the platform.
    testsupport::WriteFile(m_dir / "not-a-package.vqd", "plain text");
    const std::u16string path = SystemPath(m_dir / "not-a-package.vqd");
    const EndSeen opened =
        Run([&](WORKER_CONTEXT& c) { m_invoker->ZT7_OpenPackageAsync(path.c_str(), c); });
    EXPECT_EQ(opened.success, 0);
    unsigned int category = 0, code = 0;
    // After the failed job, the error pair is still set for the caller to read.
    GetLastZT7Error(&category, &code);
    EXPECT_NE(std::make_pair(category, code), std::make_pair(0u, 0u));
    // The failed open left no package behind, so there is nothing to close.
    EXPECT_FALSE(m_invoker->ZT7_ClosePackage()) << "no package is held";
}

TEST_F(InvokerOnPlatform, PrintingDataAndPrintingToThePdfDriversPrinterRunAsJobs) {
    ASSERT_NO_FATAL_FAILURE(ImportTwoEnvelopes());
    const EndSeen data = Run([&](WORKER_CONTEXT& c) { m_invoker->ZT7_CreatePrintingDataAsync(c); });
    EXPECT_EQ(data.type, ZT7_INVOKE_CREATE_PRINTING_DATA);
    EXPECT_EQ(data.success, 1);
    // Building the printing data reports exactly one progress message, of 100.
    EXPECT_EQ(ProgressOf(ZT7_INVOKE_CREATE_PRINTING_DATA), std::vector<double>{100.0});

    PrintAttribute record{};
    CopyName(record.documentName, u"invoker-letters");
    // The PDF driver's printer is named as both printer and driver; its output is read back below
    // from the documents folder under the document name.
    CopyName(record.printerName, PDF_DRIVER_PRINTER_NAME);
    CopyName(record.driverName, PDF_DRIVER_PRINTER_NAME);
    record.copies = 1;
    record.paper = {PAPERSIZETYPE_A4, 793.7, 1122.5};
    record.envelopePaper = {PAPERSIZETYPE_ENVELOPE_233X296, 880.6, 1118.7};
    record.jobCount = 1;
    // Job 1 holds two mails of one page each: two pages in all, mails 1 and 2.
    record.jobMailPageCounts[1] = {1, 1};
    record.jobPageTotals[1] = 2;
    record.jobMailNumbers[1] = {1, 2};
    m_invoker->ZT7_SetPrintingAttribute(&record);

    const EndSeen printed = Run([&](WORKER_CONTEXT& c) { m_invoker->ZT7_PrintPackageAsync(c); });
    EXPECT_EQ(printed.type, ZT7_INVOKE_PRINT_PACKAGE);
    EXPECT_EQ(printed.success, 1);
    EXPECT_FALSE(ProgressOf(ZT7_INVOKE_PRINT_PACKAGE).empty());
    const fs::path output =
        fs::path(win32::LocationPath(win32::Location::Documents)) / "invoker-letters.pdf";
    // Two mails of one envelope page each give a two-page PDF.
    EXPECT_EQ(testsupport::ReadPdf(output).pages, 2);
}

TEST_F(InvokerOnPlatform, TheEnvelopeImageRunsAsAJobOnTheCopiesOfItsArguments) {
    std::u16string path = SystemPath(m_dir / "two.pdf");
    void* doc = m_invoker->ZT7_CreateImportDoc(path.data());
    ASSERT_NE(doc, nullptr);
    DBLSIZE size{};
    const EndSeen imported = Run([&](WORKER_CONTEXT& c) {
        m_invoker->ZT7_ImportToFormImageAsync(doc, REGIONTYPE_FRONT, size, true, c);
    });
    EXPECT_EQ(imported.type, ZT7_INVOKE_IMPORT_TO_FORM_IMAGE);
    EXPECT_EQ(imported.success, 1);
    // The job writes the imported page's size into size; the width is checked in twips, twenty to
    // a point, so 595 * 20 = 11900.
    EXPECT_EQ(size.width, 595 * 20.0) << "twips";
    m_invoker->ZT7_DeteleImportDoc(doc);

    const std::u16string folder = SystemPath(m_dir.path());
    COMPOSEENVIMAGEATTRIBUTE item{};
    item.region = REGIONTYPE_FRONT;
    item.cutRect = {0, 0, 200, 100};
    item.pasteRect = {0, 0, 200, 100};
    item.saveFolder = folder.c_str();
    item.paperSize = PAPERSIZETYPE_ENVELOPE_233X296;
    // The job is given a pointer to this one-item list, together with the printer name.
    const std::vector<COMPOSEENVIMAGEATTRIBUTE> items{item};
    std::u16string printer = PDF_DRIVER_PRINTER_NAME;
    const EndSeen printed = Run(
        [&](WORKER_CONTEXT& c) { m_invoker->ZT7_PrintEnvImageAsync(c, printer.data(), &items); });
    EXPECT_EQ(printed.type, ZT7_INVOKE_PRINT_PACKAGE);
    EXPECT_EQ(printed.success, 1);
    EXPECT_TRUE(ProgressOf(ZT7_INVOKE_PRINT_ENV_IMAGE).empty()) << "the platform reports none";
    // The job writes tmpEnvImage.pdf into the item's save folder, with one page for the one item.
    EXPECT_EQ(testsupport::ReadPdf(m_dir / "tmpEnvImage.pdf").pages, 1);
}

}  // namespace
