/*
 * Tests CSetupLog with a fixed clock. A log named X.log is opened in a folder as X-YYYYMMDD.log, a
 * UTF-16 file with a byte-order mark, and each line carries date, time and level. The fixture
 * hands the log a lambda that returns its own now, so every line has the same stamp and the file
 * name follows the fixed day. The tests cover appending across runs, line length and debug
 * filtering through an ini file, purging old files, refusing links and other users' files, percent
 * signs in folder names, and where LogFolder puts the log outside a machine root.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/setup_log.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;

class SetupLog : public ::testing::Test {
protected:
    // The clock lambda captures this, so the fixture must outlive every log made here.
    setup::CSetupLog MakeLog() {
        return setup::CSetupLog([this] { return now; });
    }
    fs::path Folder() const { return m_dir.path(); }
    // The file of a day as bytes, and after its byte-order mark as text.
    std::string Bytes(const char* name) const { return testsupport::ReadFile(m_dir / name); }
    // Skips the 2-byte mark and copies the rest as native char16_t. An odd trailing byte is
    // dropped by the halving.
    std::string Text(const char* name) const {
        const std::string bytes = Bytes(name);
        if (bytes.size() < 2) return {};
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        std::memcpy(wide.data(), bytes.data() + 2, wide.size() * 2);
        return win32::Utf16ToUtf8(wide);
    }

    // Year, month, day, hour, minute, second and milliseconds: stamps read 2024/03/05
    // 09:07:03.042.
    setup::LocalTime now{2024, 3, 5, 9, 7, 3, 42};
    testsupport::TempDir m_dir;
};

TEST_F(SetupLog, TwoRunsOfADayShareOneFileWithOneByteOrderMark) {
    for (int run = 0; run < 2; ++run) {
        setup::CSetupLog log = MakeLog();
        log.Open(u"TolvaneSetup.log", Folder().string(), "");
        log.Printf(setup::LogLevel::Error, u"result:%d", -5);
        log.WriteLine(setup::LogLevel::Info, u"-- log end --");
    }
    const std::string bytes = Bytes("TolvaneSetup-20240305.log");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Open writes the start line itself. The second run appends to the same day's file without a
    // second mark, so the text is these three lines twice.
    const std::string line =
        "2024/03/05 09:07:03.042,Info,-- log start --\r\n"
        "2024/03/05 09:07:03.042,Error,result:-5\r\n"
        "2024/03/05 09:07:03.042,Info,-- log end --\r\n";
    EXPECT_EQ(Text("TolvaneSetup-20240305.log"), line + line);
}

TEST_F(SetupLog, CutsLongLinesAndKeepsDebugLinesOutUnlessAsked) {
    // Only the spelling Debug turns debug lines on; lower-case debug leaves them out.
    testsupport::WriteFile(m_dir / "lower.ini", "[log]\nlevel=debug\n");
    testsupport::WriteFile(m_dir / "upper.ini", "[log]\nlevel=Debug\n");
    {
        setup::CSetupLog log = MakeLog();
        log.Open(u"a.log", Folder().string(), (m_dir / "lower.ini").string());
        log.WriteLine(setup::LogLevel::Debug, u"hidden");
        // The 2000-character line is cut so the whole written line, stamp and CRLF included, is
        // kMaxLogLine characters and still ends in x and CRLF.
        log.WriteLine(setup::LogLevel::Info, std::u16string(2000, u'x'));
    }
    {
        setup::CSetupLog log = MakeLog();
        log.Open(u"b.log", Folder().string(), (m_dir / "upper.ini").string());
        log.WriteLine(setup::LogLevel::Debug, u"shown");
    }
    const std::string a = Text("a-20240305.log");
    EXPECT_EQ(a.find("hidden"), std::string::npos);
    const std::size_t last = a.rfind("2024/");
    EXPECT_EQ(a.size() - last, setup::kMaxLogLine);
    EXPECT_EQ(a.substr(a.size() - 3), "x\r\n");
    EXPECT_NE(Text("b-20240305.log").find(",Debug,shown\r\n"), std::string::npos);
}

TEST_F(SetupLog, PurgesFilesOlderThanTenDays) {
    for (const char* name :
         {"TolvaneSetup-20240223.log", "TolvaneSetup-20240224.log", "TolvaneSetup-2024022x.log",
          "Other-20200101.log", "TolvaneSetup-20240101.txt"}) {
        testsupport::WriteFile(m_dir / name, "old");
    }
    // Only files with the log's own stem, an eight-digit date and .log are candidates. The 23rd is
    // older than the cutoff and goes, while the 24th stays.
    setup::CSetupLog log = MakeLog();
    log.Open(u"TolvaneSetup.log", Folder().string(), "");
    // Ten days before 5 March 2024 is 24 February (a leap year).
    EXPECT_FALSE(fs::exists(m_dir / "TolvaneSetup-20240223.log"));
    for (const char* kept : {"TolvaneSetup-20240224.log", "TolvaneSetup-2024022x.log",
                             "Other-20200101.log", "TolvaneSetup-20240101.txt"}) {
        EXPECT_TRUE(fs::exists(m_dir / kept)) << kept;
    }
}

TEST_F(SetupLog, NeitherFollowsAPlantedLinkNorWritesAnotherUsersFile) {
    testsupport::WriteFile(m_dir / "target", "keep");
    // A symlink at the day's file name makes Open fail, and the WriteLine after it writes nothing
    // through the link.
    fs::create_symlink(m_dir / "target", m_dir / "TolvaneSetup-20240305.log");
    {
        setup::CSetupLog log = MakeLog();
        log.Open(u"TolvaneSetup.log", Folder().string(), "");
        EXPECT_FALSE(log.IsOpen());
        log.WriteLine(setup::LogLevel::Info, u"text");
    }
    EXPECT_EQ(testsupport::ReadFile(m_dir / "target"), "keep");

    // A second name of a file of ours, planted as the day's file.
    fs::remove(m_dir / "TolvaneSetup-20240305.log");
    fs::create_hard_link(m_dir / "target", m_dir / "TolvaneSetup-20240305.log");
    {
        setup::CSetupLog log = MakeLog();
        log.Open(u"TolvaneSetup.log", Folder().string(), "");
        // Open refuses the hard link as well, and target is left untouched.
        EXPECT_FALSE(log.IsOpen());
    }
    EXPECT_EQ(testsupport::ReadFile(m_dir / "target"), "keep");

    testsupport::WriteFile(m_dir / "Other-20240305.log", "theirs");
    // Changing a file's owner needs root, so this part runs only as root. A day's file owned by
    // another uid is neither opened nor changed.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((m_dir / "Other-20240305.log").c_str(), 4242, 4242), 0);
        setup::CSetupLog log = MakeLog();
        log.Open(u"Other.log", Folder().string(), "");
        EXPECT_FALSE(log.IsOpen());
        EXPECT_EQ(Bytes("Other-20240305.log"), "theirs");
    }
}

TEST_F(SetupLog, AFolderWithPercentSignsNamesTheFileAsItIs) {
    // The folder name holds printf directives; Open must treat it as a plain path and create the
    // file inside it.
    const fs::path folder = m_dir / "100%s %n%d";
    fs::create_directory(folder);
    setup::CSetupLog log = MakeLog();
    log.Open(u"TolvaneSetup.log", folder.string(), "");
    EXPECT_TRUE(log.IsOpen());
    EXPECT_TRUE(fs::exists(folder / "TolvaneSetup-20240305.log"));
}

// Variables of the environment set for the object's life, then put back.
class Environment {
public:
    // Saves the old value before changing it. A null value unsets the variable.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old == nullptr ? std::nullopt : std::optional<std::string>(old));
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    ~Environment() {
        // Each name is set once: the order of putting back does not matter.
        for (const auto& [name, old] : m_saved) {
            if (old) {
                ::setenv(name.c_str(), old->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    // Each name with its prior value; nullopt means it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Outside a machine root the log lies where a user finds it after a reboot:
// the state folder, not the runtime folder emptied at logout.
TEST(SetupLogFolder, IsTheUsersStateFolderOutsideARoot) {
    const testsupport::TempDir dir;
    const std::string state = (dir / "state").string();
    const std::string runtime = (dir / "run").string();
    std::string folder;
    {
        Environment environment;
        environment.Set("XDG_STATE_HOME", state.c_str());
        environment.Set("XDG_RUNTIME_DIR", runtime.c_str());
        // TOLVANE_ROOT is removed so no machine root applies. The result must then lie under
        // XDG_STATE_HOME in a tolvane subfolder.
        environment.Set("TOLVANE_ROOT", nullptr);
        // Read inside the scope, before the destructor puts the environment back.
        folder = setup::LogFolder();
    }
    EXPECT_EQ(folder, state + "/tolvane");
}

}  // namespace
