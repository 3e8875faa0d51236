#include "store/readconnection.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fileio.h"
#include "inject.h"
#include "store/descriptor_vfs.h"
#include "store/tables.h"
#include "win32/read_at.h"

namespace vqd::store {
namespace {

using Clock = std::chrono::steady_clock;
using Header = std::array<unsigned char, 100>;

// A read may take this long, and one second more for every so many bytes of
// the file (slow storage still reads a sound file in time).
constexpr auto kBudgetBase = std::chrono::seconds(10);
constexpr std::uint64_t kBudgetBytesPerSecond = 4u << 20;
// SQLite calls the budget check after this many of its steps.
constexpr int kBudgetSteps = 4096;
// The longest SQL statement (the package's own are a few KB).
constexpr int kMaxSqlBytes = 64 << 10;
// No value is longer than the file, nor than this when the file is smaller.
constexpr std::uint64_t kMinValueLimit = 64 << 10;

std::uint32_t BigEndian(const Header& bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
    return value;
}

void NotAPackage() {
    Throw(VQD_E_BADFORMAT, u"The file is not a package file");
}

// The database header: a SQLite file of our application id and format
// version, with a rollback journal (never a write-ahead log), a schema
// format SQLite knows, and as long as it says.
void CheckHeader(const Header& bytes, std::uint64_t fileBytes) {
    static constexpr char kMagic[] = "SQLite format 3";
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) NotAPackage();
    if (static_cast<int>(BigEndian(bytes, 68, 4)) != kApplicationId) NotAPackage();
    if (static_cast<int>(BigEndian(bytes, 60, 4)) != kFormatVersion) {
        Throw(VQD_E_BADFORMAT, u"The package file is of an unknown format version");
    }
    const std::uint32_t schemaFormat = BigEndian(bytes, 44, 4);
    if (BigEndian(bytes, 18, 2) != 0x0101 || schemaFormat < 1 || schemaFormat > 4) {
        ThrowDamaged();
    }
    std::uint32_t pageSize = BigEndian(bytes, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) ThrowDamaged();
    const std::uint64_t pages = BigEndian(bytes, 28, 4);
    const bool sizeValid = BigEndian(bytes, 92, 4) == BigEndian(bytes, 24, 4);
    if (fileBytes % pageSize != 0 || (sizeValid && pages * pageSize != fileBytes)) {
        ThrowDamaged();
    }
}

// The file's size, once its header has been checked.
std::uint64_t CheckedSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) Throw(FromErrno(errno), u"The package file cannot be read");
    Header header{};
    const std::int64_t got = win32::ReadAt(fd, header.data(), header.size(), 0);
    if (got < 0) Throw(FromErrno(errno), u"The package file cannot be read");
    if (static_cast<std::size_t>(got) < header.size()) NotAPackage();
    const auto size = static_cast<std::uint64_t>(info.st_size);
    CheckHeader(header, size);
    return size;
}

std::string_view Text(const Statement& stmt, int column) {
    const auto* text = sqlite3_column_text(stmt.get(), column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), column))};
}

// Every object of the schema is one of the package's tables, as the package
// library makes it, and every table is there.
void CheckSchema(sqlite3* db) {
    std::vector<std::pair<std::string_view, std::string>> expected;
    ForEachTable([&]<typename Row>() { expected.emplace_back(Row::table.name, CreateSql<Row>()); });
    Statement schema(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema");
    while (schema.Step()) {
        const std::string_view name = Text(schema, 1);
        const auto table = std::find_if(expected.begin(), expected.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        if (table == expected.end() || Text(schema, 0) != "table" || Text(schema, 2) != name ||
            Text(schema, 3) != table->second) {
            ThrowDamaged();
        }
        expected.erase(table);
    }
    if (!expected.empty()) ThrowDamaged();
}

}  // namespace

ReadConnection::ReadConnection(int fd) {
    const std::uint64_t fileBytes = CheckedSize(fd);
    m_deadline =
        Clock::now() + kBudgetBase + std::chrono::seconds(fileBytes / kBudgetBytesPerSecond);
    m_db = OpenDescriptor(fd, SQLITE_OPEN_NOMUTEX);
    Configure(fileBytes);
    CheckSchema(m_db.get());
}

void ReadConnection::Configure(std::uint64_t fileBytes) {
    sqlite3* db = m_db.get();
    for (const auto& [option, value] :
         {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}}) {
        Check(db, sqlite3_db_config(db, option, value, static_cast<int*>(nullptr)));
    }
    const auto valueLimit = std::min<std::uint64_t>(std::max(fileBytes, kMinValueLimit), INT_MAX);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(valueLimit));
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kMaxSqlBytes);
    sqlite3_progress_handler(db, kBudgetSteps, &ReadConnection::OverBudget, this);
    // Checks each page's cells as it is read, before they are used.
    Execute(db, "PRAGMA cell_size_check = ON");
}

int ReadConnection::OverBudget(void* self) {
    const auto* connection = static_cast<const ReadConnection*>(self);
    return Clock::now() > connection->m_deadline || inject::Check("open.budget") != S_OK ? 1 : 0;
}

}  // namespace vqd::store
