// The application's start-up, main frame and about box on a virtual
// display, with the language libraries and the package library as built.
#include <fcntl.h>
#include <sys/file.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/aboutdlg.h"
#include "app/appsession.h"
#include "app/splashwnd.h"
#include "asyncbridge/invoker.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"
#include "win32/unique_fd.h"

namespace {

using shell::AppSession;
using Outcome = shell::StartResult::Outcome;
using framedriver::Settle;

// Converts through UTF-8 so that a control's text can be compared with a resource text converted
// the same way by win32::Utf8ToUtf16.
std::u16string U16(const wxString& text) {
    return win32::Utf8ToUtf16(text.utf8_string());
}

using windowtest::CompareWindowWithGolden;

// The about box over the window in the current language against its golden
// image, with a fixed version and copyright so that a release leaves it be.
void ExpectAboutBoxAsGolden(wxWindow* owner, const std::string& name) {
    CAboutDlg dialog(shell::AboutVersionText(1, 0, 0),
                     "Copyright (C) 2026 ORVEX VANTIRO CORPORATION");
    // ASSERT_TRUE inside this void helper returns only from the helper, so a failed Create skips
    // the comparisons but the calling test carries on.
    ASSERT_TRUE(dialog.Create(owner));
    // CompareWindowWithGolden yields an empty string when the window matches the named golden
    // image; any other text is the difference it reports.
    EXPECT_EQ(CompareWindowWithGolden(dialog, name), "");
    EXPECT_EQ(windowtest::LayoutFaults(dialog), std::vector<std::string>());
    // Hidden before it leaves scope and is destroyed at the end of the helper.
    dialog.Hide();
}

// The mail navigation of the largest mail count shows its number and count
// whole; the frame is left with one mail.
void ExpectLargestMailNumberShown(CMainFrame& frame, CFennocDoc& document) {
    // The count is written through the test hook rather than by loading mails: 999999 is the
    // widest six-digit count.
    document.MailRun().StateForTests().m_nMailCount = 999999;
    // ShowMailNavigation reads the count just set, so it must follow the write.
    frame.ShowMailNavigation();
    auto* number = dynamic_cast<shell::ribbon::CMFCRibbonMailNumEdit*>(
        shell::FindElement(&frame, commands::ID_MAIL_NUMBER_EDIT));
    ASSERT_NE(number, nullptr);
    // The number edit is filled to the same width as the count, so both are at their widest.
    number->SetTextAll(u"999999");
    // Lets layout and painting run before the panel is checked and captured.
    Settle();
    wxWindow* panel = frame.GetRibbonBar()->GetPanel(shell::CATEGORY_MAIL_NAVIGATION, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(windowtest::LayoutFaults(*panel), std::vector<std::string>());
    // Saved to be looked at; unlike the golden comparisons, nothing is compared here.
    windowtest::SaveScreenshot(*panel, "mailnumber-largest");
    // Count 1 and a fresh navigation leave the frame as the comment promises, for the caller's
    // later golden images.
    document.MailRun().StateForTests().m_nMailCount = 1;
    frame.ShowMailNavigation();
}

// Each test builds its session through Session; m_session owns it, so a test can end the session
// early with m_session.reset() and the fixture ends whatever is left.
class ShellStart : public framedriver::StartedApp {
protected:
    // The new session is built before the assignment destroys any earlier one. The default library
    // name is used unless a test passes another path.
    AppSession& Session(std::u16string library = u"langpack.dll") {
        m_session = std::make_unique<AppSession>(std::move(library));
        return *m_session;
    }
};

TEST_F(ShellStart, FrameComesUpWithRibbonStatusBarAndPanes) {
    AppSession& session = Session();
    // Start takes the argument list with the program name first; a bare name opens no package.
    ASSERT_EQ(session.Start({"Fennoc"}).outcome, Outcome::Started);
    // After Settle the splash is expected to be gone (Splash() null below).
    Settle();
    CMainFrame* frame = session.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(g_pMainFrame, frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(session.Splash(), nullptr);
    EXPECT_EQ(frame->GetTitle(), langres::WxString(IDS_APP_TITLE));
    EXPECT_EQ(frame->GetMinSize(), wxSize(400, 400));

    CFennocRibbonBar* ribbon = frame->GetRibbonBar();
    // Six pages; of these only the start category is visible after start-up.
    ASSERT_EQ(ribbon->GetPageCount(), 6u);
    EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_START));
    // Indices 1 to 5 are each checked hidden; SCOPED_TRACE names the failing index.
    for (std::size_t category = 1; category <= 5; ++category) {
        SCOPED_TRACE(category);
        EXPECT_FALSE(ribbon->IsCategoryVisible(category));
    }
    EXPECT_EQ(ribbon->GetCategory(shell::CATEGORY_START)->GetLabel(), "Home");
    EXPECT_EQ(ribbon->GetCategory(shell::CATEGORY_CONTEXT)->GetLabel(),
              langres::WxString(shell::ID_CONTEXT_CATEGORY));
    // FindButtonBar searches the ribbon's button bars for the one holding that command id.
    EXPECT_NE(ribbon->FindButtonBar(static_cast<int>(ID_PAGE_TRAY_LAST)), nullptr);
    EXPECT_FALSE(ribbon->IsMinimized());

    // The panes show their labels alone until UpdateStatusBarInfo gives values; the strings are
    // compared exactly, trailing space included.
    EXPECT_EQ(frame->GetStatusPaneText(shell::ID_STATUS_ENVELOPE), "Envelope: ");
    EXPECT_EQ(frame->GetStatusPaneText(shell::ID_STATUS_ENCLOSURE), "Enclosure:");
    EXPECT_EQ(frame->GetStatusPaneText(shell::ID_STATUS_DUPLEX), "Duplex:");
    EXPECT_EQ(frame->GetStatusPaneText(commands::ID_ZOOM_TEXT), "100%");
    ASSERT_NE(frame->GetZoomSlider(), nullptr);
    // The zoom slider runs from 25 to 200 percent and starts at 100, matching the "100%" pane.
    EXPECT_EQ(frame->GetZoomSlider()->GetMin(), 25);
    EXPECT_EQ(frame->GetZoomSlider()->GetMax(), 200);
    EXPECT_EQ(frame->GetZoomSlider()->GetValue(), 100);

    // An empty document: no mail navigation, the address pane hidden, the
    // new-document flow due from cleared choices.
    EXPECT_TRUE(frame->IsPaneShown(frame->GetNavigationPane()));
    EXPECT_FALSE(frame->IsPaneShown(frame->GetAddressPane()));
    EXPECT_TRUE(session.NewDocumentFlowDue());
    // Every flow value is zero, which is what makes NewDocumentFlowDue true above.
    for (const int value : frame->m_content.flowValues) EXPECT_EQ(value, 0);
    EXPECT_EQ(frame->GetUnit(), "mm");
    // The start installs the invoker's UI error handler; the close test expects it cleared again.
    EXPECT_NE(CZT7Invoker::m_errorHandleUi.load(), nullptr);
    EXPECT_EQ(CompareWindowWithGolden(*frame, "mainframe_en"), "");
}

TEST_F(ShellStart, StatusBarContextCategoryAndPatternRibbons) {
    AppSession& session = Session();
    ASSERT_EQ(session.Start({"Fennoc"}).outcome, Outcome::Started);
    CMainFrame* frame = session.Frame();
    // The envelope's type is passed as a raw number outside the named values; its pane then shows
    // resource string 128 after the label, while the A4 enclosure is shown by name.
    frame->UpdateStatusBarInfo(PAPERSIZE{static_cast<PAPERSIZETYPE>(262), 233, 391},
                               PAPERSIZE{PAPERSIZETYPE_A4, 210, 297}, DUPLEXTYPE_1);
    EXPECT_EQ(frame->GetStatusPaneText(shell::ID_STATUS_ENVELOPE),
              "Envelope: " + langres::WxString(128));
    EXPECT_EQ(frame->GetStatusPaneText(shell::ID_STATUS_ENCLOSURE), "Enclosure: A4");
    EXPECT_EQ(frame->GetStatusPaneText(shell::ID_STATUS_DUPLEX), "Duplex: Duplex (long edge)");
    // One call sets the pane text, the slider and m_nZoomPercent together.
    frame->SetZoomIndicator(125);
    EXPECT_EQ(frame->GetStatusPaneText(commands::ID_ZOOM_TEXT), "125%");
    EXPECT_EQ(frame->GetZoomSlider()->GetValue(), 125);
    EXPECT_EQ(frame->m_nZoomPercent, 125);

    CFennocRibbonBar* ribbon = frame->GetRibbonBar();
    // Showing the context category also makes it the active page; hiding it removes it again.
    ribbon->ShowContextCategory(true);
    EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_CONTEXT));
    EXPECT_EQ(ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_CONTEXT));
    ribbon->ShowContextCategory(false);
    EXPECT_FALSE(ribbon->IsCategoryVisible(shell::CATEGORY_CONTEXT));

    // Each pattern is paired with the one category among 1 to 4 that should be the only one shown.
    struct Case {
        DOCPATTERNTYPE pattern;
        std::size_t shown;
    };
    for (const Case c :
         {Case{DOCPATTERNTYPE_VARIABLE_MAIL, 1}, Case{DOCPATTERNTYPE_ENVELOPE_PAGES, 2},
          Case{static_cast<DOCPATTERNTYPE>(2), 3}}) {
        SCOPED_TRACE(c.pattern);
        frame->ShowRibbonForPattern(c.pattern);
        for (std::size_t category = 1; category <= 4; ++category) {
            EXPECT_EQ(ribbon->IsCategoryVisible(category), category == c.shown) << category;
        }
        // No pattern change marks the mails split; only ShowMailNavigation does.
        EXPECT_EQ(session.Document()->MailRun().State().m_bMailsSplit, FALSE);
    }
    // The mail navigation marks the document split (the start-up keeps it
    // shown then), spins over the mails from the first, shows the count
    // right-aligned in a field that shrinks as the number grows, and shows
    // the page list in place of the address list.
    auto* number = dynamic_cast<shell::ribbon::CMFCRibbonMailNumEdit*>(
        shell::FindElement(frame, commands::ID_MAIL_NUMBER_EDIT));
    auto* count =
        dynamic_cast<wxStaticText*>(shell::FindElement(frame, commands::ID_MAIL_COUNT_LABEL));
    ASSERT_NE(number, nullptr);
    ASSERT_NE(count, nullptr);
    struct Mails {
        int count;
        const char* label;
    };
    // The label is a slash and the count padded with spaces: 0 gets nine spaces, 12 seven, 999
    // five and 123456 none, so the field narrows from 10 to 6 characters after the slash.
    for (const Mails m : {Mails{0, "/         0"}, Mails{12, "/       12"}, Mails{999, "/     999"},
                          Mails{123456, "/123456"}}) {
        SCOPED_TRACE(m.count);
        session.Document()->MailRun().StateForTests().m_nMailCount = m.count;
        // The edit is set to 2 so that the reset to 1 checked below is seen.
        number->SetTextAll(u"2");
        // The panes are put in the state opposite to the one ShowMailNavigation must produce, so
        // the swap is tested on each pass.
        frame->ShowPane(frame->GetNavigationPane(), false);
        frame->ShowPane(frame->GetAddressPane(), true);
        frame->ShowMailNavigation();
        EXPECT_TRUE(frame->IsPaneShown(frame->GetNavigationPane()));
        EXPECT_FALSE(frame->IsPaneShown(frame->GetAddressPane()));
        EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));
        EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
        EXPECT_EQ(session.Document()->MailRun().State().m_bMailsSplit, TRUE);
        EXPECT_EQ(number->Range().minimum, 1);
        // With no mails the range is still 1 to 1, never 1 to 0.
        EXPECT_EQ(number->Range().maximum, std::max(m.count, 1));
        EXPECT_EQ(number->Text(), u"1");
        EXPECT_EQ(count->GetLabel(), m.label);
    }
    ExpectLargestMailNumberShown(*frame, *session.Document());
    // Going back to the variable-mail pattern clears the split flag set by the navigation.
    frame->ShowRibbonForPattern(DOCPATTERNTYPE_VARIABLE_MAIL);
    EXPECT_EQ(session.Document()->MailRun().State().m_bMailsSplit, FALSE);
    // Zero mails give the golden image its count label "/         0".
    session.Document()->MailRun().StateForTests().m_nMailCount = 0;
    frame->ShowMailNavigation();
    Settle();
    EXPECT_EQ(CompareWindowWithGolden(*frame, "mainframe_mailnav_en"), "");
    ribbon->ShowContextCategory(true);
    // The elements of the context category, by their ids; the position
    // edits are read-only.
    for (const int id : {32878, 32879, 32883, 32884, 32885, 32886, 32887, 32890, 32892, 32893,
                         32894, 32895, 32900, 32901, 32938, 32939}) {
        SCOPED_TRACE(id);
        auto* element = dynamic_cast<shell::ribbon::CRibbonElement*>(shell::FindElement(frame, id));
        ASSERT_NE(element, nullptr);
        // The element found for an id reports that same id as its command.
        EXPECT_EQ(element->CommandId(), id);
        if (auto* edit = dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(element)) {
            // IsThisEnabled reads the control's own state, not that of its parents.
            EXPECT_EQ(edit->EditCtrl()->IsThisEnabled(), id != 32900 && id != 32901);
        }
    }
    // These three ids are button bars, reached through FindButtonBar rather than FindElement.
    for (const int id : {32880, 32881, 32882}) {
        EXPECT_NE(ribbon->FindButtonBar(id), nullptr) << id;
    }
    Settle();
    EXPECT_EQ(CompareWindowWithGolden(*frame, "mainframe_context_en"), "");
}

