// What the print windows' tests share: the document, address list and
// message box the windows are given, scripted modal runs, and the Japanese
// language library made current for a while.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/printsetdialog.h"
#include "document/csvload.h"
#include "langres/langres.h"
#include "printtest.h"
#include "testsupport/tempdir.h"

namespace windowtest {

// The message box: remembers the errors shown.
class ScriptedMessages final : public IMessageBox {
public:
    int ShowErrorMessage(int category, int code) override {
        shown.push_back({category, code});
        return wxID_OK;
    }
    Answer AskYesNoCancel(UINT /*textId*/) override { return Answer::Cancel; }

    struct Shown {
        int category;
        int code;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
};

// The result a scripted modal run ends with when its script left the
// window open.
constexpr int kStillOpen = 31999;

// Runs the dialog modally with the script run inside its loop; kStillOpen
// when the script did not end it.
int RunModal(wxDialog& dialog, const std::function<void()>& script);
// Whatever modal dialog of that class opens next is handed to the script
// (inside its loop), then ended with kStillOpen unless the script ended it.
void OnNextModal(const std::function<bool(wxDialog&)>& matches,
                 const std::function<void(wxDialog&)>& script);
template <typename Dialog>
void OnNextModal(const std::function<void(Dialog&)>& script) {
    OnNextModal([](wxDialog& dialog) { return dynamic_cast<Dialog*>(&dialog) != nullptr; },
                [script](wxDialog& dialog) { script(dynamic_cast<Dialog&>(dialog)); });
}

// A button, check box or choice of the window used as the user would.
void Click(wxWindow& window, int id);
void SetCheck(wxWindow& window, int id, bool on);
void Choose(wxWindow& window, int id, int position);
void Type(wxWindow& window, int id, const wxString& text);

// The Japanese library current (its dialogs found first) for the object's
// life.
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

// The window shown, laid out and painted.
void ShowAndSettle(wxWindow& window);
// The window's picture (shown first) saved as <name>.png in the folder
// TOLVANE_SHOTS names (else shots/); the path, empty when the picture could
// not be taken.
std::filesystem::path SaveScreenshot(wxWindow& window, const std::string& name);

class WindowTest : public testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    dialogs::PrintSetServices Services();

    testsupport::TempDir m_dir;
    CsvLoad m_addresses;
    printtest::FakeDocument m_document;
    ScriptedMessages m_messages;
};

}  // namespace windowtest
