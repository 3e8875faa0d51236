#include "pointerhand.h"

#include <dlfcn.h>
#include <wx/defs.h>
#include <wx/toplevel.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "guitest/windowtest.h"

namespace framedriver {

namespace {

using DisplayPtr = std::unique_ptr<Display, decltype(&XCloseDisplay)>;
using Moves = std::function<void(Display*)>;

// A pause between a hand's separate actions, as a person's; a shorter one
// between the keys of a text typed.
constexpr std::chrono::milliseconds kPause{30};
constexpr std::chrono::milliseconds kTypingPause{2};
// Longer than the display's double-click time.
constexpr std::chrono::milliseconds kDoubleClickTime{600};
constexpr int kDoubleClickDistance = 6;

void MoveTo(Display* display, const wxPoint& point) {
    XTestFakeMotionEvent(display, DefaultScreen(display), point.x, point.y, CurrentTime);
    XFlush(display);
}

void Button(Display* display, HandButton button, bool down) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(display);
}

void Key(Display* display, KeyCode code, bool down) {
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

// The key held around a press: Shift where the symbol is the key's second.
void PressKeySymbol(Display* display, KeySym symbol, std::chrono::milliseconds pause = kPause) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0) return;
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol &&
                         XkbKeycodeToKeysym(display, code, 0, 1) == symbol;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted) Key(display, shift, true);
    Key(display, code, true);
    Key(display, code, false);
    if (shifted) Key(display, shift, false);
    std::this_thread::sleep_for(pause);
}

void Drag(Display* display, const std::vector<wxPoint>& path, std::chrono::milliseconds step) {
    MoveTo(display, path.front());
    std::this_thread::sleep_for(step);
    Button(display, HandButton::Left, true);
    for (std::size_t i = 1; i < path.size(); ++i) {
        std::this_thread::sleep_for(step);
        MoveTo(display, path[i]);
    }
    std::this_thread::sleep_for(step);
    Button(display, HandButton::Left, false);
}

// The moves made by a thread of their own while the event loop runs; then
// the application takes what the display sent it.
bool ByHand(const Moves& moves, std::chrono::milliseconds longest) {
    DisplayPtr display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (display == nullptr) return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display.get(), &event, &error, &major, &minor) == False) return false;
    std::atomic<bool> done = false;
    std::thread hand([&] {
        moves(display.get());
        XSync(display.get(), False);
        done = true;
    });
    windowtest::PumpUntil([&done] { return done.load(); }, longest + std::chrono::seconds(30));
    hand.join();
    windowtest::PumpUntil([] { return false; }, kPause * 2);
    return true;
}

struct LastClick {
    wxPoint at;
    HandButton button = HandButton::Left;
    std::chrono::steady_clock::time_point when;
};

// The wait before a click that the display would take as the second half
// of a double click.
std::chrono::milliseconds WaitBeforeClick(const wxPoint& at, HandButton button) {
    static LastClick last;
    const auto now = std::chrono::steady_clock::now();
    std::chrono::milliseconds wait{0};
    const bool near = std::abs(at.x - last.at.x) <= kDoubleClickDistance &&
                      std::abs(at.y - last.at.y) <= kDoubleClickDistance;
    if (near && button == last.button && now - last.when < kDoubleClickTime) {
        wait = std::chrono::duration_cast<std::chrono::milliseconds>(kDoubleClickTime -
                                                                     (now - last.when));
    }
    last = {at, button, now + wait};
    return wait;
}

}  // namespace

bool DragByHand(const std::vector<wxPoint>& path, std::chrono::milliseconds step) {
    if (path.empty()) return false;
    return ByHand([&](Display* display) { Drag(display, path, step); },
                  step * static_cast<int>(path.size() + 2));
}

