#include "pointerhand.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

#include "guitest/windowtest.h"

namespace framedriver {

namespace {

using DisplayPtr = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

void MoveTo(Display* display, const wxPoint& point) {
    XTestFakeMotionEvent(display, DefaultScreen(display), point.x, point.y, CurrentTime);
    XFlush(display);
}

void Button(Display* display, bool down) {
    XTestFakeButtonEvent(display, Button1, down ? True : False, CurrentTime);
    XFlush(display);
}

void Drag(Display* display, const std::vector<wxPoint>& path, std::chrono::milliseconds step) {
    MoveTo(display, path.front());
    std::this_thread::sleep_for(step);
    Button(display, true);
    for (std::size_t i = 1; i < path.size(); ++i) {
        std::this_thread::sleep_for(step);
        MoveTo(display, path[i]);
    }
    std::this_thread::sleep_for(step);
    Button(display, false);
}

}  // namespace

bool DragByHand(const std::vector<wxPoint>& path, std::chrono::milliseconds step) {
    if (path.empty()) return false;
    DisplayPtr display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (display == nullptr) return false;
    std::atomic<bool> done = false;
    std::thread hand([&] {
        Drag(display.get(), path, step);
        done = true;
    });
    const auto time = step * static_cast<int>(path.size() + 2) + std::chrono::seconds(30);
    windowtest::PumpUntil([&done] { return done.load(); },
                          std::chrono::duration_cast<std::chrono::milliseconds>(time));
    hand.join();
    return true;
}

}  // namespace framedriver
