/*
 * Implements Screen over one Xlib display connection, which each Screen opens when it is built and
 * closes through DisplayClose when it is destroyed. Window lookups walk the root window's direct
 * children with ForEachTopLevel. They match windows by the _NET_WM_PID property, read through
 * Property and WindowPid, and keep only viewable ones. Capture reads the screen's pixels under the
 * window's rectangle and turns each one into 0xRRGGBB using the root visual's masks. Click, Focus
 * and PressKey drive input through XTEST and sync after each event, so the server has handled it
 * before they return. The constructor installs IgnoreError for the whole process, so a request
 * about a window that has gone returns failure instead of ending the program.
 */
#include "x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <bit>
#include <cstring>

#include "testsupport/x11tree.h"

namespace x11test {
namespace {

// This is the deleter for DisplayPtr. unique_ptr never calls it with null, so a failed
// XOpenDisplay leaves nothing to close.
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
    // Reads up to 1024 units of 32 bits from the start of the property and leaves the property in
    // place. A failed request, or no data returned, gives an empty string, which callers treat as
    // no property.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actual, &format, &count, &after, &data) != Success ||
        data == nullptr)
        return {};
    // Xlib hands out 32-bit items as longs.
    const std::size_t item = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    // The byte count is count times item. With format 32 and an 8-byte long, 3 items copy 24
    // bytes; with format 8, 5 items copy 5 bytes.
    std::string bytes(reinterpret_cast<const char*>(data), count * item);
    // The buffer belongs to Xlib, so it is freed only after the copy is made.
    XFree(data);
    return bytes;
}

std::optional<pid_t> WindowPid(Display* display, Window window) {
    const std::string bytes = Property(display, window, "_NET_WM_PID", XA_CARDINAL);
    // A property shorter than one long is missing or truncated, so there is no pid to compare and
    // the window never matches a process.
    if (bytes.size() < sizeof(long)) return std::nullopt;
    long pid = 0;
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
    // XQueryTree lists the root's children in stacking order, bottom first. A zero return means
    // the query failed, and visit is then never called.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return;
    // All the work happens in the loop condition. The first true from visit ends the walk.
    for (unsigned int i = 0; i < count && !visit(children[i]); ++i) {
    }
    // The child list is freed even when visit stopped the walk early.
    if (children != nullptr) XFree(children);
}

// The first shown top-level window of the process, at least minSize square,
// other than except.
std::optional<Window> FindWindow(Display* display, pid_t pid, int minSize,
                                 std::optional<Window> except) {
    std::optional<Window> found;
    ForEachTopLevel(display, [&](Window window) {
        XWindowAttributes attributes{};
        // Comparing with an optional means a nullopt except excludes no window. The window must
        // belong to pid, be viewable and reach minSize in both directions; with minSize 100, a
        // 300x80 window is passed over.
        if (window != except && WindowPid(display, window) == pid &&
            XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.width >= minSize &&
            attributes.height >= minSize)
            found = window;
        // Returning true once a match is found stops the walk, so the lowest matching window in
        // stacking order wins.
        return found.has_value();
    });
    return found;
}

// Sends the WM_DELETE_WINDOW protocol message straight to the window, as a window manager does
// when a user closes it. The receiving program decides what to do with it.
void SendClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // Flushes so the message leaves at once, because no reply is awaited that would push it out.
    XFlush(display);
}

// A channel of a pixel as 0 to 255, by the channel's mask.
unsigned long Channel(unsigned long pixel, unsigned long mask) {
    // countr_zero of 0 is the full bit width, and shifting by that much is not allowed, so a
    // missing channel yields 0 instead.
    if (mask == 0) return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long top = mask >> std::countr_zero(mask);
    // Scales the channel to 0..255. With mask 0xF800, top is 31: a value of 31 gives 255, and 16
    // gives 16*255/31 = 131.
    return value * 255 / top;
}

// Windows of other processes may go at any moment: a request about one that
// has gone fails quietly instead of ending the program.
int IgnoreError(Display*, XErrorEvent*) {
    // Returning 0 lets Xlib carry on, and the failing call reports the failure through its own
    // return value.
    return 0;
}

bool IsMapped(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

}  // namespace

struct Screen::Connection {
    // A null display means the connection failed. IsOpen reports this, and callers check it first
    // because the other methods hand the display to Xlib unchecked.
    DisplayPtr display{XOpenDisplay(nullptr)};
};

Screen::Screen() : m_connection(std::make_unique<Connection>()) {
    // The handler is process-wide and stays installed after this Screen is destroyed.
    XSetErrorHandler(&IgnoreError);
}
Screen::~Screen() = default;

