// The document on the real invoker and platform: a package made, imported
// into, saved, closed and opened again by a new document.
#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "asyncbridge/messages.h"
#include "docfakes.h"
#include "document/drawtool.h"
#include "document/fennocdoc.h"
#include "document/marks.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "piececore/units.h"
#include "postederrors.h"
#include "register/packagelib.h"
#include "spooler/printer.h"
#include "testsupport/dib.h"
#include "testsupport/fakewindow.h"
#include "testsupport/freshprocess.h"
#include "testsupport/officedocs.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/slow_pdfs.h"
#include "testsupport/tempdir.h"
#include "toolviewfake.h"
#include "win32/folders.h"
#include "win32/text.h"
#include "win32/window.h"

namespace {

namespace fs = std::filesystem;
using doc_test::FakeFrame;
using doc_test::FakeMessageBox;
using doc_test::FakeProgressRunner;
using doc_test::FakeViews;

void WritePdf(const fs::path& path, int count) {
    ASSERT_TRUE(testsupport::WriteNumberedPdf(path, count));
}

// A letter of a mailing: its first page names the addressee under the
// keyword line; the pages after it carry body text.
struct Letter {
    std::string addressee;
    int pages;
};

constexpr const char* kKeyword = "MAIL START";
// The keyword line's band at the top of an A4 page, in 96-DPI display pixels.
constexpr RECT kKeywordArea{40, 40, 700, 100};

void ShowText(cairo_t* cr, double x, double y, const std::string& text) {
    const std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(
        pango_cairo_create_layout(cr), g_object_unref);
    const std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
        pango_font_description_from_string("Sans 14"), pango_font_description_free);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
}

// One A4 PDF of the letters one after the other.
void WriteMailing(const fs::path& path, const std::vector<Letter>& letters) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create(path.c_str(), 595, 842), cairo_surface_destroy);
    {
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                    cairo_destroy);
        for (const Letter& letter : letters) {
            ShowText(cr.get(), 72, 36, kKeyword);
            ShowText(cr.get(), 72, 150, "Dear " + letter.addressee + ",");
            cairo_show_page(cr.get());
            for (int page = 2; page <= letter.pages; ++page) {
                ShowText(cr.get(), 72, 150,
                         "Page " + std::to_string(page) + " to " + letter.addressee);
                cairo_show_page(cr.get());
            }
        }
    }
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

const std::vector<Letter> kLetters{{"Ada Byron", 3}, {"Carl Gauss", 2}, {"Emmy Noether", 4}};
constexpr std::u16string_view kMarkText = u"To the addressee";
constexpr char kReopenVariable[] = "DOCUMENT_TEST_PACKAGE";

// The document's mails are the letters: as many pages each, the last its
// envelope page, in the groups and in the package.
void ExpectLetters(const CFennocDoc& doc) {
    CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
    ASSERT_EQ(doc.Pages().GetGroupCount(), kLetters.size());
    EXPECT_EQ(invoker.ZT7_GetMailCount(), static_cast<int>(kLetters.size()));
    for (std::size_t g = 0; g < kLetters.size(); ++g) {
        SCOPED_TRACE(kLetters[g].addressee);
        const PageList& group = doc.Pages().GetGroup(static_cast<int>(g));
        ASSERT_EQ(group.size(), static_cast<std::size_t>(kLetters[g].pages));
        EXPECT_EQ(invoker.ZT7_GetMailPageCount(static_cast<int>(g)), kLetters[g].pages);
        std::size_t page = 0;
        for (const PAGEINFO& entry : group) {
            ++page;
            EXPECT_EQ(entry.type,
                      page == group.size() ? MAILPAGETYPE_ENVELOPE : MAILPAGETYPE_ENCLOSURE);
        }
    }
}

