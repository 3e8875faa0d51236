// The package file: what is saved reads back whole in another process, saves
// are atomic, the lock is seen from outside and progress reaches the host's
// entry points.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "com/runtime.h"
#include "fixture.h"
#include "testsupport/freshprocess.h"
#include "vqdlib/inject.h"

using namespace vqdtest;
using testsupport::FreshCase;
using testsupport::ReadFile;
using testsupport::RunFreshCase;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class PackageFile : public ::testing::Test {
protected:
    void SetUp() override {
        Progress() = {};
        package = NewPackage();
        ASSERT_TRUE(package);
        doc = NewDocument(package);
        BuildSample(doc, dir.path());
        expected = Dump(doc, dir.path());
    }
    void TearDown() override { VqdLibInjectFailure(nullptr, S_OK, 0); }

    HRESULT Save(const std::filesystem::path& path) { return package->Save(Wide(path).c_str()); }
    HRESULT Open(const IPackagePtr& into, const std::filesystem::path& path) {
        return into->Open(Wide(path).c_str());
    }

    TempDir dir;
    IPackagePtr package;
    IDocumentPtr doc;
    std::string expected;
    std::filesystem::path file = dir / "run.vqd";
};

TEST_F(PackageFile, EverythingReadsBackInAFreshProcess) {
    ASSERT_EQ(Save(file), S_OK) << ErrorDescription();
    // The sample's source files were deleted after being added: the package
    // carries its own copies.
    EXPECT_NE(expected.find("\"pdf_0\" pages 3 bytes \"%PDF-1.4\\n\\0\\xFF binary\""),
              std::string::npos)
        << expected;
    const auto expectedFile = dir / "expected.txt";
    WriteFile(expectedFile, expected);
    // The child opens the file while this process holds it: release it first.
    NewDocument(package);
    std::string output;
    EXPECT_TRUE(
        RunFreshCase("VerifyPackage", output,
                     {"VQD_PACKAGE=" + file.string(), "VQD_EXPECTED=" + expectedFile.string()}))
        << output;
}

// In a child: the package reads back as the parent dumped it.
void VerifyPackage() {
    TempDir scratch;
    const auto package = NewPackage();
    ASSERT_EQ(package->Open(Wide(std::getenv("VQD_PACKAGE")).c_str()), S_OK) << ErrorDescription();
    EXPECT_EQ(Dump(CurrentDocument(package), scratch.path()),
              ReadFile(std::getenv("VQD_EXPECTED")));
}

TEST_F(PackageFile, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    ASSERT_EQ(Save(file), S_OK);
    const std::string before = ReadFile(file);
    AddMail(doc);
    const HRESULT diskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    struct Case {
        const char* point;
        int after;
    };
    for (const Case& c : {Case{"save.write", 0}, Case{"save.write", 4}, Case{"save.sync", 0},
                          Case{"save.rename", 0}, Case{"Package.Save", 0}}) {
        SCOPED_TRACE(std::string(c.point) + " after " + std::to_string(c.after));
        VqdLibInjectFailure(c.point, diskFull, c.after);
        EXPECT_EQ(Save(file), diskFull);
        EXPECT_FALSE(ErrorDescription().empty());
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_TRUE(TempFilesNextTo(file).empty());
    }
    // The package still saves, and the file then holds the change.
    ASSERT_EQ(Save(file), S_OK);
    EXPECT_NE(ReadFile(file), before);
}

TEST_F(PackageFile, SaveKilledMidWriteLeavesTheOldFileAndTheNextOpenClearsUp) {
    ASSERT_EQ(Save(file), S_OK);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AddMail(doc);
        VqdLibInjectStop("save.write", 3);
        package->Save(Wide(file).c_str());
        ::_exit(0);  // not reached: the save stops and is killed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    // The new file is half written next to the target when the process dies.
    // While the save lives it holds that file, which an open leaves alone.
    const auto temps = TempFilesNextTo(file);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(VqdLibIsFileInUse(Wide(temps[0]).c_str()));
    EXPECT_EQ(Open(package, file), S_OK);
    EXPECT_EQ(TempFilesNextTo(file), temps);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    NewDocument(package);
    const auto reader = NewPackage();
    ASSERT_EQ(Open(reader, file), S_OK) << ErrorDescription();
    EXPECT_EQ(Dump(CurrentDocument(reader), dir.path()), expected);
    EXPECT_TRUE(TempFilesNextTo(file).empty());
}

