#include "guitest/windowtest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/xrc/xh_ribbon.h>
#include <wx/xrc/xmlres.h>

#include <cairo.h>
#include <dlfcn.h>
#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "testsupport/golden.h"
#include "testsupport/tempdir.h"
#include "win32/msgbox.h"
#include "win32/text.h"
#include "win32/window.h"

namespace windowtest {

namespace {

// Sends the control's command event as the toolkit does after a user's
// change.
void SendCommand(wxWindow& control, wxEventType type, int id, int value) {
    wxCommandEvent event(type, id);
    event.SetEventObject(&control);
    event.SetInt(value);
    control.ProcessWindowEvent(event);
}

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The toolkit's transitions between looks (focus, hover) made at once, so
// that a picture never catches one half way.
void TransitionsOff() {
    using DefaultSettings = void* (*)();
    using SetProperties = void (*)(void* object, const char* first, ...);
    static const bool done = [] {
        const auto settings =
            reinterpret_cast<DefaultSettings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
        const auto set = reinterpret_cast<SetProperties>(dlsym(RTLD_DEFAULT, "g_object_set"));
        if (settings == nullptr || set == nullptr || settings() == nullptr) return false;
        set(settings(), "gtk-enable-animations", 0, nullptr);
        return true;
    }();
    static_cast<void>(done);
}

// The window shown as the active one (the display server gives the focus
// on its own clock) and the toolkit's own drawing of it and its children,
// from the toolkit library the program runs on; null without one.
SurfacePtr DrawWindow(wxWindow& window) {
    TransitionsOff();
    ShowAndSettle(window);
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(&window); top != nullptr && !top->IsActive()) {
        top->Raise();
        PumpUntil([top] { return top->IsActive(); }, std::chrono::seconds(2));
        ShowAndSettle(window);
    }
    using DrawWidget = void (*)(void* widget, cairo_t* cairo);
    const auto draw = reinterpret_cast<DrawWidget>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    if (draw == nullptr) return nullptr;
    const wxSize size = window.GetSize();
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y));
    cairo_t* cairo = cairo_create(surface.get());
    draw(window.GetHandle(), cairo);
    cairo_destroy(cairo);
    return surface;
}

// The width of the area where a one-line box shows its text, as the toolkit
// lays it out; -1 when the toolkit does not tell.
int TextAreaWidth(wxTextCtrl& box) {
    struct Area {
        int x, y, width, height;
    };
    using GetTextArea = void (*)(void* entry, Area* area);
    const auto get = reinterpret_cast<GetTextArea>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text_area"));
    if (get == nullptr || box.GetHandle() == nullptr) return -1;
    Area area{};
    get(box.GetHandle(), &area);
    return area.width;
}

// Room a button leaves on either side of its text.
constexpr int kButtonTextMargin = 6;

// The width the control needs to show its text whole; 0 for a control
// without text or one that wraps it over several lines.
int NeededWidth(wxWindow& control) {
    if (dynamic_cast<wxCheckBox*>(&control) != nullptr ||
        dynamic_cast<wxRadioButton*>(&control) != nullptr) {
        return control.GetBestSize().x;
    }
    if (auto* button = dynamic_cast<wxButton*>(&control)) {
        return button->GetTextExtent(button->GetLabelText()).x + 2 * kButtonTextMargin;
    }
    if (auto* text = dynamic_cast<wxStaticText*>(&control)) {
        return text->GetSize().y >= 2 * text->GetCharHeight() ? 0 : text->GetBestSize().x;
    }
    // A one-line text box shows its text in the area the toolkit's frame
    // leaves.
    if (auto* text = dynamic_cast<wxTextCtrl*>(&control)) {
        const int area = text->IsMultiLine() ? -1 : TextAreaWidth(*text);
        if (area < 0) return 0;
        return text->GetSize().x - area + text->GetTextExtent(text->GetValue()).x;
    }
    // A list shows its chosen entry in the toolkit's frame; the frame is
    // what the best size adds to the widest entry.
    if (auto* choice = dynamic_cast<wxChoice*>(&control)) {
        int widest = 0;
        for (const wxString& entry : choice->GetStrings()) {
            widest = std::max(widest, choice->GetTextExtent(entry).x);
        }
        const int frame = choice->GetBestSize().x - widest;
        return frame + choice->GetTextExtent(choice->GetStringSelection()).x;
    }
    return 0;
}

