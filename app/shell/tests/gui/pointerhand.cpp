#include "pointerhand.h"

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/app.h>
#include <wx/defs.h>
#include <wx/string.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "guitest/windowtest.h"
#include "testsupport/x11tree.h"

namespace framedriver {

namespace {

using DisplayPtr = std::unique_ptr<Display, decltype(&XCloseDisplay)>;
using Clock = std::chrono::steady_clock;

// The longest a hand waits for the application to take an action before it
// goes on: the application is stuck in a handler then, and what follows
// reaches it in its order all the same.
constexpr std::chrono::seconds kLongestTake{60};
// The longest a move read from the display may stay held back by the
// toolkit (it hands the last move on with its next frame).
constexpr std::chrono::seconds kLongestHeldMove{1};
constexpr guint kHeldMoveLookMs = 2;
// Longer than the display's double-click time.
constexpr std::chrono::milliseconds kDoubleClickTime{600};
constexpr int kDoubleClickDistance = 6;

// The toolkit's event types of the pointer's moves (GdkEventType).
constexpr int kMotionEvent = 3;
constexpr int kEnterEvent = 10;
constexpr int kLeaveEvent = 11;

// The pointer's moves the toolkit read from the display, and those it
// handed on to its windows; counted in the event loop's thread.
struct PointerTraffic {
    std::atomic<unsigned> read = 0;
    std::atomic<unsigned> handed = 0;
    // The display's major opcode of its input extension, whose events
    // bring the pointer's moves.
    std::atomic<int> inputExtension = -1;
};

// The toolkit's functions, from the toolkit library the program runs on.
class Toolkit {
public:
    // Null without a toolkit. Installs the watch of the pointer's moves
    // once, in the thread of the event loop; it stays for the life of the
    // process.
    static Toolkit* Instance() {
        static Toolkit* const toolkit = [] {
            std::unique_ptr<Toolkit> made(new Toolkit);
            return made->Watching() ? made.release() : nullptr;
        }();
        return toolkit;
    }

    PointerTraffic& Traffic() noexcept { return m_traffic; }
    // Every event the display sent the application read from it.
    void ReadDisplay() const { m_sync(m_defaultDisplay()); }

private:
    using DefaultDisplay = void* (*)();
    using SyncDisplay = void (*)(void* display);
    using EventType = int (*)(const void* event);
    using Filter = int (*)(void* xevent, void* event, void* data);
    using AddFilter = void (*)(void* window, Filter filter, void* data);

    Toolkit()
        : m_defaultDisplay(Find<DefaultDisplay>("gdk_display_get_default")),
          m_sync(Find<SyncDisplay>("gdk_display_sync")),
          m_eventType(Find<EventType>("gdk_event_get_event_type")),
          m_addFilter(Find<AddFilter>("gdk_window_add_filter")) {}

    template <class Function>
    static Function Find(const char* name) {
        return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    }

    bool Watching() {
        if (m_defaultDisplay == nullptr || m_sync == nullptr || m_eventType == nullptr ||
            m_addFilter == nullptr || m_defaultDisplay() == nullptr) {
            return false;
        }
        const GType widget = g_type_from_name("GtkWidget");
        const guint signal = widget != 0 ? g_signal_lookup("event", widget) : 0;
        if (signal == 0) return false;
        // Every event handed to a widget passes the hook first.
        g_signal_add_emission_hook(signal, 0, &Toolkit::Handed, this, nullptr);
        // Every event read from the display, for any window.
        m_addFilter(nullptr, &Toolkit::Read, this);
        return true;
    }

    static gboolean Handed(GSignalInvocationHint* /*hint*/, guint count, const GValue* values,
                           gpointer self) {
        auto& toolkit = *static_cast<Toolkit*>(self);
        const void* event = count >= 2 ? g_value_get_boxed(&values[1]) : nullptr;
        if (event == nullptr) return TRUE;
        const int type = toolkit.m_eventType(event);
        if (type == kMotionEvent || type == kEnterEvent || type == kLeaveEvent) {
            ++toolkit.m_traffic.handed;
        }
        return TRUE;  // the hook stays
    }

