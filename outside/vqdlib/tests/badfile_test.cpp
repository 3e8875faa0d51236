// Bad package files and paths: refused within seconds with the promised
// code, and nothing changes (neither the file nor the package that is open).
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "fixture.h"

using namespace vqdtest;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Runs body in a child process that is killed after a few seconds; true when
// body returned true in time. A fault that hangs then fails the test.
bool InTime(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A package that has the sample file open, whose state no bad input may
// change.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override {
        const auto maker = NewPackage();
        BuildSample(NewDocument(maker), dir.path());
        ASSERT_EQ(maker->Save(Wide(good).c_str()), S_OK) << ErrorDescription();
        NewDocument(maker);  // lets the spare package take the file
        goodBytes = ReadFile(good);
        ASSERT_EQ(spare->Open(Wide(good).c_str()), S_OK) << ErrorDescription();
        state = Dump(CurrentDocument(spare), dir.path());
    }

    // The spare package still has the good file open, as it was.
    void ExpectUnchanged() {
        EXPECT_TRUE(VqdLibIsFileInUse(Wide(good).c_str()));
        EXPECT_TRUE(Dump(CurrentDocument(spare), dir.path()) == state)
            << "the open package changed";
    }

    TempDir dir;
    std::filesystem::path good = dir / "good.vqd";
    std::string goodBytes;
    IPackagePtr spare = NewPackage();
    std::string state;
};

// Writes a changed copy of a saved package through SQLite.
void Patch(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(BadInput, DamagedFilesAreRefusedAsDamaged) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* sql;  // applied to a copy of the good file
    };
    std::string otherVersion = goodBytes;
    otherVersion[63] = 2;  // user_version
    std::string damaged = goodBytes;
    for (std::size_t i = 4096; i < 8192; ++i) damaged[i] = static_cast<char>(i * 7);
    std::string schemaFormat = goodBytes;
    schemaFormat[47] = 5;  // SQLite knows 1 to 4
    const std::vector<Case> cases = {
        {"text file", "just some text, not a package\n", nullptr},
        {"empty file", "", nullptr},
        {"other SQLite file", "", "PRAGMA application_id = 7"},
        {"unknown format version", otherVersion, nullptr},
        {"truncated", goodBytes.substr(0, goodBytes.size() / 2), nullptr},
        {"damaged page", damaged, nullptr},
        {"page position gap", goodBytes, "UPDATE pages SET position = 7 WHERE position = 1"},
        {"missing source", goodBytes, "DELETE FROM sources WHERE position = 0"},
        {"duplicate id", goodBytes, "UPDATE form_images SET id = (SELECT min(id) FROM pages)"},
        {"negative page count", goodBytes, "UPDATE sources SET page_count = -1 WHERE id = 2"},
        {"missing table", goodBytes, "DROP TABLE trays"},
        {"missing column", goodBytes, "ALTER TABLE sources DROP COLUMN page_count"},
        {"unknown schema format", schemaFormat, nullptr},
        {"write-ahead log", goodBytes, "PRAGMA journal_mode = WAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bad = dir / "bad.vqd";
        WriteFile(bad, c.bytes);
        if (c.sql != nullptr) Patch(bad, c.sql);
        const std::string before = ReadFile(bad);
        EXPECT_EQ(spare->Open(Wide(bad).c_str()), VQD_E_BADFORMAT);
        EXPECT_FALSE(ErrorDescription().empty());
        EXPECT_FALSE(VqdLibIsFileInUse(Wide(bad).c_str()));
        EXPECT_EQ(ReadFile(bad), before);
        ExpectUnchanged();
    }
    EXPECT_EQ(spare->Open(Wide(dir / "missing.vqd").c_str()),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

// Every operation that takes a path refuses a FIFO at once (it used to wait
// in open(2) for a writer or a reader that never comes).
TEST_F(BadInput, AFifoIsNoFile) {
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::u16string path = Wide(fifo);
    const IDocumentPtr doc = CurrentDocument(spare);
    IPdfSourceListPtr sources;
    ASSERT_EQ(doc->GetPdfSources(&sources), S_OK);
    IPdfSourcePtr source;
    ASSERT_EQ(sources->GetSource(0, &source), S_OK);
    ICsvHolderPtr holder;
    ASSERT_EQ(doc->GetAddressCsv(&holder), S_OK);
    ICsvItemPtr csv;
    ASSERT_EQ(holder->GetCurrentItem(&csv), S_OK);
    ASSERT_TRUE(csv);

    struct Case {
        const char* name;
        std::function<HRESULT()> call;
    };
    const std::vector<Case> cases = {
        {"open", [&] { return spare->Open(path.c_str()); }},
        {"in use", [&] { return VqdLibIsFileInUse(path.c_str()) ? S_OK : E_ACCESSDENIED; }},
        {"add source",
         [&] {
             IPdfSourcePtr added;
             return sources->AddSource(u"pdf_fifo", path.c_str(), &added);
         }},
        {"add CSV",
         [&] {
             ICsvItemPtr added;
             return holder->AddCsv(u"csv_fifo", path.c_str(), &added);
         }},
        {"source save as", [&] { return source->SaveAs(path.c_str()); }},
        {"CSV save as", [&] { return csv->SaveAs(path.c_str()); }},
        {"package save", [&] { return spare->Save(path.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(InTime([&] {
            return c.call() == E_ACCESSDENIED && Dump(doc, dir.path()) == state &&
                   VqdLibIsFileInUse(Wide(good).c_str());
        }));
        struct stat info {};
        ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
}

}  // namespace
