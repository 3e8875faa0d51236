// The application as the built setup installs it, started from the program
// folder on the display: its main window comes up in the chosen language,
// it runs on the installed libraries, it prints a package named on its
// command line to the PDF driver's printer as a user does it with the
// pointer and the keyboard, and it ends cleanly when the user closes the
// window.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/artprov.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "docfakes.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "langres/langres.h"
#include "piececore/units.h"
#include "register/packagelib.h"
#include "setup_fixture.h"
#include "spooler/printer.h"
#include "testsupport/freshprocess.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/profile.h"
#include "win32/text.h"
#include "x11walk.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using x11test::AnswerWith;
using x11test::ClickOk;
using x11test::DrawnPicture;
using x11test::Goes;
using x11test::IsDark;
using x11test::KeepPicture;
using x11test::PollFor;

using setuptest::kFrameMinSize;

// The files the process has mapped from a folder.
std::vector<std::string> MappedFrom(pid_t pid, const fs::path& folder) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos &&
            line.compare(slash, folder.string().size(), folder.string()) == 0)
            files.push_back(line.substr(slash));
    }
    return files;
}

std::string Title(const fs::path& library) {
    langres::LangResources resources;
    if (!resources.Load(win32::Utf8ToUtf16(library.string()))) return {};
    return win32::Utf16ToUtf8(resources.LoadString(IDS_APP_TITLE));
}

fs::path InstalledProgramFolder() {
    return win32::LocationPath(win32::Location::ProgramFolder);
}

std::string InstalledApplication() {
    return (InstalledProgramFolder() / "Fennoc").string();
}

constexpr char kPackageVariable[] = "SETUP_TEST_PACKAGE";
constexpr int kLetterPages = 3;
constexpr int kMails = 2;
constexpr int kEnglishRow = 1;

// In a process of its own machine root: a package of two mails, each the
// letter's pages on A4 and an envelope page, written where the variable
// says.
void MakePackage() {
    const char* file = std::getenv(kPackageVariable);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
    const testsupport::TempDir dir;
    printertest::UseNoCups(dir.path());
    ASSERT_TRUE(testsupport::WriteNumberedPdf(dir / "letter.pdf", kLetterPages));
    ASSERT_TRUE(testsupport::WriteNumberedPdf(dir / "envelopes.pdf", kMails));
    doc_test::FakeFrame frame;
    doc_test::FakeViews views;
    doc_test::FakeProgressRunner progress;
    doc_test::FakeMessageBox messages;
    CFennocDoc doc(DocServices{&frame, &views, &progress, &messages});
    NEWDOCSETTINGS settings{};
    settings.envelopeTray = static_cast<INPUTTRAY>(4);
    // A package keeps its papers in PIXEL96.
    settings.envelopePaper =
        PAPERSIZE{PAPERSIZETYPE_ENVELOPE_233X296, MMTOPIXEL96(233, false), MMTOPIXEL96(296, false)};
    settings.enclosurePaper =
        PAPERSIZE{PAPERSIZETYPE_A4, MMTOPIXEL96(210, false), MMTOPIXEL96(297, false)};
    settings.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
    doc.ApplyNewDocumentSettings(settings);
    ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
    const auto path = [&dir](const char* name) {
        return win32::FromLinuxPath((dir / name).string());
    };
    ASSERT_EQ(doc.MailRun().ImportEnclosure(path("letter.pdf"), 8), TRUE);
    ASSERT_EQ(doc.MailRun().ImportEnvelope(path("envelopes.pdf")), TRUE);
    ASSERT_EQ(doc.MailRun().BuildMailsFromEnvelopes(TRUE), TRUE);
    frame.promptAnswer = win32::FromLinuxPath(file);
    ASSERT_EQ(doc.DoSave(u"", TRUE), TRUE) << testing::PrintToString(messages.errors);
    doc.OnCloseDocument();
}

const testsupport::FreshCase kFreshCases[] = {{"MakePackage", &MakePackage}};
[[maybe_unused]] const bool kInChild =
    testsupport::RegisterFreshCase(kFreshCases, std::size(kFreshCases));

// A4 and the 233 x 296 mm envelope sheet, in points.
constexpr double kA4Width = 595.28;
constexpr double kA4Length = 841.89;
constexpr double kEnvelopeWidth = 2330 * 72 / 254.0;
constexpr double kEnvelopeLength = 2960 * 72 / 254.0;

