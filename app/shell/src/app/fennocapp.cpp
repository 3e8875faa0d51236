#include "app/fennocapp.h"

#include <wx/ribbon/buttonbar.h>

#include <string>
#include <vector>

#include "fennocshell/commands/commandids.h"
#include "win32/folders.h"

bool CFennocApp::OnInit() {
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