class DocumentOnPlatform : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
        // The application's start makes the folder of its profile.
        fs::create_directories(fs::path(win32::LocationPath(win32::Location::CommonAppData)) /
                               "Orvex/Brisander Tool");
    }
    void SetUp() override { printertest::UseNoCups(m_dir.path()); }

    // A new document, whose invoker posts its errors to m_errors.
    std::unique_ptr<CFennocDoc> MakeDocument() {
        CZT7Invoker::InitializeInvoker(m_errors.hwnd());
        auto document =
            std::make_unique<CFennocDoc>(DocServices{&m_frame, &m_views, &m_progress, &m_messages});
        // The front panel is edited unless a test says otherwise.
        document->SetEditMode(EDITMODE_FRONT);
        return document;
    }
    std::u16string Path(const std::string& name) const {
        return win32::FromLinuxPath((m_dir.path() / name).string());
    }
    // The new-document settings of the pattern: envelopes of paper 261 in
    // tray 4, A4 enclosures.
    static void ApplySettings(CFennocDoc& doc, DOCPATTERNTYPE pattern) {
        NEWDOCSETTINGS settings{};
        settings.envelopeTray = static_cast<INPUTTRAY>(4);
        settings.envelopePaper = PAPERSIZE{static_cast<PAPERSIZETYPE>(261), 0, 0};
        settings.enclosurePaper = PAPERSIZE{PAPERSIZETYPE_A4, 0, 0};
        settings.docPattern = pattern;
        doc.ApplyNewDocumentSettings(settings);
    }

    // A variable-mail package of the letters imported as one run of pages.
    void MakeMailing(const std::u16string& package) {
        ASSERT_NO_FATAL_FAILURE(WriteMailing(m_dir.path() / "mailing.pdf", kLetters));
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        ApplySettings(*doc, DOCPATTERNTYPE_VARIABLE_MAIL);
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
        ASSERT_EQ(doc->MailRun().ImportEnclosure(Path("mailing.pdf"), 100), TRUE);
        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        doc->OnCloseDocument();
    }

    // The mailing opened, one unsplit run of pages, and split at its
    // keyword; null on failure.
    std::unique_ptr<CFennocDoc> OpenSplitMailing(const std::u16string& package) {
        std::unique_ptr<CFennocDoc> doc = MakeDocument();
        if (doc->OnOpenDocument(package) != TRUE) {
            ADD_FAILURE() << testing::PrintToString(m_messages.errors);
            return nullptr;
        }
        EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ALL).size(), 9u);
        doc->MailRun().StateForTests().m_strKeyword = u"MAIL START";
        if (doc->MailRun().SplitMailsAtKeywordFirstPage(kKeywordArea) != 1) {
            ADD_FAILURE() << testing::PrintToString(m_messages.errors);
            return nullptr;
        }
        return doc;
    }

    // The error pairs the invoker posted so far.
    std::vector<std::pair<int, int>> PostedErrors() { return doc_test::PostedErrors(m_errors); }

    testsupport::TempDir m_dir;
    testsupport::FakeWindow m_errors{u"TolvaneDocPlatformErrors"};
    FakeFrame m_frame;
    FakeViews m_views;
    FakeProgressRunner m_progress;
    FakeMessageBox m_messages;
};

// In a fresh process: the package the variable names opened by a new
// document, which check then reads.
void CheckReopened(const char* variable, const std::function<void(CFennocDoc&)>& check) {
    const char* file = std::getenv(variable);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
    const testsupport::TempDir dir;
    printertest::UseNoCups(dir.path());
    FakeFrame frame;
    FakeViews views;
    FakeProgressRunner progress;
    FakeMessageBox messages;
    CFennocDoc doc(DocServices{&frame, &views, &progress, &messages});
    ASSERT_EQ(doc.OnOpenDocument(win32::FromLinuxPath(file)), TRUE)
        << testing::PrintToString(messages.errors);
    check(doc);
    doc.OnCloseDocument();
}

// The package named by kReopenVariable has its mails, their pages and the
// mark back.
void ReopenedMailingHoldsItsMailsAndMark() {
    CheckReopened(kReopenVariable, [](CFennocDoc& doc) {
        EXPECT_EQ(doc.State().m_nDocPattern, DOCPATTERNTYPE_VARIABLE_MAIL);
        EXPECT_EQ(doc.PagesForTests().GetPageList(PAGELIST_ALL).size(), 9u);
        ExpectLetters(doc);
        ASSERT_EQ(doc.MarkSet().GetMarks().size(), 1u);
        const auto* address =
            dynamic_cast<const CDrawAddressMark*>(doc.MarkSet().GetMarks()[0].get());
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(address->GetText(), kMarkText);
        EXPECT_EQ(address->GetRegion(), REGIONTYPE_FRONT);
    });
}