TEST_F(ShellStart, ClosingTheFrameClosesTheDocumentFirst) {
    // A close the user asks for, and one that cannot be refused (the
    // session's end).
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        // A new session on each pass, since the previous pass closed its frame and document.
        AppSession& session = Session();
        ASSERT_EQ(session.Start({"Fennoc"}).outcome, Outcome::Started);
        ASSERT_NE(CFennocDoc::GetDocument(), nullptr);
        // Close returns true when the frame closed; by then the document, the global document
        // pointer, the invoker and the frame are all gone.
        ASSERT_TRUE(session.Frame()->Close(force));
        EXPECT_EQ(session.Document(), nullptr);
        EXPECT_EQ(CFennocDoc::GetDocument(), nullptr);
        // The document took the invoker and its worker thread with it.
        EXPECT_EQ(CZT7Invoker::GetInstanse(), nullptr);
        EXPECT_EQ(session.Frame(), nullptr);
        // g_pMainFrame and the error handler are checked only once pending events have run.
        Settle();
        EXPECT_EQ(g_pMainFrame, nullptr);
        EXPECT_EQ(CZT7Invoker::m_errorHandleUi.load(), nullptr);
        // Shut down and released so the next pass starts with no session alive.
        session.Shutdown();
        m_session.reset();
    }
}

