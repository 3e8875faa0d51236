// Conversions that fail or are stopped: documents refused before the
// converter runs, converters that cannot serve, are stuck or outlive the
// application.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "driver_fixture.h"
#include "pdfdriver/inject.h"
#include "pdfdriver/pdfdrv.h"
#include "testsupport/officedocs.h"
#include "testsupport/tempdir.h"
#include "win32/unique_fd.h"

namespace {

namespace fs = std::filesystem;
using namespace PdfDrv;
using namespace pdfdriver_test;
using Clock = std::chrono::steady_clock;

TEST(ConversionFailure, ADamagedDocumentIsUnreadableAndLeavesNothing) {
    testsupport::TempDir dir;
    // A zip package cut short after its first entry's header.
    testsupport::WriteFile(
        dir / "damaged.docx",
        std::string("PK\x03\x04\x14\x00\x08\x08\x08\x00", 10) + std::string(3000, '\x5a'));
    const fs::path output = dir / "damaged.pdf";
    EXPECT_EQ(Convert(dir / "damaged.docx", output), PTLDRV_ERR_UNREADABLE);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(LeftInPrivateFolder().empty());
    EXPECT_TRUE(ProcessesOnProfile().empty());
}

TEST(ConversionFailure, TheKindOfTheBytesDecidesBeforeTheConverterRuns) {
    testsupport::TempDir dir;
    // None of these reaches the converter.
    const ScopedEnv noConverter("PATH", "/nonexistent");
    testsupport::WritePasswordDocument(dir / "secret.odt");
    fs::copy_file(dir / "secret.odt", dir / "secret.docx");
    testsupport::WriteFile(dir / "notes.docx", "plain text, not a document package\n");
    testsupport::WriteFile(dir / "notes.pdf", "plain text named like a PDF\n");
    testsupport::WriteFile(dir / "late.pdf", std::string(200, ' ') + "%PDF-1.4\n");
    // Legacy documents: a word-processor stream (large enough for regular
    // sectors) whose header flags encryption, and a workbook stream (in the
    // mini stream) whose first record after BOF is the encryption record.
    const auto word = [](bool encrypted) {
        std::string fib(4096, '\0');
        fib.replace(0, 4, "\xEC\xA5\xC1\x00", 4);
        fib[0x0B] = encrypted ? '\x01' : '\0';
        return CompoundStream{u"WordDocument", fib};
    };
    const auto workbook = [](bool encrypted) {
        std::string records("\x09\x08\x10\x00", 4);
        records += std::string("\x00\x06\x05\x00", 4) + std::string(12, '\0');
        records += encrypted ? std::string("\x2F\x00\x06\x00\x00\x00", 6)
                             : std::string("\xE1\x00\x02\x00\xB0\x04", 6);
        return CompoundStream{u"Workbook", records};
    };
    WriteCompoundFile(dir / "secret.doc", {{u"\x01CompObj", "x"}, word(true)});
    WriteCompoundFile(dir / "secret.xls", {{u"\x05SummaryInformation", "x"}, workbook(true)});
    WriteCompoundFile(dir / "open.doc", {{u"\x01CompObj", "x"}, word(false)});
    WriteCompoundFile(dir / "open.xls", {{u"\x05SummaryInformation", "x"}, workbook(false)});
    struct Case {
        const char* name;
        int code;
    };
    for (const Case& c :
         {Case{"secret.odt", PTLDRV_ERR_PASSWORD}, Case{"secret.docx", PTLDRV_ERR_PASSWORD},
          Case{"notes.docx", PTLDRV_ERR_UNREADABLE}, Case{"notes.pdf", PTLDRV_ERR_UNREADABLE},
          Case{"secret.doc", PTLDRV_ERR_PASSWORD}, Case{"secret.xls", PTLDRV_ERR_PASSWORD},
          // These go on to the converter, which is not there.
          Case{"late.pdf", PTLDRV_ERR_CONVERTER_MISSING},
          Case{"open.doc", PTLDRV_ERR_CONVERTER_MISSING},
          Case{"open.xls", PTLDRV_ERR_CONVERTER_MISSING}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(dir / c.name, dir / "out.pdf"), c.code);
        EXPECT_FALSE(fs::exists(dir / "out.pdf"));
    }
    EXPECT_TRUE(LeftInPrivateFolder().empty());
}

TEST(ConversionFailure, PathsAndConverterThatCannotServeHaveTheirCodes) {
    testsupport::TempDir dir;
    testsupport::WriteTextDocument(dir / "one.fodt", 1, "Missing");
    WriteSettings(dir / "absent.ps4", {"/nonexistent/soffice", 60, 0});
    EXPECT_EQ(Convert(dir / "one.fodt", dir / "one.pdf", dir / "absent.ps4"),
              PTLDRV_ERR_CONVERTER_MISSING);
    EXPECT_EQ(Convert(dir / "none.fodt", dir / "none.pdf"), PTLDRV_ERR_SOURCE_MISSING);
    EXPECT_EQ(Convert(dir.path(), dir / "folder.pdf"), PTLDRV_ERR_UNREADABLE);
    EXPECT_EQ(Convert(dir / "one.fodt", dir / "no folder" / "one.pdf"), PTLDRV_ERR_OUTPUT_PATH);
    EXPECT_FALSE(fs::exists(dir / "one.pdf"));
    EXPECT_TRUE(LeftInPrivateFolder().empty());
}

TEST(ConversionFailure, AProfileAnotherOfficeInstanceHoldsIsBusy) {
    testsupport::TempDir dir;
    testsupport::WriteTextDocument(dir / "busy.fodt", 1, "Busy");
    // The lock file an office instance keeps in its profile while it runs.
    fs::create_directories(ProfileFolder());
    testsupport::WriteFile(ProfileFolder() / ".lock",
                           "[Lockdata]\nUser=test\nHost=localhost\nIPCServer=true\n");
    WriteSettings(dir / "wait.ps4", {"soffice", 60, 1});
    EXPECT_EQ(Convert(dir / "busy.fodt", dir / "busy.pdf", dir / "wait.ps4"), PTLDRV_ERR_BUSY);
    EXPECT_FALSE(fs::exists(dir / "busy.pdf"));
    // The instance's lock is not the driver's to remove.
    EXPECT_TRUE(fs::exists(ProfileFolder() / ".lock"));
    fs::remove(ProfileFolder() / ".lock");
}

// Watches a folder for the opening of a file in it.
class OpeningWatch {
public:
    explicit OpeningWatch(const fs::path& folder) : m_fd(::inotify_init1(IN_CLOEXEC)) {
        EXPECT_TRUE(m_fd && ::inotify_add_watch(m_fd.get(), folder.c_str(), IN_OPEN) >= 0);
    }
    // Waits until the file named name is opened; false when nothing can be
    // read of the watch.
    bool Await(const std::string& name) const {
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd.get(), events, sizeof events);
            if (got <= 0) return false;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && name == event->name) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    win32::UniqueFd m_fd;
};

