// The application object: runs one session from OnInit to OnExit and
// answers the application's own commands (the about box).
#pragma once

#include <wx/app.h>

#include <memory>

#include "app/appsession.h"

class CFennocApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    shell::AppSession* Session() const { return m_session.get(); }

private:
    std::unique_ptr<shell::AppSession> m_session;
};

wxDECLARE_APP(CFennocApp);