    static int Read(void* xevent, void* /*event*/, void* self) {
        PointerTraffic& traffic = static_cast<Toolkit*>(self)->m_traffic;
        const auto& read = *static_cast<const XEvent*>(xevent);
        const XGenericEventCookie& cookie = read.xcookie;
        const bool input = read.type == GenericEvent && cookie.extension == traffic.inputExtension;
        const bool moved = input ? cookie.evtype == XI_Motion || cookie.evtype == XI_Enter ||
                                       cookie.evtype == XI_Leave
                                 : read.type == MotionNotify || read.type == EnterNotify ||
                                       read.type == LeaveNotify;
        if (moved) ++traffic.read;
        return 0;  // the toolkit goes on with the event
    }

    DefaultDisplay m_defaultDisplay;
    SyncDisplay m_sync;
    EventType m_eventType;
    AddFilter m_addFilter;
    PointerTraffic m_traffic;
};

// One wait of a hand until the application took what the display sent it
// so far: the event loop read the display and handed on every event it read
// (a move held back included). Drawing and idle work may follow: a person
// does not wait for them either.
class Round {
public:
    Round(Toolkit& toolkit, bool move)
        : m_toolkit(toolkit),
          m_move(move),
          m_readBefore(toolkit.Traffic().read),
          m_handedBefore(toolkit.Traffic().handed) {}

    // In the hand's thread, after its action reached the display.
    bool Wait(const std::shared_ptr<Round>& self) {
        g_idle_add_full(kAfterEvents, &Round::ReadAll, new std::shared_ptr<Round>(self),
                        &Round::Release);
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, kLongestTake, [this] { return m_taken; });
    }

private:
    using Held = std::shared_ptr<Round>;

    // After the display's events, before the windows are drawn.
    static constexpr int kAfterEvents = G_PRIORITY_HIGH_IDLE;

    static void Release(gpointer held) { delete static_cast<Held*>(held); }

    // The callbacks run once the toolkit has no event of the display left
    // to hand on: the display read first, then each event it brought
    // handed on before the next turn.
    static gboolean ReadAll(gpointer held) {
        Round& round = **static_cast<Held*>(held);
        round.m_toolkit.ReadDisplay();
        round.m_readAt = Clock::now();
        g_idle_add_full(kAfterEvents, &Round::HandedAll, new Held(*static_cast<Held*>(held)),
                        &Round::Release);
        return G_SOURCE_REMOVE;
    }

    static gboolean HandedAll(gpointer held) {
        Round& round = **static_cast<Held*>(held);
        if (round.MoveHeld()) {
            g_timeout_add_full(kAfterEvents, kHeldMoveLookMs, &Round::HandedAll,
                               new Held(*static_cast<Held*>(held)), &Round::Release);
            return G_SOURCE_REMOVE;
        }
        const std::scoped_lock lock(round.m_mutex);
        round.m_taken = true;
        round.m_done.notify_all();
        return G_SOURCE_REMOVE;
    }

    // A move the toolkit read but has not handed on to a window yet.
    bool MoveHeld() const {
        const PointerTraffic& traffic = m_toolkit.Traffic();
        return m_move && traffic.read != m_readBefore && traffic.handed == m_handedBefore &&
               Clock::now() - m_readAt < kLongestHeldMove;
    }

    Toolkit& m_toolkit;
    const bool m_move;
    const unsigned m_readBefore;
    const unsigned m_handedBefore;
    Clock::time_point m_readAt;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_taken = false;
};

// The hand's actions through its own connection to the display; each
// waited for until the application took it where a person would wait.
class Hand {
public:
    Hand(Display* display, Toolkit& toolkit) : m_display(display), m_toolkit(toolkit) {}

    bool MoveTo(const wxPoint& point) {
        const auto round = std::make_shared<Round>(m_toolkit, true);
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), point.x, point.y, CurrentTime);
        return Sent() && round->Wait(round);
    }

    // A button or key pressed or let go: sent on, not waited for.
    void Button(HandButton button, bool down) {
        XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), down ? True : False,
                             CurrentTime);
        XFlush(m_display);
    }
    void Key(KeyCode code, bool down) {
        XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
        XFlush(m_display);
    }

    // The key pressed and let go, Shift held where the symbol is the key's
    // second; then taken, or not waited for within a run of typed keys.
    bool PressKeySymbol(KeySym symbol, bool wait = true) {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        if (code == 0) return false;
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol &&
                             XkbKeycodeToKeysym(m_display, code, 0, 1) == symbol;
        const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        if (shifted) Key(shift, true);
        Key(code, true);
        Key(code, false);
        if (shifted) Key(shift, false);
        return !wait || Taken();
    }

    KeyCode CodeOf(KeySym symbol) const { return XKeysymToKeycode(m_display, symbol); }

    // Everything sent so far taken by the application.
    bool Taken() {
        const auto round = std::make_shared<Round>(m_toolkit, false);
        return Sent() && round->Wait(round);
    }