bool ClickByHand(const wxPoint& at, HandButton button, bool control) {
    const std::chrono::milliseconds wait = WaitBeforeClick(at, button);
    return ByHand(
        [&](Display* display) {
            std::this_thread::sleep_for(wait);
            MoveTo(display, at);
            std::this_thread::sleep_for(kPause);
            const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
            if (control) Key(display, ctrl, true);
            Button(display, button, true);
            std::this_thread::sleep_for(kPause);
            Button(display, button, false);
            if (control) Key(display, ctrl, false);
        },
        wait + kPause * 2);
}

bool MoveByHand(const wxPoint& at) {
    return ByHand(
        [&](Display* display) {
            MoveTo(display, at);
            std::this_thread::sleep_for(kPause);
        },
        kPause * 2);
}

bool KeysByHand(const std::vector<unsigned long>& keys) {
    return ByHand(
        [&](Display* display) {
            for (const unsigned long key : keys) PressKeySymbol(display, key);
        },
        kPause * static_cast<int>(keys.size() + 1));
}

bool ControlKeyByHand(unsigned long key) {
    return ByHand(
        [&](Display* display) {
            const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
            Key(display, ctrl, true);
            PressKeySymbol(display, key);
            Key(display, ctrl, false);
            std::this_thread::sleep_for(kPause);
        },
        kPause * 3);
}

bool TypeByHand(const std::string& text) {
    std::vector<unsigned long> keys;
    keys.reserve(text.size());
    // Printable ASCII characters are their own key symbols.
    for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
    return ByHand(
        [&](Display* display) {
            for (const unsigned long key : keys) PressKeySymbol(display, key, kTypingPause);
        },
        kTypingPause * static_cast<int>(keys.size() + 1));
}

unsigned long KeySymbolOf(int key) {
    struct Named {
        int key;
        unsigned long symbol;
    };
    static constexpr Named kNamed[] = {{WXK_BACK, XK_BackSpace}, {WXK_TAB, XK_Tab},
                                       {WXK_RETURN, XK_Return},  {WXK_ESCAPE, XK_Escape},
                                       {WXK_SPACE, XK_space},    {WXK_DELETE, XK_Delete},
                                       {WXK_INSERT, XK_Insert},  {WXK_LEFT, XK_Left},
                                       {WXK_RIGHT, XK_Right},    {WXK_UP, XK_Up},
                                       {WXK_DOWN, XK_Down},      {WXK_HOME, XK_Home},
                                       {WXK_END, XK_End},        {WXK_PAGEUP, XK_Prior},
                                       {WXK_PAGEDOWN, XK_Next},  {WXK_NUMPAD_ENTER, XK_KP_Enter}};
    for (const Named& named : kNamed) {
        if (named.key == key) return named.symbol;
    }
    if (key >= WXK_F1 && key <= WXK_F24) return XK_F1 + static_cast<unsigned long>(key - WXK_F1);
    // A letter key's code is its capital; the key itself types the small one.
    if (key >= 'A' && key <= 'Z') return static_cast<unsigned long>(std::tolower(key));
    if (key > ' ' && key < 0x7F) return static_cast<unsigned long>(key);
    return 0;
}

bool WaitUntilShownOnDisplay(wxWindow& window, std::chrono::milliseconds longest) {
    // The toolkit's own knowledge of the display: a top-level window stays
    // withdrawn until the display told it that it is mapped.
    using WidgetWindow = void* (*)(void* widget);
    using WindowState = int (*)(void* window);
    static const auto widgetWindow =
        reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowState =
        reinterpret_cast<WindowState>(dlsym(RTLD_DEFAULT, "gdk_window_get_state"));
    constexpr int kWithdrawn = 1;
    if (widgetWindow == nullptr || windowState == nullptr) return false;
    wxWindow* top = wxGetTopLevelParent(&window);
    if (top == nullptr) return false;
    return windowtest::PumpUntil(
        [top] {
            void* shown = top->IsShown() ? widgetWindow(top->GetHandle()) : nullptr;
            return shown != nullptr && (windowState(shown) & kWithdrawn) == 0;
        },
        longest);
}

}  // namespace framedriver