// The office letter's pages in its package: page n of mail 0 reads
// "Letter page n" on its A4 sheet.
constexpr int kOfficePages = 3;
constexpr char kOfficeVariable[] = "DOCUMENT_TEST_OFFICE_PACKAGE";

void ExpectOfficeLetterPages(const CFennocDoc& doc) {
    ASSERT_EQ(doc.Pages().GetPageList(PAGELIST_ENCLOSURE).size(),
              static_cast<std::size_t>(kOfficePages));
    const double scale = GetDisplayDpi() / 96.0;
    const RECT sheet{0, 0, static_cast<LONG>(794 * scale), static_cast<LONG>(1123 * scale)};
    for (int page = 1; page <= kOfficePages; ++page) {
        SCOPED_TRACE(page);
        WCHAR* text = nullptr;
        const auto number = static_cast<unsigned int>(page);
        const long read = CZT7Invoker::GetInstanse()->ZT7_GetPDFTextSpecifyArea(
            number, number, sheet, &text, PAPERSIZETYPE_A4, 0);
        const std::unique_ptr<WCHAR, decltype(&std::free)> owned(text, &std::free);
        ASSERT_EQ(read, 1);
        EXPECT_EQ(std::u16string(text), u"Letter page " + win32::Utf8ToUtf16(std::to_string(page)));
    }
}

// The package named by kOfficeVariable holds the office letter's pages with
// their text.
void ReopenedOfficeLetterHoldsItsPages() {
    CheckReopened(kOfficeVariable, [](CFennocDoc& doc) {
        EXPECT_EQ(doc.State().m_nDocPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
        ExpectOfficeLetterPages(doc);
    });
}

const testsupport::FreshCase kFreshCases[] = {
    {"ReopenMailing", &ReopenedMailingHoldsItsMailsAndMark},
    {"ReopenOfficeLetter", &ReopenedOfficeLetterHoldsItsPages},
};
[[maybe_unused]] const bool kInChild =
    testsupport::RegisterFreshCase(kFreshCases, std::size(kFreshCases));

// The PDFs the PDF driver's printer wrote into the documents folder.
std::vector<fs::path> PrintedPdfs() {
    std::vector<fs::path> files;
    const fs::path folder = win32::LocationPath(win32::Location::Documents);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Prints every mail through the PDF driver's printer, as the print dialog
// set to it does.
BOOL PrintToPdf(CFennocDoc& doc) {
    return doc.Printing().PrintDocument(
        [](PRINTERINFO*, const PRINTSETTINGSINFO&, PrintAttribute* attribute, int*, int*, BOOL) {
            std::u16string_view name = PDF_DRIVER_PRINTER_NAME;
            std::copy(name.begin(), name.end(), attribute->printerName);
            std::copy(name.begin(), name.end(), attribute->driverName);
            attribute->copies = 1;
            attribute->jobCount = 1;
            return TRUE;
        });
}

// A new document with a finish that turns its envelopes prints them as its
// saved and reopened package does.
TEST_F(DocumentOnPlatform, ANewDocumentPrintsAsItsReopenedPackage) {
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "letter.pdf", 1));
    ASSERT_NO_FATAL_FAILURE(testsupport::WriteBoxPdf(
        m_dir.path() / "envelope.pdf", testsupport::PdfBox{40, 40, 200, 80}, 660, 839));
    const std::u16string package = Path("finish.vqd");
    for (const fs::path& old : PrintedPdfs()) fs::remove(old);
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        NEWDOCSETTINGS settings{};
        settings.envelopeTray = static_cast<INPUTTRAY>(4);
        settings.orientation = ORIENTATION_LANDSCAPE;
        settings.perforation = PERFORATION_1;
        settings.envelopePaper = PAPERSIZE{static_cast<PAPERSIZETYPE>(261), 0, 0};
        settings.enclosurePaper = PAPERSIZE{PAPERSIZETYPE_A4, 0, 0};
        settings.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
        doc->ApplyNewDocumentSettings(settings);
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
        ASSERT_EQ(doc->MailRun().ImportEnclosure(Path("letter.pdf"), 8), TRUE);
        ASSERT_EQ(doc->MailRun().ImportEnvelope(Path("envelope.pdf")), TRUE);
        ASSERT_EQ(doc->MailRun().BuildMailsFromEnvelopes(TRUE), 1);
        doc->SetTitle(u"new");
        ASSERT_EQ(PrintToPdf(*doc), TRUE) << testing::PrintToString(PostedErrors());
        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        doc->OnCloseDocument();
    }
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        ASSERT_EQ(doc->OnOpenDocument(package), TRUE) << testing::PrintToString(m_messages.errors);
        ASSERT_EQ(PrintToPdf(*doc), TRUE) << testing::PrintToString(PostedErrors());
        doc->OnCloseDocument();
    }
    std::vector<fs::path> printed = PrintedPdfs();
    ASSERT_EQ(printed.size(), 2u);
    // The new document's print first.
    if (printed[1].filename().string().starts_with("new")) std::swap(printed[0], printed[1]);
    const testsupport::PdfFacts facts = testsupport::ReadPdf(printed[0]);
    ASSERT_EQ(facts.pages, 2);
    EXPECT_EQ(testsupport::ReadPdf(printed[1]).sizes, facts.sizes);
    // The envelope page, the mail's last.
    const testsupport::PdfPicture fresh = testsupport::RenderPdfPage(printed[0], 1, 36);
    const testsupport::PdfPicture reopened = testsupport::RenderPdfPage(printed[1], 1, 36);
    ASSERT_GT(fresh.width, 0);
    EXPECT_EQ(fresh.width, reopened.width);
    EXPECT_EQ(fresh.height, reopened.height);
    EXPECT_TRUE(fresh.pixels == reopened.pixels) << "the envelope is turned another way";
}

