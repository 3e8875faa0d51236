#include <gtest/gtest.h>

#include "windowtest.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cairo.h>
#include <dlfcn.h>

#include <cstdlib>

#include "document/appresources.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace windowtest {

int RunModal(wxDialog& dialog, const std::function<void()>& script) {
    dialog.CallAfter([&dialog, script] {
        script();
        if (dialog.IsModal()) dialog.EndModal(kStillOpen);
    });
    return dialog.ShowModal();
}

void OnNextModal(const std::function<bool(wxDialog&)>& matches,
                 const std::function<void(wxDialog&)>& script) {
    wxTheApp->CallAfter([matches, script] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog == nullptr || !dialog->IsModal() || !matches(*dialog)) continue;
            script(*dialog);
            if (dialog->IsModal()) dialog->EndModal(kStillOpen);
            return;
        }
        ADD_FAILURE() << "the expected window did not open";
    });
}

void Click(wxWindow& window, int id) {
    wxWindow* control = window.FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

void SetCheck(wxWindow& window, int id, bool on) {
    auto* check = dynamic_cast<wxCheckBox*>(window.FindWindow(id));
    ASSERT_NE(check, nullptr) << id;
    check->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(check);
    event.SetInt(on ? 1 : 0);
    check->ProcessWindowEvent(event);
}

void Choose(wxWindow& window, int id, int position) {
    auto* choice = dynamic_cast<wxChoice*>(window.FindWindow(id));
    ASSERT_NE(choice, nullptr) << id;
    choice->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(position);
    choice->ProcessWindowEvent(event);
}

void Type(wxWindow& window, int id, const wxString& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(window.FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);  // sends the text event
}

Japanese::Japanese() : m_english(langres::Current()) {
    const char* lib = std::getenv("TOLVANE_TEST_LIB");
    if (lib == nullptr || m_english == nullptr) return;
    const std::filesystem::path path = std::filesystem::path(lib) / "ja" / "liblangpack.so";
    if (!m_japanese.Load(win32::Utf8ToUtf16(path.string())) || !m_japanese.LoadXrc()) return;
    // The English templates again, now behind the Japanese ones.
    if (!m_english->LoadXrc()) return;
    langres::SetCurrent(&m_japanese);
    m_ready = true;
}

Japanese::~Japanese() {
    langres::SetCurrent(m_english);
}

void ShowAndSettle(wxWindow& window) {
    window.Show();
    // The toolkit lays out and paints on its own clock: give it time.
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

std::filesystem::path SaveScreenshot(wxWindow& window, const std::string& name) {
    const char* shots = std::getenv("TOLVANE_SHOTS");
    const std::filesystem::path folder = shots != nullptr ? shots : "shots";
    ShowAndSettle(window);
    // The toolkit's own drawing of the window and its children, looked up in
    // the toolkit library the program already runs on.
    using DrawWidget = void (*)(void* widget, cairo_t* cairo);
    const auto draw = reinterpret_cast<DrawWidget>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    if (draw == nullptr) return {};
    const wxSize size = window.GetSize();
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.GetWidth(), size.GetHeight());
    cairo_t* cairo = cairo_create(surface);
    draw(window.GetHandle(), cairo);
    cairo_destroy(cairo);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = std::filesystem::path(folder) / (name + ".png");
    const bool saved = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return saved ? path : std::filesystem::path();
}

WindowTest::WindowTest() {
    fennoc::SetStringLoader(&langres::String);
    testsupport::WriteFile(m_dir / "list.csv",
                           "\xEF\xBB\xBFName,City,Zip\n"
                           "Aoki,Tokyo,100\n"
                           "Baba,Osaka,530\n"
                           "Chiba,Tokyo,101\n"
                           "Doi,Kyoto,600\n"
                           "Endo,Osaka,531\n");
    const std::u16string path = win32::FromLinuxPath((m_dir / "list.csv").string());
    EXPECT_EQ(m_addresses.Load(path.c_str(), STRING_CODE_UTF8), CSVERROR_NONE);
    m_document.addressRows = static_cast<int>(m_addresses.GetRows().size());
}

WindowTest::~WindowTest() {
    fennoc::SetStringLoader(nullptr);
}

dialogs::PrintSetServices WindowTest::Services() {
    dialogs::PrintSetServices services;
    services.document = &m_document;
    services.addresses = &m_addresses;
    services.messages = &m_messages;
    services.statusQuery = [](const std::u16string&) { return DWORD{0}; };
    return services;
}

}  // namespace windowtest