private:
    // The display processed what the hand sent: its events are on their
    // way to the application.
    bool Sent() { return XSync(m_display, False) != 0; }

    Display* m_display;
    Toolkit& m_toolkit;
};

using Moves = std::function<bool(Hand&)>;

// The moves made by a thread of their own while the event loop runs (the
// loops of windows the input opens included), each taken by the
// application before the next; false when the display refused them.
bool ByHand(const Moves& moves) {
    Toolkit* toolkit = Toolkit::Instance();
    if (toolkit == nullptr) return false;
    DisplayPtr display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (display == nullptr) return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display.get(), &event, &error, &major, &minor) == False) return false;
    int opcode = -1;
    if (XQueryExtension(display.get(), "XInputExtension", &opcode, &event, &error) != False) {
        toolkit->Traffic().inputExtension = opcode;
    }
    std::atomic<bool> done = false;
    bool taken = false;
    std::thread hand([&] {
        Hand actions(display.get(), *toolkit);
        taken = moves(actions);
        done = true;
    });
    // The hand's own waits are bounded: it ends.
    windowtest::PumpUntil([&done] { return done.load(); }, std::chrono::hours(24));
    hand.join();
    // What the handlers of the last action posted is handled too.
    windowtest::Drain();
    return taken;
}

struct LastClick {
    wxPoint at;
    HandButton button = HandButton::Left;
    Clock::time_point when;
};

