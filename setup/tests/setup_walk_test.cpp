// The built setup program walked on the display as a user does, with the
// pointer and the keyboard: cancelled and stopped by a failing step; apart,
// an install, the installed application started, a repair that brings back a
// deleted library and a removal after which nothing of the system is left.
// Each window is compared with its golden image.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "setup/setup_flow.h"
#include "setup_fixture.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "x11walk.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kDialogMinSize = 60;
using setuptest::kFrameMinSize;

fs::path ProgramFolder() {
    return win32::LocationPath(win32::Location::ProgramFolder);
}

// Empty once the window looks as its golden image: the pointer moved off
// its controls (a click on its corner), the picture taken again while the
// window is still being drawn, for up to ten seconds.
std::string LooksAs(x11test::Screen& screen, unsigned long window, const std::string& golden) {
    screen.Click(window, 2, 2);
    std::string difference;
    for (int look = 0; look < 20; ++look) {
        const x11test::Picture picture = x11test::DrawnPicture(screen, window);
        x11test::KeepPicture(picture, golden);
        difference = x11test::CompareWithGolden(picture, golden);
        if (difference.empty()) break;
        std::this_thread::sleep_for(500ms);
    }
    return difference;
}

// The setup program started as a user starts it, in English.
class SetupRun {
public:
    explicit SetupRun(x11test::Screen& screen)
        : m_screen(screen),
          m_child((testsupport::ProgramDir() / "TolvaneSetup").string(), {},
                  {"LC_ALL=en_US.UTF-8"}) {}

    x11test::Child& Process() { return m_child; }
    // Its first window, looked at once drawn; none when it shows none.
    std::optional<unsigned long> Dialog(const std::string& golden) {
        const std::optional<unsigned long> dialog = m_child.Window(m_screen, kDialogMinSize, 60s);
        if (!dialog) {
            ADD_FAILURE() << "no " << golden << " window";
            return std::nullopt;
        }
        EXPECT_EQ(LooksAs(m_screen, *dialog, golden), "") << golden;
        return dialog;
    }
    std::optional<int> Exit() { return m_child.Exit(120s); }

private:
    x11test::Screen& m_screen;
    x11test::Child m_child;
};

// The progress bar's filled part: the theme's blue.
bool IsBar(unsigned long rgb) {
    const unsigned long red = rgb >> 16 & 0xFF;
    const unsigned long blue = rgb & 0xFF;
    return blue > 160 && red < 120;
}

// Looks at the setup's window while it installs, until it ends; whether a
// picture showed the progress bar (that one is kept).
bool SawProgressBar(x11test::Screen& screen, x11test::Child& setup) {
    bool seen = false;
    x11test::PollFor<bool>(120s, [&]() -> std::optional<bool> {
        if (setup.Exit(0s)) return true;
        const std::optional<unsigned long> window =
            screen.MainWindowOf(setup.Pid(), kDialogMinSize);
        if (!window || seen) return std::nullopt;
        const x11test::Picture picture = screen.Capture(*window);
        // A row of the bar, not a stray pixel.
        if (std::count_if(picture.pixels.begin(), picture.pixels.end(), IsBar) > 40) {
            x11test::KeepPicture(picture, "setup_progress");
            seen = true;
        }
        return std::nullopt;
    });
    return seen;
}

// The bands of rows that hold text, top down.
std::vector<std::pair<int, int>> TextRows(const x11test::Picture& picture) {
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < picture.height; ++y) {
        bool dark = false;
        for (int x = 0; x < picture.width && !dark; ++x) dark = x11test::IsDark(picture.At(x, y));
        if (!dark) continue;
        if (rows.empty() || y - rows.back().second > 2) rows.emplace_back(y, y);
        rows.back().second = y;
    }
    return rows;
}

// A click on the label of a row of text (0 the top one).
bool ClickRow(x11test::Screen& screen, unsigned long window, std::size_t index) {
    const x11test::Picture picture = x11test::DrawnPicture(screen, window);
    const std::vector<std::pair<int, int>> rows = TextRows(picture);
    if (rows.size() <= index) return false;
    const auto [top, bottom] = rows[index];
    for (int x = 0; x < picture.width; ++x) {
        for (int y = top; y <= bottom; ++y) {
            if (!x11test::IsDark(picture.At(x, y))) continue;
            screen.Click(window, x + 10, (top + bottom) / 2);
            return true;
        }
    }
    return false;
}

// Every file and folder under the folder, as paths relative to it.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        entries.insert(fs::relative(it->path(), folder).string() + (it->is_directory() ? "/" : ""));
    }
    return entries;
}

// Whether the folder holds no file (or is not there).
bool HoldsNoFile(const fs::path& folder) {
    const std::set<std::string> entries = Tree(folder);
    return std::all_of(entries.begin(), entries.end(),
                       [](const std::string& entry) { return entry.ends_with('/'); });
}

