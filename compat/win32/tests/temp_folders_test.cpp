// The process's temporary folder: removed at a normal exit and on the
// signals that end a run; what a killed run left is removed by the next.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/freshprocess.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;

// The folder a child printed on a line of its own after "folder: ".
fs::path PrintedFolder(const std::string& output) {
    const std::size_t at = output.find("folder: ");
    if (at == std::string::npos) return {};
    const std::size_t start = at + 8;
    return output.substr(start, output.find('\n', start) - start);
}

// In a child: makes its folder, puts a file in it and ends as told.
void MakeAndEnd() {
    const std::string folder = win32::LocationPath(win32::Location::Temp);
    testsupport::WriteFile(fs::path(folder) / "converted.pdf", "%PDF-1.4\n");
    std::printf("folder: %s\n", folder.c_str());
    std::fflush(stdout);
    const std::string end = std::getenv("TEMP_END");
    if (end == "kill") ::kill(::getpid(), SIGKILL);
    if (end == "term") {
        win32::RemoveTempFoldersOnEndSignals();
        ::kill(::getpid(), SIGTERM);
        ::pause();
    }
}

const testsupport::FreshCase kTempFolderCases[] = {{"MakeAndEnd", &MakeAndEnd}};
[[maybe_unused]] const bool kInTempFolderChild =
    testsupport::RegisterFreshCase(kTempFolderCases, std::size(kTempFolderCases));

fs::path RunChild(const char* end, bool& passed) {
    std::string output;
    passed = testsupport::RunFreshCase(
        "MakeAndEnd", output, {"TOLVANE_TEST_KEEP_ROOT=1", std::string("TEMP_END=") + end});
    return PrintedFolder(output);
}

TEST(TempFolders, NoRunLeavesItsFolderBehindOnceTheNextHasStarted) {
    const fs::path own = win32::LocationPath(win32::Location::Temp);
    bool passed = false;
    // Killed: nothing could clean up.
    const fs::path killed = RunChild("kill", passed);
    ASSERT_FALSE(killed.empty());
    EXPECT_FALSE(passed);
    EXPECT_TRUE(fs::exists(killed / "converted.pdf"));
    // Ended by SIGTERM: it removes its folder itself.
    const fs::path terminated = RunChild("term", passed);
    ASSERT_FALSE(terminated.empty());
    EXPECT_FALSE(passed);
    EXPECT_FALSE(fs::exists(terminated));
    // The next run removes the killed run's folder and, at its end, its own;
    // the folder of this living process stays.
    const fs::path next = RunChild("exit", passed);
    EXPECT_TRUE(passed);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(next));
    EXPECT_TRUE(fs::is_directory(own));
    for (const auto& entry : fs::directory_iterator(own.parent_path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(entry.path() == own || !name.starts_with("tolvane-")) << name;
        EXPECT_FALSE(name.starts_with(".tolvane-new-")) << name;
    }
}

}  // namespace