TEST_F(ShellStart, RefusedStartsShowNoSplashOrFrame) {
    {
        SCOPED_TRACE("two arguments");
        AppSession& session = Session();
        // Two package arguments are refused with code 1205 before any splash or frame is made.
        const shell::StartResult result = session.Start({"Fennoc", "a.vqd", "b.vqd"});
        EXPECT_EQ(result.outcome, Outcome::Error);
        EXPECT_EQ(result.code, 1205);
        EXPECT_EQ(session.Splash(), nullptr);
        EXPECT_EQ(session.Frame(), nullptr);
    }
    {
        SCOPED_TRACE("second instance");
        // The earlier session is ended so that nothing of it is alive when the test takes the
        // single-instance lock itself.
        m_session.reset();
        // The lock is held by this test for the whole block, at the same path the session uses, so
        // Start sees another instance and refuses with category 0, code 101.
        const auto held = shell::SingleInstanceLock::Acquire(shell::SingleInstanceLockPath());
        ASSERT_NE(held, nullptr);
        AppSession& session = Session();
        const shell::StartResult result = session.Start({"Fennoc"});
        EXPECT_EQ(result.outcome, Outcome::Error);
        EXPECT_EQ(result.category, 0);
        EXPECT_EQ(result.code, 101);
        EXPECT_EQ(session.Splash(), nullptr);
        EXPECT_EQ(session.Frame(), nullptr);
    }
    {
        SCOPED_TRACE("no language library");
        // A library path that does not exist gives its own outcome rather than Error.
        AppSession& session = Session(u"/nonexistent/liblangpack.so");
        const shell::StartResult result = session.Start({"Fennoc"});
        EXPECT_EQ(result.outcome, Outcome::NoLanguageLibrary);
        EXPECT_EQ(session.Frame(), nullptr);
        windowtest::BoxSeen seen;
        // Armed before ShowStartFailure, so the box it opens is answered with OK and its text and
        // caption recorded in seen instead of waiting for a user.
        windowtest::CloseNextBox(seen, wxID_OK);
        session.ShowStartFailure(result);
        // The failure text is a fixed constant and the caption wx's default one.
        EXPECT_EQ(seen.text, shell::kNoLanguageLibraryText);
        EXPECT_EQ(seen.caption, wxMessageBoxCaptionStr);
    }
}