TEST_F(DocumentOnPlatform, PackageMadeImportedSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "letter.pdf", 3));
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "envelopes.pdf", 2));
    const std::u16string package = Path("mails.vqd");
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        ApplySettings(*doc, DOCPATTERNTYPE_ENVELOPE_PAGES);
        // The new-document flow's first mail.
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
        ASSERT_EQ(doc->MailRun().ImportEnclosure(Path("letter.pdf"), 8), TRUE);
        ASSERT_EQ(doc->MailRun().ImportEnvelope(Path("envelopes.pdf")), TRUE);
        EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).size(), 3u);
        EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).size(), 2u);

        auto mark = std::make_unique<CDrawAddressMark>();
        mark->SetText(u"To the resident");
        doc->SetEditMode(EDITMODE_FRONT);
        const CDrawObj* placed = doc->MarkSet().AddDrawObject(std::move(mark));
        ASSERT_NE(placed, nullptr);
        EXPECT_NE(placed->GetObjectId(), 0u);

        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        EXPECT_EQ(doc->GetPathName(), package);
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(m_messages.errors.empty());

    const std::unique_ptr<CFennocDoc> doc = MakeDocument();
    ASSERT_EQ(doc->OnOpenDocument(package), TRUE) << testing::PrintToString(m_messages.errors);
    EXPECT_EQ(doc->State().m_nDocPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).size(), 3u);
    EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).size(), 2u);
    ASSERT_EQ(doc->MarkSet().GetMarks().size(), 1u);
    const auto* address = dynamic_cast<const CDrawAddressMark*>(doc->MarkSet().GetMarks()[0].get());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetText(), u"To the resident");
    EXPECT_EQ(address->GetRegion(), REGIONTYPE_FRONT);
    doc->OnCloseDocument();
}

std::vector<UINT> IdsOf(const PageList& pages) {
    std::vector<UINT> ids;
    for (const PAGEINFO& page : pages) ids.push_back(page.id);
    return ids;
}

// The paints of a view while a package opens, on the UI thread as the
// progress dialog pumps its messages: each turn asks the package what a paint
// asks (a mail's page count, the envelope's paper and perforation) and, once
// its last draw has ended, queues a draw
// of the next page into a small picture, as the page-image cache does; then
// it posts the next turn.
class Painter final : public win32::WindowHandler {
public:
    Painter(const CFennocDoc& doc, int pages) : m_doc(doc), m_pages(pages) {
        m_window = win32::CreateMessageWindow(u"TolvaneDocPainter", u"", nullptr, this);
    }
    ~Painter() override {
        CFennocDoc::DiscardDrawJobs(this);
        DestroyWindow(m_window);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Start() {
        m_painting = true;
        PostMessageW(m_window, WM_APP, 0, 0);
    }
    // Stops the turns and waits until the last draw has ended.
    bool Stop() {
        m_painting = false;
        return win32::PumpUntil([this] { return !m_drawing.load(); }, std::chrono::seconds(30));
    }
    int turns = 0;
    std::atomic<int> drawn{0};

    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_APP) return DefWindowProcW(hwnd, message, wParam, lParam);
        if (!m_painting) return 0;
        ++turns;
        // What the paints of pages and form layouts read of the package.
        CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
        invoker.ZT7_GetMailPageCount(0);
        invoker.ZT7_GetPageSize(MAILPAGETYPE_ENVELOPE);
        invoker.ZT7_GetPerforation();
        if (!m_drawing.exchange(true)) {
            m_page = m_page % m_pages + 1;
            m_doc.DrawEnclosureAsync(m_picture.dc(), 0.25, m_page, &Drawn, {m_page, nullptr, this},
                                     0, 0, this);
        }
        // The rest of a paint: the next one comes a little later.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PostMessageW(hwnd, WM_APP, 0, 0);
        return 0;
    }

