/*
 * Runs the application's start and end. Start registers the session, loads the language library,
 * takes the single-instance lock, checks the arguments, then builds the splash, data folder,
 * profile and text histories, and then the frame and document. On success FinishStart shows the
 * frame and may mark the new-document flow due, for RunDueNewDocumentFlow to run later.
 * CloseDocument is the frame's close handler. Shutdown, which the destructor also calls, undoes
 * the start, and each of its steps is skipped when already undone, so it can run twice.
 */
#include "app/appsession.h"

#include <wx/msgdlg.h>

#include "app/aboutdlg.h"
#include "app/appstrings.h"
#include "app/splashwnd.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "fennocshell/errorbox.h"
#include "frame/mainframe.h"
#include "langres/langres.h"
#include "win32/text.h"

namespace shell {

namespace {

// Set by Start; Shutdown clears it only while it still names that session. The free
// PushTextHistory does nothing while it is null.
AppSession* g_session = nullptr;

constexpr UINT IDS_PREFIX_DEFAULT = 193;
constexpr UINT IDS_SUFFIX_DEFAULT1 = 194;
constexpr UINT IDS_SUFFIX_DEFAULT2 = 195;

std::u16string StringU16(UINT id) {
    return win32::Utf8ToUtf16(AppString(id).utf8_string());
}

}  // namespace

AppSession::AppSession(std::u16string languageLibrary)
    : m_languageLibrary(std::move(languageLibrary)) {}

AppSession::~AppSession() {
    Shutdown();
}

AppSession* AppSession::Current() {
    return g_session;
}

// A library that fails to load leaves m_language and the current language untouched. The language
// in force is saved before the switch so that Shutdown can put it back.
bool AppSession::LoadLanguage() {
    auto language = std::make_unique<langres::LangResources>();
    if (!language->Load(m_languageLibrary)) return false;
    m_language = std::move(language);
    m_language->LoadXrc();
    m_previousLanguage = langres::Current();
    SetAppLanguage(m_language.get());
    m_bJapaneseUI = m_language->IsJapanese();
    fennoc::SetJapaneseUI(m_bJapaneseUI);
    return true;
}

StartResult AppSession::Start(const std::vector<std::string>& args) {
    g_session = this;
    fennoc::SetJapaneseSystemLocale(IsJapaneseLocale());
    if (!LoadLanguage()) return {StartResult::Outcome::NoLanguageLibrary};
    // The lock is taken before the argument count is checked, so a second instance reports that it
    // is already running even when given too many arguments.
    m_instance = SingleInstanceLock::Acquire(SingleInstanceLockPath());
    if (m_instance == nullptr) return {StartResult::Outcome::Error, 0, ERR_ALREADY_RUNNING};
    // args counts the program's name, so three entries, such as {program, a, b}, is an error.
    if (TooManyArguments(static_cast<int>(args.size()))) {
        return {StartResult::Outcome::Error, 0, ERR_TOO_MANY_ARGUMENTS};
    }
    // A splash that cannot be created is destroyed, and the start goes on without one.
    m_splash = new CSplashWnd;
    if (!m_splash->Create()) {
        m_splash->Destroy();
        m_splash = nullptr;
    }
    EnsureDataFolder();
    m_profileStore = std::make_unique<RegistryProfile>(kCompanyKey, kProductKey);
    m_histories.emplace(LoadTextHistories(*m_profileStore, StringU16(IDS_PREFIX_DEFAULT),
                                          StringU16(IDS_SUFFIX_DEFAULT1),
                                          StringU16(IDS_SUFFIX_DEFAULT2), m_bJapaneseUI));
    // Only a started outcome goes on to FinishStart; Error and Silent results are returned for
    // ShowStartFailure.
    const StartResult created = CreateDocumentAndFrame(args);
    if (created.outcome != StartResult::Outcome::Started) return created;
    FinishStart();
    return created;
}

StartResult AppSession::CreateDocumentAndFrame(const std::vector<std::string>& args) {
    std::optional<StartPackage> package;
    // Only a single argument names a package. One held by another program stops the start before
    // any window exists.
    if (args.size() == 2) package = TestStartPackage(args[1]);
    if (package && package->share == win32::ReadShare::HeldElsewhere) {
        return {StartResult::Outcome::Error, 0, ERR_PACKAGE_IN_USE};
    }
    m_wake.emplace();
    // The frame comes first because the document is built from its services.
    m_frame = new CMainFrame(&*m_histories);
    m_document = std::make_unique<CFennocDoc>(m_frame->Services());
    if (!m_frame->Create()) return {StartResult::Outcome::Silent};
    m_frame->SetCloseHandler([this](bool canVeto) { return CloseDocument(canVeto); });
    if (!package) return {};
    // A readable package is remembered so its open does not test it again; an unopenable one is
    // still opened, and the open reports it.
    if (package->share == win32::ReadShare::Readable)
        m_document->RememberPackagePath(package->path);
    if (!m_document->OnOpenDocument(package->path)) return {StartResult::Outcome::Silent};
    return {};
}

void AppSession::FinishStart() {
    m_frame->ShowAppProfile();
    m_frame->Show();
    m_frame->Update();
    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    // A ribbon that is minimised at this point is shown expanded.
    if (ribbon->IsMinimized()) ribbon->ShowPanels(true);
    bool noAddresses = false;
    if (!m_document->MailRun().State().m_bMailsSplit) {
        noAddresses = m_document->Addresses().GetList().GetRowCount() == 0;
        // An address-list package keeps the front panel and the address
        // pane its open showed.
        if (m_document->State().m_nDocPattern != DOCPATTERNTYPE_ADDRESS_LIST || noAddresses) {
            m_frame->ShowPane(m_frame->GetAddressPane(), false);
            m_document->SetEditMode(EDITMODE_PAGE);
        }
        ribbon->ShowCategory(CATEGORY_MAIL_NAVIGATION, false);
        ribbon->RecalcLayout();
    }
    m_frame->Raise();
    CloseSplash();
    // Only emptiness counts here, so 0 or 1 stands for the row count. With mails not split and no
    // rows, the call is (false, 0), and the flow becomes due.
    if (StartsWithNewDocument(m_document->MailRun().State().m_bMailsSplit != FALSE,
                              noAddresses ? 0 : 1)) {
        // The new-document flow starts from cleared choices, once the
        // application's loop runs.
        std::fill(std::begin(m_frame->m_content.flowValues),
                  std::end(m_frame->m_content.flowValues), 0);
        m_newDocumentFlowDue = true;
    }
}

void AppSession::RunDueNewDocumentFlow() {
    if (!m_newDocumentFlowDue || m_frame == nullptr) return;
    // The flag is cleared before the flow runs, so the flow runs only once even if this is called
    // again while it is running.
    m_newDocumentFlowDue = false;
    m_frame->RunNewDocumentFlow(flow::FlowCaller::NewDocument, flow::FlowEntry::StartOver);
}

void AppSession::ShowStartFailure(const StartResult& result) {
    switch (result.outcome) {
        case StartResult::Outcome::NoLanguageLibrary:
            // Its texts are the program's own: no library is loaded to say them.
            CMessageBoxes(nullptr).ShowFixedText(wxMessageBoxCaptionStr, kNoLanguageLibraryText);
            break;
        case StartResult::Outcome::Error:
            CMessageBoxes(m_splash).ShowErrorMessage(result.category, result.code);
            break;
        case StartResult::Outcome::Started:
        case StartResult::Outcome::Silent:
            break;
    }
}

// With no document the close goes ahead.
bool AppSession::CloseDocument(bool canVeto) {
    if (m_document == nullptr) return true;
    // A close that cannot be refused still offers to save.
    if (m_document->SaveModified() == FALSE && canVeto) return false;
    // No page is drawn from a closed package.
    if (m_frame != nullptr) m_frame->DestroyViews();
    m_document->OnCloseDocument();
    m_document.reset();
    // The frame is dropped without being destroyed here, so Shutdown leaves it alone and a due
    // new-document flow no longer runs.
    m_frame = nullptr;
    return true;
}

void AppSession::CloseSplash() {
    if (m_splash == nullptr) return;
    m_splash->Destroy();
    m_splash = nullptr;
}

void AppSession::Shutdown() {
    CloseSplash();
    m_document.reset();
    if (m_frame != nullptr) {
        // The close handler is cleared before Destroy so the frame no longer calls back into the
        // session. The document is already gone by then.
        m_frame->SetCloseHandler({});
        m_frame->Destroy();
        m_frame = nullptr;
    }
    m_wake.reset();
    m_instance.reset();
    if (m_language != nullptr) {
        // Restored before the library is freed, so no freed language stays current.
        SetAppLanguage(m_previousLanguage);
        m_language.reset();
    }
    if (g_session == this) g_session = nullptr;
}

void AppSession::AboutTexts(wxString& version, wxString& copyright) const {
    version.clear();
    copyright.clear();
    PlatformVersion platform;
    // When the platform version cannot be read, both texts stay empty and the box still shows.
    if (!CFennocDoc::ReadPlatformVersion(platform)) return;
    version = AboutVersionText(platform.major, platform.minor, platform.build);
    copyright = langres::ToWx(platform.copyright);
}

void AppSession::ShowAbout() {
    wxString version;
    wxString copyright;
    AboutTexts(version, copyright);
    CAboutDlg dialog(version, copyright);
    if (dialog.Create(g_pMainFrame)) dialog.ShowModal();
}

void AppSession::PushTextHistory(std::u16string_view text, bool prefix) {
    // Before Start has built the histories, the text is dropped.
    if (!m_histories) return;
    (prefix ? m_histories->prefix : m_histories->suffix).Push(text);
}

}  // namespace shell

// Gives the history to the current session; nothing happens when there is none.
void PushTextHistory(const std::u16string& text, bool prefix) {
    if (shell::AppSession* session = shell::AppSession::Current()) {
        session->PushTextHistory(text, prefix);
    }
}
