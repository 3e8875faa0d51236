// The application from its start to its end: the language library, the
// single-instance lock, the splash, the user's profile and histories, the
// document (made before the frame, living until the frame closes) and the
// main frame. The wx application object runs one session; tests run it
// under their own application object.
#pragma once

#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fennocshell/messagewake.h"
#include "fennocshell/startup.h"
#include "fennocshell/texthistory.h"
#include "fennocshell/userprofile.h"

class CFennocDoc;
class CMainFrame;
class CSplashWnd;

namespace langres {
class LangResources;
}

namespace shell {

// Why a start ended, and what the user is shown.
struct StartResult {
    enum class Outcome {
        Started,
        NoLanguageLibrary,  // the fixed message of a missing language library
        Error,              // the error box of (category, code)
        Silent,             // nothing more (the document reported its own error)
    };
    Outcome outcome = Outcome::Started;
    int category = 0;
    int code = 0;
};

// The message shown when the language library does not load.
inline constexpr char kNoLanguageLibraryText[] = "Can not find resource dll!";

class AppSession {
public:
    explicit AppSession(std::u16string languageLibrary = u"langpack.dll");
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // The start-up with the command line (program name first). A failed
    // start leaves the splash open (an error box is shown over it); Shutdown
    // closes it.
    StartResult Start(const std::vector<std::string>& args);
    // Shows what a failed start tells the user, owned by the splash when it
    // is up.
    void ShowStartFailure(const StartResult& result);
    // Undoes the start: splash, document, frame, lock, language library.
    void Shutdown();

    // The about box, modal over the main frame.
    void ShowAbout();
    // The about box's version and copyright texts, as the platform gives them.
    void AboutTexts(wxString& version, wxString& copyright) const;

    void PushTextHistory(std::u16string_view text, bool prefix);

    CMainFrame* Frame() const { return m_frame; }
    CFennocDoc* Document() const { return m_document.get(); }
    CSplashWnd* Splash() const { return m_splash; }
    bool IsJapaneseUI() const { return m_bJapaneseUI; }
    const TextHistories* Histories() const { return m_histories ? &*m_histories : nullptr; }
    // The start found an empty document: the new-document flow is due.
    bool NewDocumentFlowDue() const { return m_newDocumentFlowDue; }
    // Runs the new-document flow once when the start found it due.
    void RunDueNewDocumentFlow();

    // The session running in this process, null outside Start..Shutdown.
    static AppSession* Current();

private:
    bool LoadLanguage();
    StartResult CreateDocumentAndFrame(const std::vector<std::string>& args);
    void FinishStart();
    // The frame is closing: the document goes first; false keeps it open
    // (only when the close can be refused).
    bool CloseDocument(bool canVeto);
    void CloseSplash();

    std::u16string m_languageLibrary;
    std::unique_ptr<langres::LangResources> m_language;
    langres::LangResources* m_previousLanguage = nullptr;
    std::unique_ptr<SingleInstanceLock> m_instance;
    CSplashWnd* m_splash = nullptr;
    std::unique_ptr<RegistryProfile> m_profileStore;
    std::optional<TextHistories> m_histories;
    std::unique_ptr<CFennocDoc> m_document;
    CMainFrame* m_frame = nullptr;
    std::optional<MessageWakeScope> m_wake;
    bool m_bJapaneseUI = false;
    bool m_newDocumentFlowDue = false;
};

}  // namespace shell

// Puts a prefix (true) or suffix text first in its history and stores it.
void PushTextHistory(const std::u16string& text, bool prefix);