void CollectLayoutFaults(wxWindow& parent, std::vector<std::string>& faults) {
    const wxRect inside(parent.GetClientSize());
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        const std::string name = std::to_string(child->GetId()) + " " +
                                 wxString(child->GetClassInfo()->GetClassName()).utf8_string() +
                                 " \"" + child->GetLabel().utf8_string() + "\"";
        if (!inside.Contains(child->GetRect())) faults.push_back(name + " leaves its parent");
        if (child->GetSize().x < NeededWidth(*child)) faults.push_back(name + " is clipped");
        for (wxWindow* other : shown) {
            if (other->GetRect().Intersects(child->GetRect()) &&
                dynamic_cast<wxStaticBox*>(other) == nullptr &&
                dynamic_cast<wxStaticBox*>(child) == nullptr) {
                faults.push_back(name + " overlaps " + std::to_string(other->GetId()));
            }
        }
        shown.push_back(child);
        CollectLayoutFaults(*child, faults);
    }
}

// The control of the window a person can click: found, shown and enabled;
// null and a test failure otherwise. Shown: the control and the windows it
// lies in up to its top-level window, which a test may use unshown.
wxWindow* Clickable(wxWindow& window, int id) {
    wxWindow* control = window.FindWindow(id);
    if (control == nullptr) {
        ADD_FAILURE() << "no control " << id;
        return nullptr;
    }
    for (const wxWindow* shown = control; !shown->IsTopLevel(); shown = shown->GetParent()) {
        if (!shown->IsShown()) {
            ADD_FAILURE() << "control " << id << " is hidden";
            return nullptr;
        }
    }
    if (!control->IsEnabled()) {
        ADD_FAILURE() << "control " << id << " is disabled";
        return nullptr;
    }
    return control;
}

}  // namespace

int ScriptedMessages::ShowErrorMessage(int category, int code) {
    shown.push_back({category, code});
    return IDOK;
}

int RunModal(wxDialog& dialog, const std::function<void()>& script) {
    const ExpectModal expected([&dialog](wxDialog& opened) { return &opened == &dialog; });
    dialog.CallAfter([&dialog, script] {
        script();
        if (dialog.IsModal()) dialog.EndModal(kStillOpen);
    });
    return dialog.ShowModal();
}