// The wait for a busy profile ends when the office instance ends, however
// long the settings would let it go on.
TEST(ConversionFailure, AConversionWaitingForABusyProfileGoesOnWhenItIsFree) {
    testsupport::TempDir dir;
    const FakeConverter converter(dir.path());
    WriteSettings(dir / "wait.ps4", {(dir / "fake-soffice").string(), 60, 600});
    testsupport::WriteTextDocument(dir / "free.fodt", 1, "Free");
    fs::create_directories(ProfileFolder());
    testsupport::WriteFile(ProfileFolder() / ".lock", "[Lockdata]\n");
    // The instance ends once the conversion has come for the profile.
    const OpeningWatch watch(PrivateFolder());
    std::thread instance([&watch] {
        if (watch.Await("profile.lock")) fs::remove(ProfileFolder() / ".lock");
    });
    const int code = Convert(dir / "free.fodt", dir / "free.pdf", dir / "wait.ps4");
    // Wakes the watch should the conversion have ended without coming.
    std::ofstream(PrivateFolder() / "profile.lock", std::ios::app).close();
    instance.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(converter.Runs(), 1);
    EXPECT_TRUE(fs::exists(dir / "free.pdf"));
}

TEST(ConversionFailure, AConversionPastItsTimeOutIsKilledWithItsHelpers) {
    testsupport::TempDir dir;
    // Long enough that no converter finishes it within a second.
    testsupport::WriteTextDocument(dir / "long.fodt", 400, "Long");
    WriteSettings(dir / "short.ps4", {"soffice", 1, 0});
    EXPECT_EQ(Convert(dir / "long.fodt", dir / "long.pdf", dir / "short.ps4"), PTLDRV_ERR_TIMEOUT);
    EXPECT_FALSE(fs::exists(dir / "long.pdf"));
    EXPECT_TRUE(ProcessesOnProfile().empty());
    // The killed instance's lock does not keep later conversions out.
    EXPECT_FALSE(fs::exists(ProfileFolder() / ".lock"));
    EXPECT_TRUE(LeftInPrivateFolder().empty());
}

}  // namespace