// Opening or saving a package removes the temporary files that saves of it
// left when they died, and nothing else.
TEST_F(PackageFile, OnlyStaleTemporaryFilesOfThePackageAreRemoved) {
    ASSERT_EQ(Save(file), S_OK);
    const auto stale = dir / ".run.vqd.0123456789abcdef.tmp";
    std::vector<std::filesystem::path> kept;
    for (const char* name :
         {".run.vqd.0123456789ABCDEF.tmp", ".run.vqd.0123.tmp", ".run.vqd.0123456789abcdef.tmp.bak",
          ".copy.vqd.0123456789abcdef.tmp", "run.vqd.0123456789abcdef.tmp", "target.txt"}) {
        kept.push_back(dir / name);
        WriteFile(kept.back(), "x");
    }
    // One that a save under way holds.
    kept.push_back(dir / ".run.vqd.fedcba9876543210.tmp");
    WriteFile(kept.back(), "x");
    const int holder = ::open(kept.back().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // A link and a FIFO named as ours.
    kept.push_back(dir / ".run.vqd.1111111111111111.tmp");
    std::filesystem::create_symlink(dir / "target.txt", kept.back());
    kept.push_back(dir / ".run.vqd.2222222222222222.tmp");
    ASSERT_EQ(::mkfifo(kept.back().c_str(), 0600), 0);
    // Another user's (only the super-user can make one here).
    const auto foreign = dir / ".run.vqd.3333333333333333.tmp";
    WriteFile(foreign, "x");
    if (::chown(foreign.c_str(), 4242, 4242) == 0) {
        kept.push_back(foreign);
    } else {
        std::filesystem::remove(foreign);
    }

    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "open" : "save");
        WriteFile(stale, "left by a save that died");
        ASSERT_EQ(opening ? Open(package, file) : Save(file), S_OK) << ErrorDescription();
        EXPECT_FALSE(std::filesystem::exists(stale));
        for (const auto& path : kept) {
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
        }
    }
    ::close(holder);
}

TEST_F(PackageFile, SavingToANewPathLeavesTheOldFileUntouched) {
    ASSERT_EQ(Save(file), S_OK);
    const std::string before = ReadFile(file);
    AddMail(doc);
    const auto other = dir / "copy.vqd";
    ASSERT_EQ(Save(other), S_OK);
    EXPECT_EQ(ReadFile(file), before);
    // The lock moved with the document to the new file.
    EXPECT_FALSE(VqdLibIsFileInUse(Wide(file).c_str()));
    EXPECT_TRUE(VqdLibIsFileInUse(Wide(other).c_str()));
}

TEST_F(PackageFile, SavingThroughALinkReplacesItsTargetAndKeepsTheLink) {
    namespace fs = std::filesystem;
    ASSERT_EQ(Save(file), S_OK);
    const std::string before = ReadFile(file);
    // A chain: an absolute link to a relative one in another folder.
    fs::create_directory(dir / "links");
    fs::create_symlink("../run.vqd", dir / "links" / "near.vqd");
    fs::create_symlink(dir / "links" / "near.vqd", dir / "far.vqd");
    AddMail(doc);
    ASSERT_EQ(Save(dir / "far.vqd"), S_OK) << ErrorDescription();
    EXPECT_TRUE(fs::is_symlink(dir / "far.vqd"));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "near.vqd"));
    EXPECT_NE(ReadFile(file), before);
    // Nothing was left beside the links.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "links"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"near.vqd"});
    // The saved file is the one the document holds.
    EXPECT_TRUE(VqdLibIsFileInUse(Wide(file).c_str()));
}

TEST_F(PackageFile, AReplacedFileKeepsItsModeAndNoExportOverwritesIt) {
    ASSERT_EQ(Save(file), S_OK);
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    AddMail(doc);
    ASSERT_EQ(Save(file), S_OK);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string saved = ReadFile(file);
    IPdfSourceListPtr sources;
    ASSERT_EQ(doc->GetPdfSources(&sources), S_OK);
    IPdfSourcePtr source;
    ASSERT_EQ(sources->GetSource(0, &source), S_OK);
    ICsvHolderPtr holder;
    ASSERT_EQ(doc->GetAddressCsv(&holder), S_OK);
    ICsvItemPtr item;
    ASSERT_EQ(holder->GetCurrentItem(&item), S_OK);
    ASSERT_TRUE(item);
    EXPECT_EQ(source->SaveAs(Wide(file).c_str()), VQD_E_INUSE);
    EXPECT_EQ(item->SaveAs(Wide(file).c_str()), VQD_E_INUSE);
    EXPECT_EQ(ReadFile(file), saved);
}

