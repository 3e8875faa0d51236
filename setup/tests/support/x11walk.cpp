/*
 * Drives spawned programs and their X11 windows for the walk tests. Child starts a process with
 * given environment variables placed ahead of the inherited ones, waits for its exit or main
 * window, and kills and reaps it on destruction if its status was never collected. Picture helpers
 * wait until a window stops changing, save shots as PNG under TOLVANE_SHOTS and compare with
 * golden images under TOLVANE_GOLDEN_DIR. Input helpers focus a window before pressing a key, find
 * the OK label from dark pixels, and count an answer as given only once the window goes.
 */
#include "x11walk.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "testsupport/golden.h"

extern char** environ;

namespace x11test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The exit status once the process ended within the limit.
std::optional<int> WaitExit(pid_t pid, std::chrono::seconds limit) {
    // With a zero limit the loop runs once and does not sleep, so Exit(0s) is a poll that never
    // blocks.
    const auto end = Clock::now() + limit;
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // A signal death maps to 128 plus the signal: SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (limit > 0s) std::this_thread::sleep_for(50ms);
    } while (Clock::now() < end);
    return std::nullopt;
}

}  // namespace

Child::Child(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& environment) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& variable : environment)
        env.push_back(const_cast<char*>(variable.c_str()));
    // The given variables come first, so a lookup that stops at the first match sees them over
    // inherited ones.
    for (char** variable = environ; *variable != nullptr; ++variable) env.push_back(*variable);
    env.push_back(nullptr);
    // Pid 0 marks a failed spawn; Exit and the destructor then do nothing.
    if (::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0)
        m_pid = 0;
}

Child::~Child() {
    // Only a child never reaped is killed, then reaped so it leaves no zombie.
    if (m_pid == 0 || m_status) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

std::optional<int> Child::Exit(std::chrono::seconds limit) {
    // The status is kept, so later calls return it without waiting on a pid already reaped.
    if (!m_status && m_pid != 0) m_status = WaitExit(m_pid, limit);
    return m_status;
}

std::optional<unsigned long> Child::Window(Screen& screen, int minSize,
                                           std::chrono::seconds limit) {
    const std::optional<unsigned long> window =
        PollFor<unsigned long>(limit, [&]() -> std::optional<unsigned long> {
            // An exited child yields 0 instead of a window, turned into no window below.
            if (Exit(0s)) return 0;
            return screen.MainWindowOf(m_pid, minSize);
        });
    if (window == 0ul) return std::nullopt;
    return window;
}

void KeepPicture(const Picture& picture, const std::string& name) {
    const char* folder = std::getenv("TOLVANE_SHOTS");
    // Without the variable or with an empty picture nothing is written.
    if (folder == nullptr || picture.width == 0) return;
    wxImage image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long rgb = picture.At(x, y);
            // Pixels are 0xRRGGBB; each cast keeps the low byte after the shift.
            image.SetRGB(x, y, static_cast<unsigned char>(rgb >> 16),
                         static_cast<unsigned char>(rgb >> 8), static_cast<unsigned char>(rgb));
        }
    }
    // The PNG handler is added only once per process.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    fs::create_directories(folder);
    image.SaveFile((fs::path(folder) / (name + ".png")).string(), wxBITMAP_TYPE_PNG);
}

std::string CompareWithGolden(const Picture& picture, const std::string& name) {
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    if (folder == nullptr) return "TOLVANE_GOLDEN_DIR is not set";
    if (picture.width == 0) return "no picture of " + name;
    // The stride passed equals the width, as rows are packed without padding.
    const std::vector<std::uint32_t> pixels(picture.pixels.begin(), picture.pixels.end());
    return testsupport::CompareWithGolden(
        {pixels.data(), picture.width, picture.height, picture.width},
        fs::path(folder) / (name + ".png"));
}

bool Goes(Screen& screen, unsigned long window) {
    return PollFor<bool>(10s,
                         [&]() -> std::optional<bool> {
                             if (screen.IsShown(window)) return std::nullopt;
                             return true;
                         })
        .has_value();
}

bool AnswerWith(Screen& screen, unsigned long window, unsigned long keysym,
                unsigned long modifier) {
    // The display sends the key to the window once it has the focus; the
    // toolkit hears of the focus before the key.
    const bool focused = PollFor<bool>(10s, [&]() -> std::optional<bool> {
                             // Focus is asked for again on each poll until the display reports
                             // keys go to the window.
                             if (screen.SendsKeysTo(window)) return true;
                             screen.Focus(window);
                             return std::nullopt;
                         }).has_value();
    if (!focused) return false;
    screen.PressKey(keysym, modifier);
    // Success needs the window to close after the key, not just the key sent.
    return Goes(screen, window);
}

bool IsDark(unsigned long rgb) {
    // Channel sum under 300: grey 99,99,99 (297) is dark, 100,100,100 (300) is not.
    constexpr unsigned long kDarkSum = 300;
    return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF) < kDarkSum;
}

// Returns once two captures 200 ms apart match; after 25 looks, about five seconds, the last one.
Picture DrawnPicture(Screen& screen, unsigned long window) {
    Picture last = screen.Capture(window);
    for (int look = 0; look < 25; ++look) {
        std::this_thread::sleep_for(200ms);
        Picture now = screen.Capture(window);
        if (now.width == last.width && now.pixels == last.pixels) return now;
        last = std::move(now);
    }
    return last;
}

// The lowest row with a dark pixel is taken as the labels' bottom; columns dark in the 14 rows
// above it form labels, joined across gaps of up to 12 columns.
std::optional<std::pair<int, int>> OkLabel(const Picture& picture) {
    constexpr int kRowHeight = 14;
    constexpr int kWordGap = 12;
    std::optional<int> bottom;
    for (int y = picture.height - 1; y >= 0 && !bottom; --y) {
        for (int x = 0; x < picture.width && !bottom; ++x) {
            if (IsDark(picture.At(x, y))) bottom = y;
        }
    }
    if (!bottom) return std::nullopt;
    // The labels' spans of columns, left to right.
    std::vector<std::pair<int, int>> labels;
    for (int x = 0; x < picture.width; ++x) {
        bool dark = false;
        for (int y = std::max(*bottom - kRowHeight, 0); y <= *bottom && !dark; ++y) {
            dark = IsDark(picture.At(x, y));
        }
        if (!dark) continue;
        if (labels.empty() || x - labels.back().second > kWordGap) labels.emplace_back(x, x);
        labels.back().second = x;
    }
    if (labels.size() < 2) return std::nullopt;
    // The label before the rightmost is clicked: with labels (200,215) and (240,280), the click is
    // at x 207, 7 rows above the bottom.
    const std::pair<int, int> ok = labels[labels.size() - 2];
    return std::pair((ok.first + ok.second) / 2, *bottom - kRowHeight / 2);
}

bool ClickOk(Screen& screen, unsigned long dialog) {
    // Up to three tries, each on a fresh picture, in case the window was still changing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<std::pair<int, int>> ok = OkLabel(DrawnPicture(screen, dialog));
        if (!ok) continue;
        screen.Click(dialog, ok->first, ok->second);
        if (Goes(screen, dialog)) return true;
    }
    return false;
}

}  // namespace x11test
