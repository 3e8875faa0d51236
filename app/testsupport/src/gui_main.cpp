// Test main of the application's window tests: a private machine root and
// home, the neutral locale, the toolkit started once (on the virtual display
// the test runs on), the English language library as the current resource
// source, and a modal window no test expected failing that test at once;
// the leak trace (testsupport/leaktrace.h) on for a few sizes unless asked
// for others.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <wx/debug.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "guitest/modalguard.h"
#include "langres/langres.h"
#include "testsupport/leaktrace.h"
#include "testsupport/neutral_locale.h"
#include "testsupport/privateroot.h"

namespace {

// A toolkit assertion fails the running test instead of opening a box that
// nobody answers.
void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion " << condition.utf8_str().data() << " in "
        << function.utf8_str().data() << ": " << message.utf8_str().data();
}

// A home of the program's own, laid out as a user's home is once the
// toolkit has run in it (its settings and cache folders, a folder of
// run-time files), kept from run to run: the toolkit's work on first use
// of a home and the state of the user's own home never reach a test, so a
// fresh machine runs the tests as a long-used one does. The session's
// message buses are closed to it: without them the file chooser asks the
// buses' services at each opening, and starts a bus where none runs.
bool UsePrivateHome(const std::filesystem::path& folder) {
    const std::filesystem::path home = folder / "home";
    const std::filesystem::path runtime = folder / "run";
    std::error_code ec;
    for (const char* made : {".config/gtk-3.0", ".cache", ".local/state"}) {
        if (!std::filesystem::create_directories(home / made, ec) && ec) return false;
    }
    if (!std::filesystem::create_directories(runtime, ec) && ec) return false;
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    const std::pair<const char*, std::string> variables[] = {
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / ".config").string()},
        {"XDG_CACHE_HOME", (home / ".cache").string()},
        {"XDG_STATE_HOME", (home / ".local/state").string()},
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"DBUS_SYSTEM_BUS_ADDRESS", "disabled:"},
    };
    return !ec && std::ranges::all_of(variables, [](const auto& variable) {
        return ::setenv(variable.first, variable.second.c_str(), 1) == 0;
    });
}

// The program's files (its private root and its home among them) in a
// folder of its own, named after the test that runs it (parts of a program
// run side by side), under the working folder, away from the system's busy
// folder of temporary files: a path typed into the file chooser has the
// chooser list each of its folders, and the toolkit loses the text of an
// entry that vanishes from a folder while the chooser lists it.
bool UseQuietTemporaryFolder(const char* program) {
    const char* test = std::getenv("TOLVANE_TEST_NAME");
    const std::filesystem::path name =
        std::filesystem::path(test != nullptr && *test != '\0' ? test : program).filename();
    const std::filesystem::path folder = std::filesystem::current_path() / "gui-test-files" / name;
    std::error_code ec;
    std::filesystem::create_directories(folder / "data", ec);
    // The toolkit's list of recently used files is kept there too, not in the
    // user's own: each file a test chooses grows it, and each file chooser
    // reads and writes it whole.
    // Its settings (the file chooser's among them) stay in memory: the
    // virtual display has no session bus to store them, and each attempt
    // starts a process.
    return !ec && UsePrivateHome(folder) && ::setenv("TMPDIR", folder.c_str(), 1) == 0 &&
           ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1) == 0 &&
           ::setenv("GSETTINGS_BACKEND", "memory", 1) == 0;
}

// The sizes of the toolkit's strings the leak checker has met at a window
// program's exit (from GLib's own calls, which no frame of ours names), each
// allocation of them traced unless the run names others (or none, with an
// empty TOLVANE_LEAK_TRACE): about a twenty-fifth of the processor time.
constexpr const char* kTracedSizes = "11,13,17";

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::setenv("TOLVANE_LEAK_TRACE", kTracedSizes, 0);
    testsupport::StartLeakTrace();
    if (!UseQuietTemporaryFolder(argv[0]) || !testsupport::UseNeutralLocale()) return 2;
    const testsupport::PrivateRoot root;
    if (!root.IsReady()) return 2;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    wxSetAssertHandler(FailOnAssert);
    // Logged errors go to the test's output instead of a box nobody closes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = 2;
    {
        const windowtest::ModalGuard modals;
        langres::LangResources resources;
        if (resources.Load(u"langpack.dll") && resources.LoadXrc()) {
            langres::SetCurrent(&resources);
            result = RUN_ALL_TESTS();
            langres::SetCurrent(nullptr);
        }
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
