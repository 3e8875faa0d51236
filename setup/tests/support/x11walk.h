// Walking a program's windows as a user does: a program started as a child
// process, its windows waited for, pictures of them looked at and kept, keys
// pressed and buttons clicked.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "x11windows.h"

namespace x11test {

// Asks found every 100 ms until it gives a value or the limit passes.
template <class T>
std::optional<T> PollFor(std::chrono::seconds limit,
                         const std::function<std::optional<T>()>& found) {
    using Clock = std::chrono::steady_clock;
    for (const auto end = Clock::now() + limit;;
         std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        if (std::optional<T> value = found()) return value;
        if (Clock::now() >= end) return std::nullopt;
    }
}

// A program started with arguments after its name and variables added to
// the environment ("NAME=value"); killed when the test leaves it running.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::vector<std::string>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Started() const { return m_pid != 0; }
    // The exit status once the process ended within the limit; a zero
    // limit only looks.
    std::optional<int> Exit(std::chrono::seconds limit);
    // A shown top-level window at least minSize square once it shows; none
    // when the program ends first or shows none within the limit.
    std::optional<unsigned long> Window(Screen& screen, int minSize, std::chrono::seconds limit);

private:
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

// A picture of the display kept as a PNG file in the folder TOLVANE_SHOTS
// names, when it names one.
void KeepPicture(const Picture& picture, const std::string& name);
// Empty when the picture matches the golden image name.png of the folder
// TOLVANE_GOLDEN_DIR names; else what differs (testsupport/golden.h).
std::string CompareWithGolden(const Picture& picture, const std::string& name);
// Whether the window goes within ten seconds.
bool Goes(Screen& screen, unsigned long window);
// A key pressed once on a window, once the window has the keyboard focus;
// whether the window goes then.
bool AnswerWith(Screen& screen, unsigned long window, unsigned long keysym,
                unsigned long modifier = 0);
// Text: a pixel whose three channels add up to less than 300.
bool IsDark(unsigned long rgb);
// The window's picture once two captures a moment apart agree, as a user
// looks at a window that has been drawn.
Picture DrawnPicture(Screen& screen, unsigned long window);
// The centre of the label before the last one in the bottom row of text of
// the picture (OK before Cancel); none when the row holds fewer labels.
std::optional<std::pair<int, int>> OkLabel(const Picture& picture);
// A click on the dialog's OK button until the dialog goes, as a user does
// where the keyboard's Enter goes to a list; false when it stays.
bool ClickOk(Screen& screen, unsigned long dialog);

}  // namespace x11test