TEST_F(ShellStart, PackageInUseIsReportedOverTheSplash) {
    const testsupport::TempDir dir;
    const std::filesystem::path package = dir / "held.vqd";
    // The package is locked exclusively through a descriptor kept open to the end of the test, so
    // the session finds it held by another process.
    testsupport::WriteFile(package, "package");
    const win32::UniqueFd holder(::open(package.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    AppSession& session = Session();
    // Unlike the refusals above, this failure comes after the splash is up, so the splash is still
    // shown and no frame exists.
    const shell::StartResult result = session.Start({"Fennoc", package.string()});
    EXPECT_EQ(result.outcome, Outcome::Error);
    EXPECT_EQ(result.code, 10009);
    ASSERT_NE(session.Splash(), nullptr);
    EXPECT_TRUE(session.Splash()->IsShown());
    EXPECT_EQ(session.Frame(), nullptr);
    // The splash's text and progress gauge are found by their window ids 105 and 368.
    auto* text = dynamic_cast<wxStaticText*>(session.Splash()->FindWindow(105));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), langres::WxString(IDS_APP_TITLE) + " is starting. Please wait...");
    EXPECT_NE(dynamic_cast<wxGauge*>(session.Splash()->FindWindow(368)), nullptr);
    windowtest::BoxSeen seen;
    windowtest::CloseNextBox(seen, wxID_OK);
    session.ShowStartFailure(result);
    // The failure box is owned by the splash, not by a frame that was never made.
    EXPECT_EQ(seen.owner, session.Splash());
    // The message ends with the numbers in parentheses, the code being 10009.
    EXPECT_TRUE(seen.text.EndsWith("(0, 10009)")) << seen.text;
    // Shutdown removes the splash.
    session.Shutdown();
    EXPECT_EQ(session.Splash(), nullptr);
}

