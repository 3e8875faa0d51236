// The package file: what is saved reads back whole in another process, saves
// are atomic, bad files are refused, the lock is seen from outside and
// progress reaches the host's entry points.
#include <signal.h>
#include <sqlite3.h>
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

TEST_F(PackageFile, SaveKilledMidWriteLeavesTheOldFile) {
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
    EXPECT_EQ(TempFilesNextTo(file).size(), 1u);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    NewDocument(package);
    const auto reader = NewPackage();
    ASSERT_EQ(Open(reader, file), S_OK) << ErrorDescription();
    EXPECT_EQ(Dump(CurrentDocument(reader), dir.path()), expected);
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

// Writes a changed copy of a saved package through SQLite.
void Patch(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(PackageFile, BadFilesAreRefusedAndChangeNothing) {
    const auto good = dir / "good.vqd";
    ASSERT_EQ(Save(good), S_OK);
    const std::string bytes = ReadFile(good);
    NewDocument(package);
    const auto spare = NewPackage();

    struct Case {
        const char* name;
        std::string bytes;
        const char* sql;  // applied to a copy of the good file
    };
    std::string otherVersion = bytes;
    otherVersion[63] = 2;  // user_version
    std::string damaged = bytes;
    for (std::size_t i = 4096; i < 8192; ++i) damaged[i] = static_cast<char>(i * 7);
    const std::vector<Case> cases = {
        {"text file", "just some text, not a package\n", nullptr},
        {"empty file", "", nullptr},
        {"other SQLite file", "", "PRAGMA application_id = 7"},
        {"unknown format version", otherVersion, nullptr},
        {"truncated", bytes.substr(0, bytes.size() / 2), nullptr},
        {"damaged page", damaged, nullptr},
        {"page position gap", bytes, "UPDATE pages SET position = 7 WHERE position = 1"},
        {"missing source", bytes, "DELETE FROM sources WHERE position = 0"},
        {"duplicate id", bytes, "UPDATE form_images SET id = (SELECT min(id) FROM pages)"},
    };
    // The open package, whose state must survive every refusal.
    ASSERT_EQ(Open(spare, good), S_OK);
    const std::string state = Dump(CurrentDocument(spare), dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bad = dir / "bad.vqd";
        WriteFile(bad, c.bytes);
        if (c.sql != nullptr) Patch(bad, c.sql);
        EXPECT_EQ(Open(spare, bad), VQD_E_BADFORMAT);
        EXPECT_FALSE(ErrorDescription().empty());
        EXPECT_FALSE(VqdLibIsFileInUse(Wide(bad).c_str()));
        EXPECT_TRUE(VqdLibIsFileInUse(Wide(good).c_str()));
        EXPECT_EQ(Dump(CurrentDocument(spare), dir.path()), state);
    }
    EXPECT_EQ(Open(spare, dir / "missing.vqd"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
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