// Closes the message boxes the application shows over its main window with
// Enter, as a user does; how many there were.
int CloseMessageBoxes(x11test::Screen& screen, pid_t pid, unsigned long window,
                      const std::string& moment) {
    int closed = 0;
    // A box may follow the one closed.
    while (const std::optional<unsigned long> box =
               PollFor<unsigned long>(2s, [&] { return screen.OtherWindowOf(pid, window); })) {
        KeepPicture(screen.Capture(*box), moment + "_box" + std::to_string(closed));
        if (!AnswerWith(screen, *box, XK_Return) || ++closed == 10) break;
    }
    return closed;
}

// A click on the ribbon's first tab: the first label of the second band of
// dark rows in the window, below the quick access toolbar's buttons; false
// when the window shows no such band.
bool ClickFirstTab(x11test::Screen& screen, unsigned long window) {
    const x11test::Picture picture = screen.Capture(window);
    const auto darkRow = [&picture](int y) {
        for (int x = 0; x < picture.width; ++x) {
            if (IsDark(picture.At(x, y))) return true;
        }
        return false;
    };
    // The bands are apart by more rows than a picture of a button holds
    // without a dark one.
    constexpr int kGap = 6;
    int y = 0;
    while (y < picture.height && !darkRow(y)) ++y;  // the toolbar's buttons
    for (int light = 0; y < picture.height && light < kGap; ++y) {
        light = darkRow(y) ? 0 : light + 1;
    }
    while (y < picture.height && !darkRow(y)) ++y;  // the tabs' labels
    if (y >= picture.height) return false;
    const int top = y;
    std::optional<int> left;
    for (int x = 0; x < picture.width && !left; ++x) {
        for (int row = top; row < std::min(top + 8, picture.height) && !left; ++row) {
            if (IsDark(picture.At(x, row))) left = x;
        }
    }
    screen.Click(window, *left + 8, top + 4);
    return true;
}

// The centre of the leftmost place right of fromLeft where the picture shows
// the icon's opaque pixels (each colour channel within a tolerance), in the
// topmost row that has one; none when no place shows at least nine tenths
// of them.
std::optional<std::pair<int, int>> FindIcon(const x11test::Picture& picture, const wxImage& icon,
                                            int fromLeft = 0) {
    std::vector<std::tuple<int, int, unsigned long>> opaque;
    for (int y = 0; y < icon.GetHeight(); ++y) {
        for (int x = 0; x < icon.GetWidth(); ++x) {
            if (icon.HasAlpha() && icon.GetAlpha(x, y) != 255) continue;
            opaque.emplace_back(x, y,
                                static_cast<unsigned long>(icon.GetRed(x, y)) << 16 |
                                    static_cast<unsigned long>(icon.GetGreen(x, y)) << 8 |
                                    icon.GetBlue(x, y));
        }
    }
    const auto near = [](unsigned long a, unsigned long b) {
        for (int shift : {16, 8, 0}) {
            const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
            if (d > 24 || d < -24) return false;
        }
        return true;
    };
    const std::size_t allowed = opaque.size() / 10;
    for (int top = 0; top + icon.GetHeight() <= picture.height; ++top) {
        for (int left = std::max(fromLeft, 0); left + icon.GetWidth() <= picture.width; ++left) {
            std::size_t misses = 0;
            for (const auto& [x, y, rgb] : opaque) {
                if (!near(picture.At(left + x, top + y), rgb) && ++misses > allowed) break;
            }
            if (misses <= allowed && !opaque.empty())
                return std::pair(left + icon.GetWidth() / 2, top + icon.GetHeight() / 2);
        }
    }
    return std::nullopt;
}

// The start category's two buttons that show the toolkit's print icon.
struct PrintButtons {
    std::pair<int, int> print;
    std::pair<int, int> printerSettings;
};

// Both print icons of the picture, left to right; none unless both show.
std::optional<PrintButtons> FindPrintButtons(const x11test::Picture& picture, const wxImage& icon) {
    const std::optional<std::pair<int, int>> print = FindIcon(picture, icon);
    if (!print) return std::nullopt;
    const int pastPrint = print->first + icon.GetWidth() / 2;
    const std::optional<std::pair<int, int>> settings = FindIcon(picture, icon, pastPrint);
    if (!settings || settings->second != print->second) return std::nullopt;
    return PrintButtons{*print, *settings};
}

