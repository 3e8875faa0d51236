// Top-level windows of other processes on the display, as a window manager
// sees them.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace x11test {

// A window's pixels as the display shows them: 0xRRGGBB, rows top down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;

    unsigned long At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

class Screen {
public:
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool IsOpen() const;
    // The shown top-level window of a process at least minSize square.
    std::optional<unsigned long> MainWindowOf(pid_t pid, int minSize);
    // A shown top-level window of a process other than except.
    std::optional<unsigned long> OtherWindowOf(pid_t pid, unsigned long except);
    // The titles of the process's shown top-level windows.
    std::string DescribeWindowsOf(pid_t pid);
    // Whether the window is shown.
    bool IsShown(unsigned long window);
    // The window's title (UTF-8).
    std::string Title(unsigned long window);
    // What the window manager sends when the user closes the window.
    void AskToClose(unsigned long window);

    // Whether the display takes test input (the XTEST extension).
    bool TakesTestInput();
    // The window's pixels; empty when it cannot be read.
    Picture Capture(unsigned long window);
    // The pointer moved to a point of the window and the left button
    // pressed and released there.
    void Click(unsigned long window, int x, int y);
    // The keyboard focus given to the window, as a window manager gives it
    // to the window the user clicks.
    void Focus(unsigned long window);
    // Whether the display sends keys typed now to the window or one inside
    // it.
    bool SendsKeysTo(unsigned long window);
    // A key (an X keysym) pressed and released, while a modifier key (a
    // keysym, 0 for none) is held.
    void PressKey(unsigned long keysym, unsigned long modifier = 0);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace x11test