void OnNextModal(const std::function<bool(wxDialog&)>& matches,
                 const std::function<void(wxDialog&)>& script) {
    // Expected for as long as the call waits and runs.
    auto expected = std::make_shared<ExpectModal>(matches);
    wxTheApp->CallAfter([matches, script, expected] {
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

void CloseNextBox(BoxSeen& seen, int button) {
    OnNextModal<wxGenericMessageDialog>([&seen, button](wxGenericMessageDialog& box) {
        seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(), box.GetParent()};
        box.EndModal(button);
    });
}

void Click(wxWindow& window, int id) {
    if (wxWindow* control = Clickable(window, id)) SendCommand(*control, wxEVT_BUTTON, id, 0);
}

void ClickControl(wxWindow& window, int id) {
    wxWindow* control = Clickable(window, id);
    if (control == nullptr) return;
    const wxSize size = control->GetClientSize();
    LeftClick(*control, size.x / 2, size.y / 2);
}

void ClickListRow(wxListCtrl& list, wxWindow& rows, long row) {
    list.EnsureVisible(row);
    wxRect rect;
    ASSERT_TRUE(list.GetItemRect(row, rect)) << "the list has no row " << row;
    ASSERT_TRUE(rows.IsShownOnScreen() && rows.IsEnabled()) << "the list's rows take no click";
    const wxPoint at = rect.GetPosition() + rect.GetSize() / 2 - rows.GetPosition();
    LeftClick(rows, at.x, at.y);
}

void SetCheck(wxWindow& window, int id, bool on) {
    auto* check = dynamic_cast<wxCheckBox*>(window.FindWindow(id));
    ASSERT_NE(check, nullptr) << id;
    check->SetValue(on);
    SendCommand(*check, wxEVT_CHECKBOX, id, on ? 1 : 0);
}

void Choose(wxWindow& window, int id, int position) {
    auto* choice = dynamic_cast<wxChoice*>(window.FindWindow(id));
    ASSERT_NE(choice, nullptr) << id;
    choice->SetSelection(position);
    SendCommand(*choice, wxEVT_CHOICE, id, position);
}

void Type(wxWindow& window, int id, const wxString& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(window.FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);  // sends the text event
}

void SelectRadio(wxWindow& window, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(window.FindWindow(id));
    ASSERT_NE(radio, nullptr) << id;
    radio->SetValue(true);
    SendCommand(*radio, wxEVT_RADIOBUTTON, id, 1);
}

void Command(wxWindow& window, int id) {
    SendCommand(window, wxEVT_BUTTON, id, 0);
}

void Mouse(wxWindow& window, wxEventType type, int x, int y, bool control) {
    wxMouseEvent event(type);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = type != wxEVT_LEFT_UP;
    event.m_controlDown = control;
    window.ProcessWindowEvent(event);
}

void LeftClick(wxWindow& window, int x, int y, bool control) {
    Mouse(window, wxEVT_LEFT_DOWN, x, y, control);
    Mouse(window, wxEVT_LEFT_UP, x, y, control);
}

std::filesystem::path JapaneseLibrary() {
    return testsupport::LibraryDir() / "ja" / "liblangpack.so";
}

Japanese::Japanese() : m_english(langres::Current()) {
    if (m_english == nullptr) return;
    if (!m_japanese.Load(win32::Utf8ToUtf16(JapaneseLibrary().string())) || !m_japanese.LoadXrc()) {
        return;
    }
    // The English templates loaded again, now behind the Japanese ones.
    if (!m_english->LoadXrc()) return;
    langres::SetCurrent(&m_japanese);
    m_ready = true;
}

Japanese::~Japanese() {
    langres::SetCurrent(m_english);
}

SeparateResources::SeparateResources() {
    auto* resources = new wxXmlResource;
    resources->InitAllHandlers();
    resources->AddHandler(new wxRibbonXmlHandler);
    m_previous = wxXmlResource::Set(resources);
}

SeparateResources::~SeparateResources() {
    delete wxXmlResource::Set(m_previous);
}

bool DispatchOneRound() {
    if (g_main_context_pending(nullptr) == FALSE) return false;
    g_main_context_iteration(nullptr, FALSE);
    win32::DispatchPending();
    return true;
}

void DispatchIdle() {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    win32::DispatchPending();
}

void Drain() {
    for (int round = 0; round < kDrainRounds && DispatchOneRound(); ++round) {
    }
    DispatchIdle();
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds time) {
    using Clock = std::chrono::steady_clock;
    // Only the time spent waiting with nothing to handle counts: a busy
    // machine slows the handling of what is due, not what is awaited. The
    // handling is bounded too, at many times the wait.
    const auto latest = Clock::now() + time * kHandlingAllowance;
    Clock::duration waited{};
    while (!done()) {
        if (waited > time || Clock::now() > latest) return false;
        if (DispatchOneRound()) continue;
        DispatchIdle();
        if (done()) break;
        const auto asleep = Clock::now();
        wxMilliSleep(5);
        waited += Clock::now() - asleep;
    }
    return true;
}

void ShowAndSettle(wxWindow& window) {
    window.Show();
    // The toolkit lays out and paints on its own clock: give it time.
    for (int i = 0; i < 10; ++i) {
        Drain();
        wxMilliSleep(10);
    }
}

void Dispose(wxDialog& dialog) {
    dialog.Hide();
    dialog.Destroy();
}

std::filesystem::path SaveScreenshot(wxWindow& window, const std::string& name) {
    const char* folder = std::getenv("TOLVANE_SHOTS");
    if (folder == nullptr) return {};
    const SurfacePtr picture = DrawWindow(window);
    if (picture == nullptr) return {};
    std::filesystem::create_directories(folder);
    std::filesystem::path path = std::filesystem::path(folder) / (name + ".png");
    if (cairo_surface_write_to_png(picture.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) return {};
    return path;
}

std::vector<std::string> LayoutFaults(wxWindow& window) {
    std::vector<std::string> faults;
    CollectLayoutFaults(window, faults);
    return faults;
}

std::string CompareWindowWithGolden(wxWindow& window, const std::string& name) {
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    if (folder == nullptr) return "TOLVANE_GOLDEN_DIR is not set";
    const SurfacePtr picture = DrawWindow(window);
    if (picture == nullptr) return "the toolkit drew no picture of " + name;
    cairo_surface_flush(picture.get());
    const testsupport::Picture pixels{
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture.get())),
        cairo_image_surface_get_width(picture.get()), cairo_image_surface_get_height(picture.get()),
        cairo_image_surface_get_stride(picture.get()) / 4};
    return testsupport::CompareWithGolden(pixels, std::filesystem::path(folder) / (name + ".png"));
}

wxImage ShownPixels(wxWindow& window) {
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC client(&window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

}  // namespace windowtest