TEST(ConversionFailure, TheInjectedTimeOutOverridesTheSettings) {
    testsupport::TempDir dir;
    // A converter that lasts a minute, and a helper it leaves running; both
    // carry the converter's arguments, the profile among them.
    testsupport::WriteFile(dir / "stuck",
                           "#!/bin/sh\nsh -c 'sleep 60; :' helper \"$@\" &\n"
                           "exec sh -c 'sleep 60; :' stuck \"$@\"\n");
    fs::permissions(dir / "stuck", fs::perms::owner_all);
    WriteSettings(dir / "stuck.ps4", {(dir / "stuck").string(), 600, 0});
    testsupport::WriteTextDocument(dir / "stuck.fodt", 1, "Stuck");
    PdfDrvInjectTimeout(1);
    const int code = Convert(dir / "stuck.fodt", dir / "stuck.pdf", dir / "stuck.ps4");
    PdfDrvInjectTimeout(0);
    // Under the settings' ten minutes the converter would have ended of itself
    // after its minute, with no PDF written.
    EXPECT_EQ(code, PTLDRV_ERR_TIMEOUT);
    EXPECT_TRUE(ProcessesOnProfile().empty());
    EXPECT_FALSE(fs::exists(dir / "stuck.pdf"));
}

namespace {

// Whether the process runs (a zombie has ended).
bool Runs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}  // namespace