private:
    static void Drawn(ENCLOSURECALL_PARAM param, bool skipped) {
        auto* self = static_cast<Painter*>(param.pContext);
        if (!skipped) ++self->drawn;
        self->m_drawing = false;
    }

    const CFennocDoc& m_doc;
    const int m_pages;
    // A small picture that a view's page is drawn into, as the page-image
    // cache draws one.
    const gditest::Dib m_picture{160, 220, true};
    HWND m_window = nullptr;
    bool m_painting = false;
    std::atomic<bool> m_drawing{false};
    int m_page = 0;
};

// A package opened again while the views paint the one open: the open job,
// the read of its pages beside the UI thread and the draws share the
// package, each inside the run lock (the thread-sanitizer build shows a use
// of it by two threads at once). The open succeeds and every draw ends.
TEST_F(DocumentOnPlatform, ViewsPaintWhileAPackageOpens) {
    const std::u16string first = Path("mailing.vqd");
    ASSERT_NO_FATAL_FAILURE(MakeMailing(first));
    fs::copy_file(m_dir.path() / "mailing.vqd", m_dir.path() / "again.vqd");
    const std::unique_ptr<CFennocDoc> doc = MakeDocument();
    ASSERT_EQ(doc->OnOpenDocument(first), TRUE) << testing::PrintToString(m_messages.errors);
    const int pages = static_cast<int>(doc->PagesForTests().GetPageList(PAGELIST_ALL).size());
    ASSERT_EQ(pages, 9);

    Painter painter(*doc, pages);
    m_progress.timeout = std::chrono::seconds(120);
    m_progress.onRun = [&painter] { painter.Start(); };
    for (const char* name : {"again.vqd", "mailing.vqd", "again.vqd"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(doc->OnOpenDocument(Path(name)), TRUE)
            << testing::PrintToString(m_messages.errors);
        EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ALL).size(), 9u);
    }
    ASSERT_TRUE(painter.Stop());
    EXPECT_GT(painter.turns, 0);
    EXPECT_GT(painter.drawn.load(), 0);
    doc->OnCloseDocument();
}

