/*
 * Implements Screen for finding, describing, naming and asking to close the top-level windows of
 * another process. It works over one Xlib display connection held for the Screen's lifetime. Every
 * lookup walks the default root's direct children with ForEachTopLevel, matches each window to a
 * process by its _NET_WM_PID property, and keeps only windows whose map state is viewable. Closing
 * sends the same client message a window manager sends and returns without waiting.
 */
#include "x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace x11test {
namespace {

// Closes the connection when DisplayPtr is destroyed; unique_ptr never passes it a null pointer.
struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayClose>;

// A window's property as bytes; empty when it has none.
std::string Property(Display* display, Window window, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Asks for up to 1024 units of 32 bits from offset 0 without deleting the property. A failed
    // request or no data gives an empty string, which callers read as no property.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actual, &format, &count, &after, &data) != Success ||
        data == nullptr)
        return {};
    // Xlib hands out 32-bit items as longs.
    const std::size_t item = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    // The size is count items of item bytes; with format 32 and an 8-byte long, two items give 16
    // bytes.
    std::string bytes(reinterpret_cast<const char*>(data), count * item);
    XFree(data);
    return bytes;
}

std::optional<pid_t> WindowPid(Display* display, Window window) {
    const std::string bytes = Property(display, window, "_NET_WM_PID", XA_CARDINAL);
    // A missing or short property yields no pid, so such a window never matches any process.
    if (bytes.size() < sizeof(long)) return std::nullopt;
    long pid = 0;
    // Only the first long is copied, so a property with several items is read as its first value.
    std::memcpy(&pid, bytes.data(), sizeof pid);
    return static_cast<pid_t>(pid);
}

// Calls visit for each top-level window until it returns true.
template <class Visit>
void ForEachTopLevel(Display* display, Visit&& visit) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Top-level means a direct child of the default root here. A failed query leaves visit
    // uncalled.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count && !visit(children[i]); ++i) {
    }
    // The list is freed after any successful query, including when visit stopped early.
    if (children != nullptr) XFree(children);
}

// The first shown top-level window of the process, at least minSize square,
// other than except.
std::optional<Window> FindWindow(Display* display, pid_t pid, int minSize,
                                 std::optional<Window> except) {
    std::optional<Window> found;
    ForEachTopLevel(display, [&](Window window) {
        XWindowAttributes attributes{};
        // The pid is checked before the attributes are fetched. For example, with minSize 200, a
        // 640x150 window fails on its height.
        if (window != except && WindowPid(display, window) == pid &&
            XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.width >= minSize &&
            attributes.height >= minSize)
            found = window;
        // Stops at the first match, in the bottom-to-top order XQueryTree returns.
        return found.has_value();
    });
    return found;
}

void SendClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The first data item names the protocol and the second carries the timestamp, here
    // CurrentTime.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Flushes because no reply will follow to push the request out.
    XFlush(display);
}

}  // namespace

struct Screen::Connection {
    // Opens the display named by the DISPLAY environment variable; the pointer is null if that
    // fails.
    DisplayPtr display{XOpenDisplay(nullptr)};
};

Screen::Screen() : m_connection(std::make_unique<Connection>()) {}
Screen::~Screen() = default;

bool Screen::IsOpen() const {
    return m_connection->display != nullptr;
}

std::optional<unsigned long> Screen::MainWindowOf(pid_t pid, int minSize) {
    return FindWindow(m_connection->display.get(), pid, minSize, std::nullopt);
}

std::optional<unsigned long> Screen::OtherWindowOf(pid_t pid, unsigned long except) {
    // A minSize of 1 admits any shown window of pid other than except.
    return FindWindow(m_connection->display.get(), pid, 1, except);
}

std::string Screen::DescribeWindowsOf(pid_t pid) {
    Display* display = m_connection->display.get();
    std::string text;
    ForEachTopLevel(display, [&](Window window) {
        XWindowAttributes attributes{};
        if (WindowPid(display, window) != pid ||
            XGetWindowAttributes(display, window, &attributes) == 0 ||
            attributes.map_state != IsViewable)
            return false;
        // Entries are added in stacking order, each ending in "; ", so an empty result means pid
        // shows no window.
        text += "\"" + Title(window) + "\" " + std::to_string(attributes.width) + "x" +
                std::to_string(attributes.height) + "; ";
        return false;
    });
    return text;
}

std::string Screen::Title(unsigned long window) {
    Display* display = m_connection->display.get();
    return Property(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
}

void Screen::AskToClose(unsigned long window) {
    SendClose(m_connection->display.get(), window);
}

}  // namespace x11test