TEST_F(ShellStart, JapaneseLibraryGivesAJapaneseInterface) {
    // The test program's English resources stay loaded; the first resource
    // source found wins, so the Japanese session gets a source of its own.
    const windowtest::SeparateResources resources;
    // Session takes the library path as UTF-16, hence the conversion from the file system path.
    AppSession& session = Session(win32::Utf8ToUtf16(windowtest::JapaneseLibrary().string()));
    ASSERT_EQ(session.Start({"Fennoc"}).outcome, Outcome::Started);
    EXPECT_TRUE(session.IsJapaneseUI());
    const std::vector<std::u16string>& suffixes = session.Histories()->suffix.Entries();
    // The suffix history holds seven entries; the last two are the Japanese ones compared here.
    ASSERT_EQ(suffixes.size(), 7u);
    EXPECT_EQ(suffixes[5], u"様");
    EXPECT_EQ(suffixes[6], u"御中");
    CMainFrame* frame = session.Frame();
    // The Japanese label keeps the trailing space of the English one.
    EXPECT_EQ(frame->GetStatusPaneText(shell::ID_STATUS_ENVELOPE), wxString::FromUTF8("封筒: "));
    EXPECT_EQ(frame->GetRibbonBar()->GetCategory(shell::CATEGORY_START)->GetLabel(),
              wxString::FromUTF8("ホーム"));
    Settle();
    EXPECT_EQ(CompareWindowWithGolden(*frame, "mainframe_ja"), "");
    // The pages the frame completes, in Japanese.
    session.Document()->MailRun().StateForTests().m_nMailCount = 12;
    frame->ShowMailNavigation();
    Settle();
    EXPECT_EQ(CompareWindowWithGolden(*frame, "mainframe_mailnav_ja"), "");
    ExpectLargestMailNumberShown(*frame, *session.Document());
    frame->GetRibbonBar()->ShowContextCategory(true);
    Settle();
    EXPECT_EQ(CompareWindowWithGolden(*frame, "mainframe_context_ja"), "");
    ExpectAboutBoxAsGolden(frame, "about_ja");
    // The session ends and settles while resources is still alive; resources goes out of scope
    // only after these lines.
    m_session.reset();
    Settle();
}

