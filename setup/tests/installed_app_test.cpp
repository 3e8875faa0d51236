// The application as the built setup installs it, started from the program
// folder on the display: its main window comes up in the chosen language,
// it runs on the installed libraries, and it ends cleanly when the user
// closes the window.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/appresources.h"
#include "langres/langres.h"
#include "setup_fixture.h"
#include "win32/folders.h"
#include "win32/text.h"
#include "x11windows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The main window's least size; the splash is smaller.
constexpr int kFrameMinSize = 400;

// The exit status once the process ended within the limit; a zero limit
// only looks.
std::optional<int> WaitExit(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (limit > 0s) std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The files the process has mapped from a folder.
std::vector<std::string> MappedFrom(pid_t pid, const fs::path& folder) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos &&
            line.compare(slash, folder.string().size(), folder.string()) == 0)
            files.push_back(line.substr(slash));
    }
    return files;
}

std::string Title(const fs::path& library) {
    langres::LangResources resources;
    if (!resources.Load(win32::Utf8ToUtf16(library.string()))) return {};
    return win32::Utf16ToUtf8(resources.LoadString(IDS_APP_TITLE));
}

struct Case {
    int row;
    WORD language;
    const char* library;  // the build's library of the language, under lib/
};

TEST(InstalledApplication, StartsInTheChosenLanguageOnItsOwnLibrariesAndClosesCleanly) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no display";
    const fs::path buildLibraries = fs::canonical(testsupport::ProgramDir() / ".." / "lib");
    for (const Case& c :
         {Case{0, 0x0411, "ja/liblangpack.so"}, Case{1, 0x0409, "liblangpack.so"}}) {
        SCOPED_TRACE(c.library);
        const std::string title = Title(buildLibraries / c.library);
        ASSERT_FALSE(title.empty());
        setuptest::BuiltSetup built;
        setuptest::PlayedUi ui(built.context, c.row);
        setup::RunSetup(built.context, ui, c.language);
        ASSERT_FALSE(ui.progress.empty());
        ASSERT_EQ(ui.progress.back(), "finish ok");

        const fs::path program =
            fs::path(win32::LocationPath(win32::Location::ProgramFolder)) / "Fennoc";
        const std::string path = program.string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);

        std::optional<unsigned long> window;
        std::optional<int> ended;
        for (auto end = std::chrono::steady_clock::now() + 60s;
             !window && !ended && std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(100ms)) {
            window = screen.MainWindowOf(pid, kFrameMinSize);
            ended = WaitExit(pid, 0s);
        }
        ASSERT_FALSE(ended) << "the installed application ended at its start: " << *ended;
        if (!window) {
            const std::string shown = screen.DescribeWindowsOf(pid);
            Kill(pid);
            FAIL() << "the installed application showed no main window; shown: " << shown;
        }
        EXPECT_EQ(screen.Title(*window), title);
        // Its libraries are the installed ones, none of the build's.
        EXPECT_FALSE(MappedFrom(pid, program.parent_path() / "libcompat_win32.so").empty());
        EXPECT_EQ(MappedFrom(pid, buildLibraries), std::vector<std::string>{});

        // A fresh start opens the new-document chain over the frame; the
        // user cancels it before closing the frame.
        std::optional<unsigned long> chain;
        for (auto end = std::chrono::steady_clock::now() + 30s;
             !chain && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(100ms)) {
            chain = screen.OtherWindowOf(pid, *window);
        }
        ASSERT_TRUE(chain) << "no new-document dialog; shown: " << screen.DescribeWindowsOf(pid);
        screen.AskToClose(*chain);
        for (auto end = std::chrono::steady_clock::now() + 30s;
             screen.OtherWindowOf(pid, *window) && std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(100ms)) {
        }

        screen.AskToClose(*window);
        const std::optional<int> status = WaitExit(pid, 30s);
        if (!status) Kill(pid);
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
