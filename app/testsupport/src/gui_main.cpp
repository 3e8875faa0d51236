// Test main of the application's window tests: a private machine root, the
// toolkit started once (on the virtual display the test runs on), the
// English language library as the current resource source, and a modal
// window no test expected failing that test at once; the leak trace when
// asked for (testsupport/leaktrace.h).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <wx/debug.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "guitest/modalguard.h"
#include "langres/langres.h"
#include "testsupport/leaktrace.h"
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

// The program's files (its private root among them) in a folder of its own,
// named after the test that runs it (parts of a program run side by side),
// under the working folder, away from the system's busy folder of temporary
// files: a path typed into the file chooser has the chooser list each of
// its folders, and the toolkit loses the text of an entry that vanishes
// from a folder while the chooser lists it.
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
    return !ec && ::setenv("TMPDIR", folder.c_str(), 1) == 0 &&
           ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1) == 0 &&
           ::setenv("GSETTINGS_BACKEND", "memory", 1) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::StartLeakTrace();
    if (!UseQuietTemporaryFolder(argv[0])) return 2;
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