TEST_F(ShellStart, AboutBoxShowsThePlatformsVersionAndCopyright) {
    AppSession& session = Session();
    ASSERT_EQ(session.Start({"Fennoc"}).outcome, Outcome::Started);
    wxString version;
    wxString copyright;
    // AboutTexts fills both strings through their references.
    session.AboutTexts(version, copyright);
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
    ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_GetSystemVersion(major, minor, build, revision));
    // Only major, minor and build appear, the build padded to three digits: 2, 1 and 7 give
    // "Version 2.1.007"; revision is not shown.
    EXPECT_EQ(version, wxString::Format("Version %d.%d.%03d", major, minor, build));
    EXPECT_FALSE(copyright.empty());

    CAboutDlg dialog(version, copyright);
    ASSERT_TRUE(dialog.Create(session.Frame()));
    EXPECT_EQ(dynamic_cast<wxStaticText*>(dialog.FindWindow(1073))->GetLabel(), version);
    EXPECT_EQ(dynamic_cast<wxStaticText*>(dialog.FindWindow(1074))->GetLabel(), copyright);
    auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1094));
    ASSERT_NE(text, nullptr);
    // The about text comes from the current language resource; both sides are compared as UTF-16
    // converted from UTF-8.
    EXPECT_EQ(U16(text->GetValue()), win32::Utf8ToUtf16(langres::Current()->AboutText()));
    ExpectAboutBoxAsGolden(session.Frame(), "about_en");
}

TEST_F(ShellStart, PushTextHistoryReachesTheSessionsHistoryAndProfile) {
    AppSession& session = Session();
    ASSERT_EQ(session.Start({"Fennoc"}).outcome, Outcome::Started);
    // A global call, not a session method, yet it lands first in the session's prefix history.
    PushTextHistory(u"Attn.", true);
    EXPECT_EQ(session.Histories()->prefix.Entries()[0], u"Attn.");
    // A separate profile object reads the same company and product keys, so the value is seen as
    // stored, not just as held in memory.
    shell::RegistryProfile profile(shell::kCompanyKey, shell::kProductKey);
    EXPECT_EQ(profile.Read(shell::kPrefixSection, u"Text1"), u"Attn.");
}

}  // namespace
