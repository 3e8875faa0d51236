#include "app/fennocapp.h"

#include <wx/ribbon/buttonbar.h>
#include <wx/translation.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "fennocshell/commands/commandids.h"
#include "fennocshell/startup.h"
#include "win32/folders.h"

namespace {

// The toolkit's own texts (the file chooser's, its buttons') in the
// system's language, as the system's own dialogs are: the messages of the
// user's locale (numbers keep their point) and the toolkit's catalog of
// that language.
void FollowSystemLanguage() {
    const char* messages = std::setlocale(LC_MESSAGES, "");
    const std::string language = shell::ToolkitLanguage(messages != nullptr ? messages : "");
    if (language.empty()) return;
    auto translations = std::make_unique<wxTranslations>();
    translations->SetLanguage(wxString::FromUTF8(language));
    translations->AddStdCatalog();
    wxTranslations::Set(translations.release());
}

}  // namespace

bool CFennocApp::OnInit() {
    FollowSystemLanguage();
    // This run's temporary folder, made now so that what ended runs left
    // goes at once; it goes at the exit and on the signals that end a run.
    win32::RemoveTempFoldersOnEndSignals();
    win32::LocationPath(win32::Location::Temp);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
    m_session = std::make_unique<shell::AppSession>();
    const shell::StartResult result = m_session->Start(args);
    if (result.outcome != shell::StartResult::Outcome::Started) {
        m_session->ShowStartFailure(result);
        m_session->Shutdown();
        return false;
    }
    Bind(
        wxEVT_RIBBONBUTTONBAR_CLICKED, [this](wxCommandEvent&) { m_session->ShowAbout(); },
        commands::ID_APP_ABOUT);
    CallAfter([this] { m_session->RunDueNewDocumentFlow(); });
    return true;
}

int CFennocApp::OnExit() {
    if (m_session != nullptr) m_session->Shutdown();
    return wxApp::OnExit();
}