// A page that a view asks for as it learns of a package being opened,
// whose drawing takes seconds: it is drawn once the package is taken in
// whole, so that no call of the taking waits for it behind the drawing.
TEST_F(DocumentOnPlatform, APageAskedForWhileAPackageOpensIsDrawnOnceItIsTakenIn) {
    ASSERT_TRUE(testsupport::WriteSlowPdf(m_dir.path() / "slow.pdf", 1, 1500));
    const std::u16string package = Path("slow.vqd");
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        ApplySettings(*doc, DOCPATTERNTYPE_VARIABLE_MAIL);
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
        ASSERT_EQ(doc->MailRun().ImportEnclosure(Path("slow.pdf"), 100), TRUE);
        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        doc->OnCloseDocument();
    }
    struct Drawing {
        std::atomic<bool> takenIn{false};  // the open's last hint came
        std::atomic<bool> ended{false};
        std::atomic<bool> endedBeforeTakenIn{false};
        std::atomic<bool> drawn{false};
        static void Ended(ENCLOSURECALL_PARAM param, bool skipped) {
            auto* self = static_cast<Drawing*>(param.pContext);
            self->endedBeforeTakenIn = !self->takenIn.load();
            self->drawn = !skipped;
            self->ended = true;
        }
    } drawing;
    const gditest::Dib picture(160, 220, true);
    const std::unique_ptr<CFennocDoc> doc = MakeDocument();
    bool asked = false;
    // The first hint of the taking: the view asks for the first page; the
    // taking goes on once a renderer works (a drawing that may start at once
    // has started) or after a while.
    m_views.onHint = [&](UPDATEHINT hint) {
        if (hint == HINT_BEGIN_LAYOUT && !asked) {
            asked = true;
            const auto before = testsupport::ChildProcessorTimes();
            doc->DrawEnclosureAsync(picture.dc(), 0.25, 1, &Drawing::Ended, {1, nullptr, &drawing},
                                    0, 0, &drawing);
            const auto rendererWorks = [&before] {
                for (const auto& [pid, used] : testsupport::ChildProcessorTimes()) {
                    const auto known = before.find(pid);
                    if (known == before.end() || used > known->second) return true;
                }
                return false;
            };
            win32::PumpUntil(rendererWorks, std::chrono::seconds(3));
        }
        if (hint == HINT_DOCUMENT_OPENED) drawing.takenIn = true;
    };
    ASSERT_EQ(doc->OnOpenDocument(package), TRUE) << testing::PrintToString(m_messages.errors);
    m_views.onHint = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_FALSE(drawing.endedBeforeTakenIn) << "the open waited for its page being drawn";
    EXPECT_TRUE(win32::PumpUntil([&] { return drawing.ended.load(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(drawing.drawn);
    doc->OnCloseDocument();
}

// Replaced pages stand where a first import puts them, in a package saved
// and opened again; a file that cannot be imported changes nothing.
TEST_F(DocumentOnPlatform, ReplacedPagesStandWhereAFirstImportPutsThem) {
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "letter.pdf", 3));
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "envelopes.pdf", 2));
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "reply.pdf", 2));
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "more envelopes.pdf", 3));
    const std::u16string package = Path("replaced.vqd");
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
        ApplySettings(*doc, DOCPATTERNTYPE_ENVELOPE_PAGES);
        ASSERT_TRUE(invoker.ZT7_AddMail());
        ASSERT_EQ(doc->MailRun().ImportEnclosure(Path("letter.pdf"), 8), TRUE);
        ASSERT_EQ(doc->MailRun().ImportEnvelope(Path("envelopes.pdf")), TRUE);
        const std::vector<UINT> envelopes =
            IdsOf(doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE));
        doc->SetModifiedFlag(FALSE);
        PostedErrors();

        EXPECT_EQ(doc->MailRun().ReplaceEnvelopes(Path("missing.pdf")), FALSE);
        EXPECT_FALSE(PostedErrors().empty());
        EXPECT_EQ(doc->IsModified(), FALSE);
        EXPECT_EQ(IdsOf(doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE)), envelopes);
        EXPECT_EQ(invoker.ZT7_GetMailCount(), 2);

        ASSERT_EQ(doc->MailRun().ReplaceEnvelopes(Path("more envelopes.pdf")), TRUE);
        ASSERT_EQ(doc->MailRun().ReplaceEnclosures(Path("reply.pdf"), 8), TRUE);
        EXPECT_TRUE(PostedErrors().empty());
        const std::vector<UINT> replaced =
            IdsOf(doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE));
        ASSERT_EQ(replaced.size(), 3u);
        EXPECT_TRUE(std::none_of(replaced.begin(), replaced.end(), [&](UINT id) {
            return std::find(envelopes.begin(), envelopes.end(), id) != envelopes.end();
        }));
        // Mail 0: the enclosures and the first envelope; each other mail one
        // envelope.
        EXPECT_EQ(invoker.ZT7_GetMailCount(), 3);
        EXPECT_EQ(invoker.ZT7_GetMailPageCount(0), 3);
        EXPECT_EQ(invoker.ZT7_GetMailPageCount(1), 1);
        EXPECT_EQ(invoker.ZT7_GetMailPageCount(2), 1);
        EXPECT_EQ(doc->IsModified(), TRUE);
        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        doc->OnCloseDocument();
    }
    const std::unique_ptr<CFennocDoc> doc = MakeDocument();
    ASSERT_EQ(doc->OnOpenDocument(package), TRUE) << testing::PrintToString(m_messages.errors);
    EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).size(), 2u);
    EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).size(), 3u);
    EXPECT_EQ(CZT7Invoker::GetInstanse()->ZT7_GetMailCount(), 3);
    doc->OnCloseDocument();
}