TEST_F(PackageFile, TheLockIsSeenFromAnotherProcess) {
    ASSERT_EQ(Save(file), S_OK);
    const auto probe = [&](const char* inUse) {
        SCOPED_TRACE(std::string("in use: ") + inUse);
        std::string output;
        EXPECT_TRUE(
            RunFreshCase("ProbeLock", output,
                         {"VQD_PACKAGE=" + file.string(), std::string("VQD_IN_USE=") + inUse}))
            << output;
    };
    probe("1");
    // Reopening our own file keeps the lock and reads through it.
    ASSERT_EQ(Open(package, file), S_OK);
    probe("1");
    NewDocument(package);
    probe("0");
}

// In a child: with VQD_IN_USE=1 the package is another process's and the
// open is refused; with 0 it is free and opens. Either way it is then in use.
void ProbeLock() {
    const std::u16string path = Wide(std::getenv("VQD_PACKAGE"));
    const bool inUse = std::string(std::getenv("VQD_IN_USE")) == "1";
    const auto package = NewPackage();
    EXPECT_EQ(package->Open(path.c_str()), inUse ? VQD_E_INUSE : S_OK);
    EXPECT_TRUE(VqdLibIsFileInUse(path.c_str()));
}

const FreshCase kFreshCases[] = {
    {"VerifyPackage", &VerifyPackage},
    {"ProbeLock", &ProbeLock},
};
[[maybe_unused]] const bool kInChild =
    testsupport::RegisterFreshCase(kFreshCases, std::size(kFreshCases));

TEST_F(PackageFile, ProgressStepsArriveAndAStopAborts) {
    ASSERT_EQ(Save(file), S_OK);
    const std::vector<double> saveSteps = Progress().save;
    const auto other = dir / "other.vqd";
    ASSERT_EQ(Save(other), S_OK);  // the lock moves to the other file
    Progress() = {};
    const auto reader = NewPackage();
    ASSERT_EQ(Open(reader, file), S_OK);
    for (const auto& steps : {saveSteps, Progress().open}) {
        ASSERT_GE(steps.size(), 5u);
        EXPECT_EQ(steps.front(), 0.0);
        EXPECT_EQ(steps.back(), 100.0);
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    }
    // A stop while saving: the file stays, nothing is left behind.
    const std::string before = ReadFile(file);
    NewDocument(reader);
    AddMail(doc);
    Progress() = {};
    Progress().stopAtSaveCall = 3;
    EXPECT_EQ(Save(file), E_ABORT);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(TempFilesNextTo(file).empty());
    // A stop while opening: the open package stays as it was.
    const std::string current = Dump(doc, dir.path());
    Progress() = {};
    Progress().stopAtOpenCall = 2;
    EXPECT_EQ(Open(package, file), E_ABORT);
    EXPECT_EQ(Dump(CurrentDocument(package), dir.path()), current);
    EXPECT_TRUE(VqdLibIsFileInUse(Wide(other).c_str()));
    EXPECT_FALSE(VqdLibIsFileInUse(Wide(file).c_str()));
}

TEST(Activation, OnlyTheOwnManagerTypeRegistersTheClass) {
    EXPECT_EQ(TolvaneAppDomainStart(u"Some.Other.Manager"), E_INVALIDARG);
    EXPECT_EQ(TolvaneAppDomainStart(nullptr), E_INVALIDARG);
    const HRESULT first = TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE);
    EXPECT_TRUE(first == S_OK || first == S_FALSE);
    EXPECT_EQ(TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE), S_FALSE);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_OrvexPackage, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&unknown)),
              S_OK);
    void* other = nullptr;
    EXPECT_EQ(unknown->QueryInterface(IID_IDocument, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    IPackage* package = nullptr;
    EXPECT_EQ(unknown->QueryInterface(IID_IPackage, reinterpret_cast<void**>(&package)), S_OK);
    IDocument* none = nullptr;
    EXPECT_EQ(package->GetCurrentDocument(&none), S_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(package->Save(u"/nonexistent/x.vqd"), E_UNEXPECTED);
    package->Release();
    EXPECT_EQ(unknown->Release(), 0u);
}

}  // namespace