TEST(ConversionFailure, TheConverterAndItsHelpersEndWithTheKilledApplication) {
    testsupport::TempDir dir;
    // A converter that leaves a helper running and waits for it.
    const fs::path pids = dir / "pids";
    testsupport::WriteFile(dir / "lingering", "#!/bin/sh\nsleep 600 &\necho $! > '" +
                                                  pids.string() + ".part'\necho $$ >> '" +
                                                  pids.string() + ".part'\nmv '" + pids.string() +
                                                  ".part' '" + pids.string() + "'\nwait\n");
    fs::permissions(dir / "lingering", fs::perms::owner_all);
    WriteSettings(dir / "lingering.ps4", {(dir / "lingering").string(), 600, 0});
    testsupport::WriteTextDocument(dir / "kill.fodt", 1, "Kill");

    const pid_t application = ::fork();
    ASSERT_GE(application, 0);
    if (application == 0) {
        Convert(dir / "kill.fodt", dir / "kill.pdf", dir / "lingering.ps4");
        ::_exit(0);
    }
    const Clock::time_point start = Clock::now();
    while (!fs::exists(pids) && Seconds(start) < 30)
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    ::kill(application, SIGKILL);
    ::waitpid(application, nullptr, 0);
    std::vector<pid_t> converter;
    std::istringstream lines(testsupport::ReadFile(pids));
    for (pid_t pid = 0; lines >> pid;) converter.push_back(pid);
    ASSERT_EQ(converter.size(), 2u);

    const Clock::time_point killed = Clock::now();
    const auto anyRuns = [&] { return std::any_of(converter.begin(), converter.end(), Runs); };
    while (anyRuns() && Seconds(killed) < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    std::printf("[ killed    ] converter gone %.3f s after the application\n", Seconds(killed));
    EXPECT_FALSE(anyRuns());
    for (const pid_t pid : converter) ::kill(pid, SIGKILL);
}

// A converter in `folder` that runs `record` (a shell line), then writes a
// PDF where the converter would; its settings file is fake.ps4 there.
namespace {
void WriteFakeConverter(const fs::path& folder, const std::string& record) {
    const fs::path fake = folder / "fake-soffice";
    testsupport::WriteFile(fake, "#!/bin/sh\n" + record +
                                     "while [ $# -gt 1 ]; do\n"
                                     "  if [ \"$1\" = --outdir ]; then out=$2; fi\n"
                                     "  shift\n"
                                     "done\n"
                                     "name=${1##*/}\n"
                                     "printf '%%PDF-1.4\\n' > \"$out/${name%.*}.pdf\"\n");
    fs::permissions(fake, fs::perms::owner_all);
    WriteSettings(folder / "fake.ps4", {fake.string(), 60, 0});
}
}  // namespace

// Libraries preloaded into the application and the sanitizers' options stay
// with it: the converter gets the rest of its environment.
TEST(ConverterCommand, LeavesTheApplicationsPreloadsBehind) {
    testsupport::TempDir dir;
    WriteFakeConverter(dir.path(), "env > \"${0%/*}/env.txt\"\n");
    testsupport::WriteTextDocument(dir / "letter.fodt", 1, "Preloads left behind");
    int code = -1;
    {
        const ScopedEnv preload("LD_PRELOAD", "");
        const ScopedEnv leaks("LSAN_OPTIONS", "verbosity=0");
        const ScopedEnv kept("TOLVANE_CONVERTER_TEST_KEPT", "yes");
        code = Convert(dir / "letter.fodt", dir / "letter.pdf", dir / "fake.ps4");
    }
    ASSERT_EQ(code, 0);
    const std::string environment = "\n" + testsupport::ReadFile(dir / "env.txt");
    EXPECT_EQ(environment.find("\nLD_PRELOAD="), std::string::npos);
    EXPECT_EQ(environment.find("\nLSAN_OPTIONS="), std::string::npos);
    EXPECT_NE(environment.find("\nTOLVANE_CONVERTER_TEST_KEPT=yes"), std::string::npos);
}

// The machine root moves elsewhere for this test, so it runs last.
TEST(ConverterCommand, TakesAbsolutePathsOnlyEvenUnderARelativeRoot) {
    testsupport::TempDir dir;
    // Records its arguments.
    WriteFakeConverter(dir.path(),
                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${0%/*}/args.txt\"\n");
    testsupport::WriteTextDocument(dir / "-notes.fodt", 1, "Relative");

    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    int code = -1;
    {
        const ScopedEnv relativeRoot("TOLVANE_ROOT", "root");
        code = Convert("-notes.fodt", "-notes.pdf", dir / "fake.ps4");
    }
    fs::current_path(before);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(dir / "-notes.pdf"));

    std::istringstream args(testsupport::ReadFile(dir / "args.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(args, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    const std::string profileUrl = "-env:UserInstallation=file:///";
    EXPECT_EQ(lines[0].compare(0, profileUrl.size(), profileUrl), 0) << lines[0];
    const auto outdir = std::find(lines.begin(), lines.end(), "--outdir");
    ASSERT_NE(outdir, lines.end());
    ASSERT_NE(outdir + 1, lines.end());
    EXPECT_EQ((outdir + 1)->front(), '/');
    EXPECT_EQ(lines.back().front(), '/');
    EXPECT_EQ(lines.back().find("-notes"), std::string::npos) << lines.back();
}