// New variable mails in place of split ones: one run of unassigned pages.
TEST_F(DocumentOnPlatform, ReplacedMailsAreOneRunOfTheNewPages) {
    const std::u16string package = Path("mailing.vqd");
    ASSERT_NO_FATAL_FAILURE(MakeMailing(package));
    ASSERT_NO_FATAL_FAILURE(WritePdf(m_dir.path() / "letter.pdf", 3));
    const std::unique_ptr<CFennocDoc> doc = OpenSplitMailing(package);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->MailRun().ReplaceVariableMails(Path("letter.pdf")), TRUE);
    CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
    EXPECT_EQ(invoker.ZT7_GetMailCount(), 1);
    EXPECT_EQ(invoker.ZT7_GetMailPageCount(0), 3);
    EXPECT_EQ(doc->PagesForTests().GetPageList(PAGELIST_ALL).size(), 3u);
    EXPECT_EQ(doc->Pages().GetGroupCount(), 0u);
    EXPECT_EQ(doc->MailRun().State().m_nMailCount, 0);
    for (const PAGEINFO& page : doc->PagesForTests().GetPageList(PAGELIST_ALL)) {
        EXPECT_EQ(page.type, MAILPAGETYPE_UNASSIGNED);
    }
    EXPECT_TRUE(PostedErrors().empty());
    doc->OnCloseDocument();
}

// A block placed, moved and resized with the mouse tools is stored as it
// was left: a new document opening the saved package finds it there.
TEST_F(DocumentOnPlatform, ABlockEditedWithTheToolsIsInThePackageAsLeft) {
    const std::u16string package = Path("tools.vqd");
    DBLRECT left{};
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        ApplySettings(*doc, DOCPATTERNTYPE_ENVELOPE_PAGES);
        doc->SetEditMode(EDITMODE_FRONT);
        drawtest::FakeToolView view(doc->MarkSet());
        view.frontPage = {800, 415};
        CDrawTools tools;
        auto drag = [&](std::vector<POINT> path) {
            tools.Current()->OnLButtonDown(view, 0, path.front());
            for (std::size_t i = 1; i < path.size(); ++i) {
                tools.Current()->OnMouseMove(view, 0, path[i]);
            }
            tools.Current()->OnLButtonUp(view, 0, path.back());
        };
        tools.State().currentTool = kRectToolId;
        drag({{100, 100}, {300, 180}});
        ASSERT_EQ(doc->MarkSet().GetMarks().size(), 1u);
        const CDrawObj& mark = *doc->MarkSet().GetMarks()[0];
        drag({{150, 120}, {200, 150}});
        drag({{350, 210}, {380, 230}});
        left = mark.GetRect();
        EXPECT_NEAR(left.x, 150, 1e-6);
        EXPECT_NEAR(left.width, 230, 1e-6);
        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        doc->OnCloseDocument();
    }
    const std::unique_ptr<CFennocDoc> doc = MakeDocument();
    ASSERT_EQ(doc->OnOpenDocument(package), TRUE) << testing::PrintToString(m_messages.errors);
    ASSERT_EQ(doc->MarkSet().GetMarks().size(), 1u);
    const DBLRECT read = doc->MarkSet().GetMarks()[0]->GetRect();
    EXPECT_NEAR(read.x, left.x, 1e-6);
    EXPECT_NEAR(read.y, left.y, 1e-6);
    EXPECT_NEAR(read.width, left.width, 1e-6);
    EXPECT_NEAR(read.height, left.height, 1e-6);
    EXPECT_EQ(doc->MarkSet().GetMarks()[0]->GetRegion(), REGIONTYPE_FRONT);
    doc->OnCloseDocument();
}

TEST_F(DocumentOnPlatform, MailingSplitsIntoItsLettersAtTheKeyword) {
    const std::u16string package = Path("mailing.vqd");
    ASSERT_NO_FATAL_FAILURE(MakeMailing(package));
    const std::unique_ptr<CFennocDoc> doc = OpenSplitMailing(package);
    ASSERT_NE(doc, nullptr);
    ExpectLetters(*doc);
    doc->OnCloseDocument();
}