// The start category shown, as a user does once the application takes
// input: the message boxes over the window closed, the ribbon's first tab
// clicked until the buttons that show the toolkit's print icon are there;
// none when they did not show. boxes counts the boxes closed.
std::optional<PrintButtons> ShowStartCategory(x11test::Screen& screen, pid_t pid,
                                              unsigned long window, int& boxes) {
    const wxImage icon = wxArtProvider::GetBitmap(wxART_PRINT, wxART_TOOLBAR).ConvertToImage();
    std::optional<PrintButtons> buttons;
    for (int attempt = 0; attempt < 6 && !buttons && icon.IsOk(); ++attempt) {
        boxes += CloseMessageBoxes(screen, pid, window, "open" + std::to_string(attempt));
        if (!ClickFirstTab(screen, window)) continue;
        buttons = PollFor<PrintButtons>(
            10s, [&] { return FindPrintButtons(screen.Capture(window), icon); });
    }
    KeepPicture(screen.Capture(window), "start_category");
    return buttons;
}

// The dialog a click on a button of the main window opens; a test failure
// when none does.
std::optional<unsigned long> DialogOf(x11test::Screen& screen, pid_t pid, unsigned long window,
                                      std::pair<int, int> button, const std::string& name) {
    screen.Click(window, button.first, button.second);
    const std::optional<unsigned long> dialog =
        PollFor<unsigned long>(30s, [&] { return screen.OtherWindowOf(pid, window); });
    if (!dialog) {
        ADD_FAILURE() << "no " << name << " dialog; shown: " << screen.DescribeWindowsOf(pid);
        return std::nullopt;
    }
    KeepPicture(DrawnPicture(screen, *dialog), name);
    return dialog;
}

// The target printer the application's profile names.
std::string ProfilePrinter() {
    const std::u16string ini = win32::FromLinuxPath(
        (setuptest::CommonAppData() / "Orvex" / "Brisander Tool" / "Fennoc.ini").string());
    std::u16string name(256, u'\0');
    const DWORD length = GetPrivateProfileStringW(u"print", u"printername", u"", name.data(),
                                                  static_cast<DWORD>(name.size()), ini.c_str());
    name.resize(length);
    return win32::Utf16ToUtf8(name);
}

struct Case {
    int row;
    WORD language;
    const char* library;  // the build's library of the language, under lib/
};

TEST(InstalledApplication, StartsInTheChosenLanguageOnItsOwnLibrariesAndClosesCleanly) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no display";
    const fs::path buildLibraries = fs::canonical(testsupport::ProgramDir() / ".." / "lib");
    for (const Case& c :
         {Case{0, 0x0411, "ja/liblangpack.so"}, Case{1, 0x0409, "liblangpack.so"}}) {
        SCOPED_TRACE(c.library);
        const std::string title = Title(buildLibraries / c.library);
        ASSERT_FALSE(title.empty());
        setuptest::BuiltSetup built;
        setuptest::PlayedUi ui(built.context, c.row);
        setup::RunSetup(built.context, ui, c.language);
        ASSERT_FALSE(ui.progress.empty());
        ASSERT_EQ(ui.progress.back(), "finish ok");

        x11test::Child app(InstalledApplication(), {});
        ASSERT_TRUE(app.Started());
        const std::optional<unsigned long> window = app.Window(screen, kFrameMinSize, 60s);
        ASSERT_FALSE(app.Exit(0s))
            << "the installed application ended at its start: " << *app.Exit(0s);
        ASSERT_TRUE(window) << "the installed application showed no main window; shown: "
                            << screen.DescribeWindowsOf(app.Pid());
        EXPECT_EQ(screen.Title(*window), title);
        // Its libraries are the installed ones, none of the build's.
        EXPECT_FALSE(
            MappedFrom(app.Pid(), InstalledProgramFolder() / "libcompat_win32.so").empty());
        EXPECT_EQ(MappedFrom(app.Pid(), buildLibraries), std::vector<std::string>{});

        // A fresh start opens the new-document chain over the frame; the
        // user cancels it before closing the frame.
        const std::optional<unsigned long> chain =
            PollFor<unsigned long>(30s, [&] { return screen.OtherWindowOf(app.Pid(), *window); });
        ASSERT_TRUE(chain) << "no new-document dialog; shown: "
                           << screen.DescribeWindowsOf(app.Pid());
        screen.AskToClose(*chain);
        PollFor<bool>(30s, [&]() -> std::optional<bool> {
            if (screen.OtherWindowOf(app.Pid(), *window)) return std::nullopt;
            return true;
        });

        screen.AskToClose(*window);
        EXPECT_EQ(app.Exit(30s), 0);
    }
}