bool Screen::IsOpen() const {
    return m_connection->display != nullptr;
}

std::optional<unsigned long> Screen::MainWindowOf(pid_t pid, int minSize) {
    // Passing nullopt as except leaves every window of pid a candidate.
    return FindWindow(m_connection->display.get(), pid, minSize, std::nullopt);
}

std::optional<unsigned long> Screen::OtherWindowOf(pid_t pid, unsigned long except) {
    // A minSize of 1 accepts any window with a size, so small dialogs are found too.
    return FindWindow(m_connection->display.get(), pid, 1, except);
}

std::string Screen::DescribeWindowsOf(pid_t pid) {
    Display* display = m_connection->display.get();
    std::string text;
    // The visitor always returns false so that every top-level window is seen. Each shown window
    // of pid adds an entry such as "Title" 640x480; to the text.
    ForEachTopLevel(display, [&](Window window) {
        XWindowAttributes attributes{};
        if (WindowPid(display, window) != pid ||
            XGetWindowAttributes(display, window, &attributes) == 0 ||
            attributes.map_state != IsViewable)
            return false;
        text += "\"" + Title(window) + "\" " + std::to_string(attributes.width) + "x" +
                std::to_string(attributes.height) + "; ";
        return false;
    });
    return text;
}

bool Screen::IsShown(unsigned long window) {
    return IsMapped(m_connection->display.get(), window);
}

std::string Screen::Title(unsigned long window) {
    Display* display = m_connection->display.get();
    // Reads only the _NET_WM_NAME title as UTF8_STRING, so a window without it gives an empty
    // title.
    return Property(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
}

void Screen::AskToClose(unsigned long window) {
    SendClose(m_connection->display.get(), window);
}

bool Screen::TakesTestInput() {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Only asks whether the extension is present; the event base, error base and version outputs
    // are not used.
    return XTestQueryExtension(m_connection->display.get(), &event, &error, &major, &minor) != 0;
}

Picture Screen::Capture(unsigned long window) {
    Display* display = m_connection->display.get();
    // What the screen shows where the window is.
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XWindowAttributes rootAttributes{};
    int left = 0;
    int top = 0;
    Window child = 0;
    // Translating the window's origin into root coordinates gives its place on the screen. Any
    // failing step returns an empty Picture.
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        XGetWindowAttributes(display, root, &rootAttributes) == 0 ||
        XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child) == 0)
        return {};
    // Reading from the root gets what the screen shows at that rectangle, including anything
    // overlapping the window. A failed read gives an empty Picture.
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    // The masks come from the root's visual because the pixels are read from the root.
    const Visual* visual = rootAttributes.visual;
    Picture picture{attributes.width, attributes.height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                           static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Red goes in bits 16 to 23, green in bits 8 to 15 and blue in the low byte.
            picture.pixels.push_back(Channel(pixel, visual->red_mask) << 16 |
                                     Channel(pixel, visual->green_mask) << 8 |
                                     Channel(pixel, visual->blue_mask));
        }
    }
    // The image is freed only after every pixel has been copied out.
    XDestroyImage(image);
    return picture;
}

void Screen::Click(unsigned long window, int x, int y) {
    Display* display = m_connection->display.get();
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTEST moves the pointer in root coordinates. For example, a window whose origin is at
    // 100,50, clicked at 10,20, moves the pointer to 110,70.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    // Each sync waits until the server has handled the event, so the motion lands before the press
    // and the press before the release.
    XSync(display, False);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XSync(display, False);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSync(display, False);
}

void Screen::Focus(unsigned long window) {
    Display* display = m_connection->display.get();
    XRaiseWindow(display, window);
    // RevertToParent decides where the focus goes if this window becomes unviewable.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

bool Screen::SendsKeysTo(unsigned long window) {
    Display* display = m_connection->display.get();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The toolkit may hand the focus to a window of its own inside.
    return testsupport::WithinWindow(display, focus, window);
}

void Screen::PressKey(unsigned long keysym, unsigned long modifier) {
    Display* display = m_connection->display.get();
    const auto send = [display](unsigned long sym, bool down) {
        // The keysym is mapped to a keycode of the current keyboard map before it is sent.
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False,
                          CurrentTime);
        XSync(display, False);
    };
    // The order is modifier down, key down, key up, modifier up, so the key is seen with the
    // modifier held (for example Control then a).
    if (modifier != 0) send(modifier, true);
    send(keysym, true);
    send(keysym, false);
    if (modifier != 0) send(modifier, false);
}

}  // namespace x11test
