// Top-level windows of other processes on the display, as a window manager
// sees them.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace x11test {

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
    // The window's title (UTF-8).
    std::string Title(unsigned long window);
    // What the window manager sends when the user closes the window.
    void AskToClose(unsigned long window);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace x11test