TEST(InstalledApplication, PrintsThePackageOnItsCommandLineToThePdfDriversPrinter) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no display";
    ASSERT_TRUE(screen.TakesTestInput());
    const testsupport::TempDir dir;
    const fs::path package = dir / "letters.vqd";
    std::string made;
    ASSERT_TRUE(testsupport::RunFreshCase("MakePackage", made,
                                          {std::string(kPackageVariable) + "=" + package.string()}))
        << made;

    setuptest::BuiltSetup built;
    setuptest::PlayedUi ui(built.context, kEnglishRow);
    setup::RunSetup(built.context, ui, 0x0409);
    ASSERT_FALSE(ui.progress.empty());
    ASSERT_EQ(ui.progress.back(), "finish ok");
    printertest::UseNoCups(dir.path());

    const fs::path pdf =
        fs::path(win32::LocationPath(win32::Location::Documents)) / "letters.vqd.pdf";
    std::error_code ec;
    fs::remove(pdf, ec);

    x11test::Child app(InstalledApplication(), {package.string()});
    ASSERT_TRUE(app.Started());
    const std::optional<unsigned long> window = app.Window(screen, kFrameMinSize, 60s);
    ASSERT_TRUE(window) << "no main window; shown: " << screen.DescribeWindowsOf(app.Pid());
    EXPECT_EQ(screen.Title(*window),
              "letters.vqd - " + Title(InstalledProgramFolder() / "liblangpack.so"));
    // A fresh profile names no printer: the printer settings of the start
    // category offer the PDF driver's printer, the only one, which OK
    // takes; then the print button, whose settings Enter confirms.
    int boxes = 0;
    const std::optional<PrintButtons> buttons =
        ShowStartCategory(screen, app.Pid(), *window, boxes);
    ASSERT_TRUE(buttons) << "no print buttons in the window";
    if (boxes > 0) std::cout << "message boxes closed after the open: " << boxes << '\n';
    const std::optional<unsigned long> printer =
        DialogOf(screen, app.Pid(), *window, buttons->printerSettings, "printer_settings");
    ASSERT_TRUE(printer);
    ASSERT_TRUE(ClickOk(screen, *printer)) << "the printer settings stay open";
    const std::optional<unsigned long> settings =
        DialogOf(screen, app.Pid(), *window, buttons->print, "print_settings");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(AnswerWith(screen, *settings, XK_Return)) << "the print settings stay open";

    // The PDF driver's printer writes the job into the documents folder;
    // the run ends when its progress window has gone.
    const bool printed = PollFor<bool>(120s, [&]() -> std::optional<bool> {
                             if (!fs::exists(pdf) || screen.OtherWindowOf(app.Pid(), *window))
                                 return std::nullopt;
                             return true;
                         }).has_value();
    KeepPicture(screen.Capture(*window), "printed");
    ASSERT_TRUE(printed) << "no PDF at " << pdf
                         << "; shown: " << screen.DescribeWindowsOf(app.Pid());
    const testsupport::PdfFacts facts = testsupport::ReadPdf(pdf);
    constexpr int kPagesPerMail = kLetterPages + 1;
    ASSERT_EQ(facts.pages, kMails * kPagesPerMail);
    for (int page = 0; page < facts.pages; ++page) {
        SCOPED_TRACE(page);
        const bool envelope = page % kPagesPerMail == kLetterPages;
        EXPECT_NEAR(facts.sizes[page].first, envelope ? kEnvelopeWidth : kA4Width, 0.5);
        EXPECT_NEAR(facts.sizes[page].second, envelope ? kEnvelopeLength : kA4Length, 0.5);
    }
    // The job went through the installed driver; the PDF viewer library's
    // page renderer, which tried its pages, lies beside the library.
    EXPECT_FALSE(MappedFrom(app.Pid(), InstalledProgramFolder() / "libpdfdriver.so").empty());
    EXPECT_EQ(::access((InstalledProgramFolder() / "pdfviewer-renderer").c_str(), X_OK), 0);

    // The package as opened and printed holds no change: the window closes
    // without a save question.
    screen.AskToClose(*window);
    EXPECT_EQ(CloseMessageBoxes(screen, app.Pid(), *window, "close"), 0);
    EXPECT_EQ(app.Exit(30s), 0);
    // The profile keeps the printer the user chose.
    EXPECT_EQ(ProfilePrinter(), win32::Utf16ToUtf8(PDF_DRIVER_PRINTER_NAME));
}

}  // namespace
