// What the document dialogs' window tests share: a message box that
// remembers what it showed, modal runs driven by a script, the user's
// clicks and choices as events, the Japanese library made current for a
// while and pictures of the windows.
#pragma once

#include <wx/dialog.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/docservices.h"
#include "langres/langres.h"

namespace windowtest {

class ScriptedMessages final : public IMessageBox {
public:
    int ShowErrorMessage(int category, int code) override {
        shown.push_back(category * 100000 + code);
        return 1;
    }
    Answer AskYesNoCancel(UINT /*textId*/) override { return Answer::Cancel; }

    // category * 100000 + code of each box shown.
    std::vector<int> shown;
};

// The result of a scripted modal run whose script left the dialog open.
constexpr int kStillOpen = 31999;
// Runs the dialog modally with the script run inside its loop.
int RunModal(wxDialog& dialog, const std::function<void()>& script);

// The user's actions on a control of the window (by window id).
void Click(wxWindow& window, int id);
// A command the window receives from no control (a menu or accelerator).
void Command(wxWindow& window, int id);
void Choose(wxWindow& window, int id, int position);
void SelectRadio(wxWindow& window, int id);
// A mouse event at (x, y) of the window's client area.
void Mouse(wxWindow& window, wxEventType type, int x, int y);

// The Japanese library current, its templates found first, for the
// object's life.
class Japanese {
public:
    Japanese();
    ~Japanese();
    Japanese(const Japanese&) = delete;
    Japanese& operator=(const Japanese&) = delete;
    bool IsReady() const noexcept { return m_ready; }

private:
    langres::LangResources m_japanese;
    langres::LangResources* m_english;
    bool m_ready = false;
};

// The dialog hidden, so that it paints no more, and destroyed; its models
// may go at once.
void Dispose(wxDialog& dialog);

// The window shown, painted and saved as <name>.png in the pictures folder;
// the path, empty without a folder or picture.
std::filesystem::path SaveScreenshot(wxWindow& window, const std::string& name);

}  // namespace windowtest
