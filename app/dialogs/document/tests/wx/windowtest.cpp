/*
 * Helpers for the document dialogs' window tests that act in place of the user. RunModal queues a
 * script to run inside a dialog's modal loop. Click, Command, Choose, SelectRadio and Mouse build
 * the events a user's action would raise and process them on the target. Japanese makes the
 * Japanese language library current for the object's life, and SaveScreenshot writes a shown
 * window to a PNG when TOLVANE_SHOTS names a folder.
 */
#include "windowtest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <cairo.h>
#include <dlfcn.h>

#include <cstdlib>

#include "win32/text.h"

namespace windowtest {

int RunModal(wxDialog& dialog, const std::function<void()>& script) {
    // CallAfter runs the lambda once ShowModal's loop handles events. If the script ended the
    // dialog (for example through an OK click), ShowModal returns that code; otherwise the lambda
    // ends it with kStillOpen.
    dialog.CallAfter([&dialog, script] {
        script();
        if (dialog.IsModal()) dialog.EndModal(kStillOpen);
    });
    return dialog.ShowModal();
}

void Click(wxWindow& window, int id) {
    wxWindow* control = window.FindWindow(id);
    // ASSERT_NE returns from this helper only, not from the test, and streams the missing id into
    // the failure message.
    ASSERT_NE(control, nullptr) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

void Command(wxWindow& window, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    // The window itself is the event's source, so no control with this id has to exist.
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

void Choose(wxWindow& window, int id, int position) {
    auto* choice = dynamic_cast<wxChoice*>(window.FindWindow(id));
    ASSERT_NE(choice, nullptr) << id;
    // The selection is set before the event is sent, so a handler that reads GetSelection sees the
    // new position.
    choice->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(position);
    choice->ProcessWindowEvent(event);
}

void SelectRadio(wxWindow& window, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(window.FindWindow(id));
    ASSERT_NE(radio, nullptr) << id;
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->ProcessWindowEvent(event);
}

void Mouse(wxWindow& window, wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    event.m_x = x;
    event.m_y = y;
    // Every type except left-up reports the left button as held; a motion event therefore acts as
    // a drag.
    event.m_leftDown = type != wxEVT_LEFT_UP;
    window.ProcessWindowEvent(event);
}

void Dispose(wxDialog& dialog) {
    dialog.Hide();
    dialog.Destroy();
}

Japanese::Japanese() : m_english(langres::Current()) {
    const char* lib = std::getenv("TOLVANE_TEST_LIB");
    // Without the variable or a current library, m_ready stays false and the current library is
    // left unchanged.
    if (lib == nullptr || m_english == nullptr) return;
    const std::filesystem::path path = std::filesystem::path(lib) / "ja" / "liblangpack.so";
    if (!m_japanese.Load(win32::Utf8ToUtf16(path.string())) || !m_japanese.LoadXrc()) return;
    // The English templates loaded again, now behind the Japanese ones.
    if (!m_english->LoadXrc()) return;
    langres::SetCurrent(&m_japanese);
    m_ready = true;
}

Japanese::~Japanese() {
    langres::SetCurrent(m_english);
}

std::filesystem::path SaveScreenshot(wxWindow& window, const std::string& name) {
    const char* folder = std::getenv("TOLVANE_SHOTS");
    // Without a folder, the window is not even shown.
    if (folder == nullptr) return {};
    window.Show();
    // The toolkit lays out and paints on its own clock.
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // The toolkit's own drawing of the window and its children, from the
    // toolkit library the program runs on.
    using DrawWidget = void (*)(void* widget, cairo_t* cairo);
    // The symbol is looked up among the libraries already loaded; it is null unless the toolkit is
    // GTK.
    const auto draw = reinterpret_cast<DrawWidget>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    if (draw == nullptr) return {};
    const wxSize size = window.GetSize();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    cairo_t* cairo = cairo_create(surface);
    draw(window.GetHandle(), cairo);
    cairo_destroy(cairo);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = std::filesystem::path(folder) / (name + ".png");
    // The surface is freed whether or not the write succeeded; a failed write returns an empty
    // path.
    const bool saved = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return saved ? path : std::filesystem::path();
}

}  // namespace windowtest
