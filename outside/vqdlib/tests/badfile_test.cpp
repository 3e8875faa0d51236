// Bad package files and paths: refused within seconds with the promised
// code, and nothing changes (neither the file nor the package that is open).
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "fixture.h"
#include "testsupport/intime.h"
#include "vqdlib/inject.h"

using namespace vqdtest;
using testsupport::InTime;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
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

    // What is wrong after a call that should have failed with expected: the
    // spare package still has the good file open, as it was.
    std::string Refused(HRESULT result, HRESULT expected) {
        if (result != expected) return "result " + Hex(result) + ", expected " + Hex(expected);
        if (!VqdLibIsFileInUse(Wide(good).c_str())) return "the good file was released";
        if (Dump(CurrentDocument(spare), dir.path()) != state) return "the open package changed";
        return {};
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

// The root page of a table of the package file at path.
std::uint32_t RootPage(const std::filesystem::path& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    const std::uint32_t root = sqlite3_step(stmt) == SQLITE_ROW
                                   ? static_cast<std::uint32_t>(sqlite3_column_int(stmt, 0))
                                   : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return root;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i, value >>= 8) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
    }
}

// An interior page of a table tree whose every cell (and right-most pointer)
// leads to the same child.
std::string InteriorPage(std::size_t pageSize, std::uint32_t child) {
    std::string page(pageSize, '\0');
    const std::size_t cells = (pageSize - 12) / 7;  // pointer and 5-byte cell each
    page[0] = 0x05;
    PutBigEndian(page, 3, static_cast<std::uint32_t>(cells), 2);
    PutBigEndian(page, 5, static_cast<std::uint32_t>(pageSize - 5 * cells), 2);
    PutBigEndian(page, 8, child, 4);
    for (std::size_t i = 0; i < cells; ++i) {
        const std::size_t cell = pageSize - 5 * (i + 1);
        PutBigEndian(page, 12 + 2 * i, static_cast<std::uint32_t>(cell), 2);
        PutBigEndian(page, cell, child, 4);
        page[cell + 4] = 1;  // key
    }
    return page;
}

// The package at path with its settings table made a three-level tree whose
// pages all lead to one copy of its leaf: a file of a few pages that walks
// to that one row hundreds of millions of times.
std::string RepeatedTree(const std::filesystem::path& path) {
    std::string bytes = ReadFile(path);
    const std::size_t pageSize =
        static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
    const std::uint32_t root = RootPage(path, "settings");
    const auto pages = static_cast<std::uint32_t>(bytes.size() / pageSize);
    const std::string leaf = bytes.substr((root - 1) * pageSize, pageSize);
    bytes.replace((root - 1) * pageSize, pageSize, InteriorPage(pageSize, pages + 3));
    bytes += leaf;                               // pages + 1
    bytes += InteriorPage(pageSize, pages + 1);  // pages + 2
    bytes += InteriorPage(pageSize, pages + 2);  // pages + 3
    PutBigEndian(bytes, 28, pages + 3, 4);
    return bytes;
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
        {"extra column", goodBytes, "ALTER TABLE trays ADD COLUMN extra INTEGER"},
        {"index", goodBytes, "CREATE INDEX page_ids ON pages (id)"},
        {"trigger", goodBytes, "CREATE TRIGGER t AFTER DELETE ON trays BEGIN DELETE FROM csv; END"},
        {"view beside the tables", goodBytes, "CREATE VIEW everything AS SELECT * FROM pages"},
        {"endless view", goodBytes,
         "ALTER TABLE settings RENAME TO s0; CREATE VIEW settings AS WITH RECURSIVE "
         "r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT s0.* FROM s0, r"},
        {"view of huge blobs", goodBytes,
         "ALTER TABLE sources RENAME TO s0; CREATE VIEW sources AS SELECT id, position, name, "
         "page_count, zeroblob(200000000) AS data FROM s0"},
        {"slow view", goodBytes,
         "ALTER TABLE csv RENAME TO c0; CREATE VIEW csv AS WITH RECURSIVE r(n) AS (SELECT 1 "
         "UNION ALL SELECT n + 1 FROM r WHERE n < 2000000000) SELECT c0.* FROM c0, r "
         "WHERE n = 2000000000"},
        {"repeated tree", RepeatedTree(good), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bad = dir / "bad.vqd";
        WriteFile(bad, c.bytes);
        if (c.sql != nullptr) Patch(bad, c.sql);
        const std::string before = ReadFile(bad);
        EXPECT_TRUE(InTime([&] {
            std::string problem = Refused(spare->Open(Wide(bad).c_str()), VQD_E_BADFORMAT);
            if (ErrorDescription().empty()) problem += " (no description)";
            if (VqdLibIsFileInUse(Wide(bad).c_str())) problem += " (the bad file is held)";
            return problem;
        }));
        EXPECT_EQ(ReadFile(bad), before);
    }
    EXPECT_EQ(spare->Open(Wide(dir / "missing.vqd").c_str()),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

// A read that takes longer than the file's size allows is stopped, and the
// file refused as damaged.
TEST_F(BadInput, AReadOverItsTimeBudgetIsRefused) {
    const auto maker = NewPackage();
    const IDocumentPtr doc = NewDocument(maker);
    for (int mail = 0; mail < 1000; ++mail) AddMail(doc);
    const auto many = dir / "many.vqd";
    ASSERT_EQ(maker->Save(Wide(many).c_str()), S_OK);
    NewDocument(maker);
    const std::string before = ReadFile(many);
    VqdLibInjectFailure("open.budget", E_FAIL, 0);
    EXPECT_EQ(Refused(spare->Open(Wide(many).c_str()), VQD_E_BADFORMAT), "");
    VqdLibInjectFailure(nullptr, S_OK, 0);
    EXPECT_EQ(ReadFile(many), before);
    EXPECT_EQ(spare->Open(Wide(many).c_str()), S_OK) << ErrorDescription();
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
        std::function<HRESULT()> call;  // E_ACCESSDENIED expected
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
        EXPECT_TRUE(InTime([&] { return Refused(c.call(), E_ACCESSDENIED); }));
        struct stat info {};
        ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
}

}  // namespace