// The wait before a click that the display would take as the second half
// of a double click.
std::chrono::milliseconds WaitBeforeClick(const wxPoint& at, HandButton button) {
    static LastClick last;
    const auto now = Clock::now();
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

bool DragByHand(const std::vector<wxPoint>& path) {
    if (path.empty()) return false;
    return ByHand([&](Hand& hand) {
        bool taken = hand.MoveTo(path.front());
        hand.Button(HandButton::Left, true);
        taken = hand.Taken() && taken;
        for (std::size_t i = 1; i < path.size(); ++i) taken = hand.MoveTo(path[i]) && taken;
        // The button let go whatever was taken: it stays held otherwise.
        hand.Button(HandButton::Left, false);
        return hand.Taken() && taken;
    });
}

bool ClickByHand(const wxPoint& at, HandButton button, bool control) {
    const std::chrono::milliseconds wait = WaitBeforeClick(at, button);
    return ByHand([&](Hand& hand) {
        std::this_thread::sleep_for(wait);
        const bool moved = hand.MoveTo(at);
        const KeyCode ctrl = hand.CodeOf(XK_Control_L);
        if (control) hand.Key(ctrl, true);
        // Pressed and let go at once, as a person clicks however busy the
        // application is: the display stamps both with its time, and a
        // list or menu that a press opens takes a release more than half a
        // second later for a press-drag-release, which closes it again.
        hand.Button(button, true);
        hand.Button(button, false);
        if (control) hand.Key(ctrl, false);
        return hand.Taken() && moved;
    });
}

bool MoveByHand(const wxPoint& at) {
    return ByHand([&](Hand& hand) { return hand.MoveTo(at); });
}

bool KeysByHand(const std::vector<unsigned long>& keys) {
    return ByHand([&](Hand& hand) {
        return std::ranges::all_of(keys,
                                   [&hand](unsigned long key) { return hand.PressKeySymbol(key); });
    });
}

bool ControlKeyByHand(unsigned long key) {
    return ByHand([&](Hand& hand) {
        const KeyCode ctrl = hand.CodeOf(XK_Control_L);
        hand.Key(ctrl, true);
        const bool pressed = hand.PressKeySymbol(key, false);
        hand.Key(ctrl, false);
        return hand.Taken() && pressed;
    });
}

bool TypeByHand(const std::string& text) {
    std::vector<unsigned long> keys;
    keys.reserve(text.size());
    // Printable ASCII characters are their own key symbols.
    for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
    // One run of keys into one entry, as a typist's; the application takes
    // them in their order.
    return ByHand([&](Hand& hand) {
        const bool typed = std::ranges::all_of(
            keys, [&hand](unsigned long key) { return hand.PressKeySymbol(key, false); });
        return hand.Taken() && typed;
    });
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

namespace {

// The toolkit's functions that tell what it knows of a window.
struct ToolkitWindows {
    using WidgetWindow = void* (*)(void* widget);
    using WindowXid = unsigned long (*)(void* window);
    using WidgetFlag = int (*)(void* widget);

    static const ToolkitWindows& Get() {
        static const ToolkitWindows functions{
            reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window")),
            reinterpret_cast<WindowXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid")),
            reinterpret_cast<WidgetFlag>(dlsym(RTLD_DEFAULT, "gtk_window_is_active")),
            reinterpret_cast<WidgetFlag>(dlsym(RTLD_DEFAULT, "gtk_widget_has_focus"))};
        return functions;
    }
    bool Complete() const {
        return widgetWindow != nullptr && windowXid != nullptr && isActive != nullptr &&
               hasFocus != nullptr;
    }

    WidgetWindow widgetWindow;
    WindowXid windowXid;
    WidgetFlag isActive;
    WidgetFlag hasFocus;
};

// The display's window of the control's top-level window; None while it
// has none.
Window TopLevelXid(wxWindow& control) {
    const ToolkitWindows& toolkit = ToolkitWindows::Get();
    wxWindow* top = wxGetTopLevelParent(&control);
    if (!toolkit.Complete() || top == nullptr || top->GetHandle() == nullptr) return None;
    void* window = toolkit.widgetWindow(top->GetHandle());
    return window != nullptr ? toolkit.windowXid(window) : None;
}

// The top-level window that the pointer is over; None when none.
Window UnderPointer(Display* display) {
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    return child;
}

// Whether the display server sends keys typed now into the window: its
// keyboard focus is the window or inside it, or follows the pointer (the
// root's or pointer-root focus, or a window around the window) and the
// pointer is over the window.
bool DisplaySendsKeysTo(Display* display, Window top) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None) return false;
    if (focus != PointerRoot && testsupport::WithinWindow(display, focus, top)) return true;
    const Window pointed = UnderPointer(display);
    const bool pointerOver = pointed != None && testsupport::WithinWindow(display, top, pointed);
    return pointerOver && (focus == PointerRoot || testsupport::WithinWindow(display, top, focus));
}

// Whether the toolkit heard that the control's window is active and has
// the control hold the focus in it (a top-level window: is active).
bool ToolkitFocused(wxWindow& control) {
    const ToolkitWindows& toolkit = ToolkitWindows::Get();
    wxWindow* top = wxGetTopLevelParent(&control);
    if (!toolkit.Complete() || top == nullptr || top->GetHandle() == nullptr ||
        toolkit.isActive(top->GetHandle()) == 0) {
        return false;
    }
    return top == &control ||
           (control.GetHandle() != nullptr && toolkit.hasFocus(control.GetHandle()) != 0);
}

}  // namespace

std::string KeyboardFocusFacts(wxWindow& control) {
    const DisplayPtr display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (display == nullptr) return "no display";
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display.get(), &focus, &revert);
    const auto hex = [](unsigned long window) {
        return wxString::Format("0x%lx", window).ToStdString();
    };
    std::string facts = "the display's keyboard focus ";
    facts += focus == PointerRoot ? std::string("follows the pointer") : "is on " + hex(focus);
    facts += ", the pointer over " + hex(UnderPointer(display.get()));
    const Window top = TopLevelXid(control);
    facts += ", the control's top-level window " + hex(top);
    facts += DisplaySendsKeysTo(display.get(), top) ? " (keys go there)" : " (keys go elsewhere)";
    facts += ToolkitFocused(control) ? ", the control focused in its active window"
                                     : ", the control not focused in an active window";
    return facts;
}

bool WaitUntilKeysReach(wxWindow& control, std::chrono::milliseconds longest) {
    const DisplayPtr display(XOpenDisplay(nullptr), &XCloseDisplay);
    const Window top = TopLevelXid(control);
    if (display == nullptr || top == None) return false;
    const bool reached = windowtest::PumpUntil(
        [&] {
            if (DisplaySendsKeysTo(display.get(), top)) return ToolkitFocused(control);
            // A window manager gives the focus to the window a person clicked.
            XSetInputFocus(display.get(), top, RevertToParent, CurrentTime);
            XSync(display.get(), False);
            return false;
        },
        longest);
    // What the focus's handlers posted is handled before the keys come.
    windowtest::Drain();
    return reached;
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