TEST(SetupProgram, ACancelOrAFailingStepInstallsNothing) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no display";
    ASSERT_TRUE(screen.TakesTestInput());
    const fs::path root = std::getenv("TOLVANE_ROOT");

    // Cancelled at the language dialog: nothing installed, exit status 2.
    {
        SetupRun setup(screen);
        const std::optional<unsigned long> dialog = setup.Dialog("setup_language");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(x11test::AnswerWith(screen, *dialog, XK_Escape));
        EXPECT_EQ(setup.Exit(), setup::kSetupCancelled);
    }
    EXPECT_TRUE(HoldsNoFile(ProgramFolder()));

    // The runtime step fails (the program folder cannot be made): the error
    // message over the progress dialog, then exit status 1.
    {
        fs::remove_all(ProgramFolder());
        testsupport::WriteFile(root / "program", "in the way");
        SetupRun setup(screen);
        const std::optional<unsigned long> dialog = setup.Dialog("setup_language");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(x11test::AnswerWith(screen, *dialog, XK_Return));
        const std::optional<unsigned long> progress =
            setup.Process().Window(screen, kDialogMinSize, 60s);
        ASSERT_TRUE(progress) << screen.DescribeWindowsOf(setup.Process().Pid());
        const std::optional<unsigned long> box = x11test::PollFor<unsigned long>(
            60s, [&] { return screen.OtherWindowOf(setup.Process().Pid(), *progress); });
        ASSERT_TRUE(box) << screen.DescribeWindowsOf(setup.Process().Pid());
        EXPECT_EQ(LooksAs(screen, *box, "setup_error_2177"), "");
        EXPECT_TRUE(x11test::AnswerWith(screen, *box, XK_Return));
        EXPECT_EQ(setup.Exit(), setup::kSetupFailed);
        fs::remove(root / "program");
    }
}

TEST(SetupProgram, InstallsRepairsAndRemovesThroughItsWindows) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no display";
    ASSERT_TRUE(screen.TakesTestInput());
    const fs::path root = std::getenv("TOLVANE_ROOT");
    const std::set<std::string> before = Tree(root);

    // The install, with the progress bar in sight.
    {
        SetupRun setup(screen);
        const std::optional<unsigned long> dialog = setup.Dialog("setup_language");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(x11test::AnswerWith(screen, *dialog, XK_Return));
        EXPECT_TRUE(SawProgressBar(screen, setup.Process()));
        EXPECT_EQ(setup.Exit(), setup::kSetupSucceeded);
    }
    for (const char* file :
         {"Fennoc", "libpiececore.so", "libcompat_clrhost.so", "libpdfdriver.so", "standard.ps4"}) {
        EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / file)) << file;
    }

    // The installed application starts and ends.
    {
        x11test::Child app((ProgramFolder() / "Fennoc").string(), {});
        const std::optional<unsigned long> window = app.Window(screen, kFrameMinSize, 60s);
        ASSERT_TRUE(window) << "the installed application showed no main window";
        x11test::KeepPicture(x11test::DrawnPicture(screen, *window), "setup_walk_application");
        // The new-document chain over the frame, then the frame, closed.
        if (const std::optional<unsigned long> chain = x11test::PollFor<unsigned long>(
                30s, [&] { return screen.OtherWindowOf(app.Pid(), *window); })) {
            screen.AskToClose(*chain);
            x11test::Goes(screen, *chain);
        }
        screen.AskToClose(*window);
        EXPECT_EQ(app.Exit(30s), 0);
    }

    // A repair, the dialog's first choice, brings back a deleted library.
    fs::remove(ProgramFolder() / "libpiececore.so");
    {
        SetupRun setup(screen);
        const std::optional<unsigned long> dialog = setup.Dialog("setup_maintenance");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(x11test::AnswerWith(screen, *dialog, XK_Return));
        EXPECT_EQ(setup.Exit(), setup::kSetupSucceeded);
    }
    EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "libpiececore.so"));

    // The removal, chosen with the pointer.
    {
        SetupRun setup(screen);
        // Its rows are read off the window once it is drawn whole.
        const std::optional<unsigned long> dialog = setup.Dialog("setup_maintenance");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(ClickRow(screen, *dialog, 2)) << "no remove choice";
        EXPECT_EQ(LooksAs(screen, *dialog, "setup_maintenance_remove"), "");
        EXPECT_TRUE(x11test::ClickOk(screen, *dialog));
        EXPECT_EQ(setup.Exit(), setup::kSetupSucceeded);
    }

    // Nothing of the system is left. What the root holds now that it did
    // not hold before: the machine's registry stores, the setup's log, the
    // application's instance lock in the runtime folder, and folders
    // (the empty location folders are made whenever their path is asked for).
    std::set<std::string> added;
    for (const std::string& entry : Tree(root)) {
        // A process's temporary folder left behind counts too.
        const bool folder = entry.ends_with('/') && !(entry.starts_with("tmp/") && entry != "tmp/");
        if (!before.contains(entry) && !folder) added.insert(entry);
    }
    const auto log = std::find_if(added.begin(), added.end(), [](const std::string& entry) {
        return entry.starts_with("logs/TolvaneSetup-") && entry.ends_with(".log");
    });
    ASSERT_NE(log, added.end()) << "no setup log";
    added.erase(log);
    std::set<std::string> expected;
    for (const char* kept : {"registry/machine.db", "registry/user.db", "run/Orvex Tolvane.lock"}) {
        if (!before.contains(kept)) expected.insert(kept);
    }
    EXPECT_EQ(added, expected);
    EXPECT_TRUE(fs::is_empty(ProgramFolder()));
    EXPECT_TRUE(fs::is_empty(root / "common-appdata"));
}

}  // namespace