TEST_F(DocumentOnPlatform, SplitMailingWithAMarkIsBackInAFreshProcess) {
    const std::u16string package = Path("mailing.vqd");
    ASSERT_NO_FATAL_FAILURE(MakeMailing(package));
    {
        const std::unique_ptr<CFennocDoc> doc = OpenSplitMailing(package);
        ASSERT_NE(doc, nullptr);
        auto mark = std::make_unique<CDrawAddressMark>();
        mark->SetText(std::u16string(kMarkText));
        doc->SetEditMode(EDITMODE_FRONT);
        ASSERT_NE(doc->MarkSet().AddDrawObject(std::move(mark)), nullptr);
        ASSERT_EQ(doc->DoSave(package, TRUE), TRUE) << testing::PrintToString(m_messages.errors);
        doc->OnCloseDocument();
    }
    const std::string file = (m_dir.path() / "mailing.vqd").string();
    std::string output;
    EXPECT_TRUE(testsupport::RunFreshCase("ReopenMailing", output,
                                          {std::string(kReopenVariable) + "=" + file}))
        << output;
}

// A package opened again asks only for the form-image areas it holds: no
// error for the areas without an image, and a region frame for each one
// with an image and a paste rectangle.
TEST_F(DocumentOnPlatform, AReopenedPackageAsksOnlyForItsFormImageAreas) {
    constexpr DBLRECT kPaste{10, 20, 300, 150};
    const struct {
        const char* name;
        bool frontImage;
    } rows[] = {{"no form image", false}, {"a front form image", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::u16string package = Path("mailing.vqd");
        ASSERT_NO_FATAL_FAILURE(MakeMailing(package));
        {
            const std::unique_ptr<CFennocDoc> doc = OpenSplitMailing(package);
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{}));
            CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
            if (row.frontImage) {
                ASSERT_TRUE(invoker.ZT7_AddImage(REGIONTYPE_FRONT));
                ASSERT_TRUE(invoker.ZT7_SetPasteRect(REGIONTYPE_FRONT, kPaste));
            }
            ASSERT_EQ(doc->DoSave(package, TRUE), TRUE);
            doc->OnCloseDocument();
        }
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        ASSERT_EQ(doc->OnOpenDocument(package), TRUE) << testing::PrintToString(m_messages.errors);
        EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{}));
        ExpectLetters(*doc);
        const MarkList& frames = doc->MarkSet().GetRegionObjects();
        ASSERT_EQ(frames.size(), row.frontImage ? 1u : 0u);
        if (row.frontImage) {
            const double scale = GetDisplayDpi() / 96.0;
            EXPECT_EQ(frames[0]->GetRegion(), REGIONTYPE_FRONT);
            EXPECT_NEAR(frames[0]->GetBoundRect().width, kPaste.width * scale, 1e-6);
        }
        doc->OnCloseDocument();
    }
}

// An office letter counted as the enclosure import counts it, imported
// through the conversion, saved, and opened again in a fresh process.
TEST_F(DocumentOnPlatform, OfficeLetterImportedSavedAndBackInAFreshProcess) {
    if (!testsupport::HasOfficeConverter())
        GTEST_SKIP() << "soffice is not on PATH: no office conversion";
    testsupport::WriteTextDocument(m_dir.path() / "letter.fodt", kOfficePages, "Letter");
    // A first conversion starts the converter's profile.
    m_progress.timeout = std::chrono::seconds(240);
    const std::u16string package = Path("office.vqd");
    {
        const std::unique_ptr<CFennocDoc> doc = MakeDocument();
        ApplySettings(*doc, DOCPATTERNTYPE_ENVELOPE_PAGES);
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());

        const std::u16string letter = Path("letter.fodt");
        ASSERT_EQ(doc->CountImportPages(letter), kOfficePages) << "hung: " << m_progress.hung;

        ASSERT_EQ(doc->MailRun().ImportEnclosure(letter, kOfficePages), TRUE)
            << "hung: " << m_progress.hung;
        ASSERT_NO_FATAL_FAILURE(ExpectOfficeLetterPages(*doc));
        m_frame.promptAnswer = package;
        ASSERT_EQ(doc->DoSave(u"", TRUE), TRUE);
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(m_messages.errors.empty());
    const std::string file = (m_dir.path() / "office.vqd").string();
    std::string output;
    EXPECT_TRUE(testsupport::RunFreshCase("ReopenOfficeLetter", output,
                                          {std::string(kOfficeVariable) + "=" + file}))
        << output;
}

}  // namespace
