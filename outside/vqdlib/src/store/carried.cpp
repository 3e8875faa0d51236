/*
 * Keeps the bytes of carried files out of memory and moves them in pieces of at most 256 KiB. A
 * file copied in goes into a temporary file that no name reaches; a file loaded from a package is
 * read back from its SQLite blob row; a file saved out is written to a temporary file and then
 * renamed over the target. Each CarriedFile reads through an Origin, a CopyOrigin over the
 * temporary file or a RowOrigin over a package row, and after a save MoveWritten points the
 * written files at the rows of the package just saved.
 */
#include "store/carried.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "fileio.h"
#include "store/readconnection.h"
#include "store/tempfile.h"
#include "win32/folders.h"
#include "win32/read_at.h"
#include "win32/regular_file.h"
#include "win32/write_all.h"

namespace vqd::store {
namespace {

// The most of a file held in memory at once.
constexpr std::uint64_t kChunkBytes = 256 << 10;

// For example, 600 KiB left gives a 256 KiB chunk, and 10 bytes left gives 10.
std::size_t ChunkOf(std::uint64_t left) {
    return static_cast<std::size_t>(std::min(left, kChunkBytes));
}

void WriteChunk(int fd, const char* data, std::size_t size) {
    if (!win32::WriteAll(fd, data, size)) Throw(FromErrno(errno), u"The file cannot be written");
}

// Reads size bytes of fd from its start; fewer only when the file ends.
std::uint64_t ReadFd(int fd, std::uint64_t size, const ChunkSink& sink) {
    std::vector<char> buffer(ChunkOf(size));
    std::uint64_t done = 0;
    while (done < size) {
        const std::int64_t got = win32::ReadAt(fd, buffer.data(), ChunkOf(size - done), done);
        if (got < 0) Throw(FromErrno(errno), u"The file cannot be read");
        // A zero-byte read means the file ended early, so the loop stops and the shorter count is
        // returned.
        if (got == 0) break;
        sink(buffer.data(), static_cast<std::size_t>(got));
        done += static_cast<std::uint64_t>(got);
    }
    return done;
}

// A private copy in a temporary file without a name.
class CopyOrigin final : public Origin {
public:
    explicit CopyOrigin(win32::UniqueFd fd) : m_fd(std::move(fd)) {}
    void Read(std::uint64_t size, const ChunkSink& sink) const override {
        // A temporary copy that yields fewer bytes than its recorded size is an error, never
        // silent truncation.
        if (ReadFd(m_fd.get(), size, sink) != size) Throw(E_FAIL, u"The copy of the file is short");
    }

private:
    win32::UniqueFd m_fd;
};

// Sharing PackageRows keeps the reopened package descriptor open for as long as any carried file
// reads from it.
class RowOrigin final : public Origin {
public:
    RowOrigin(std::shared_ptr<const PackageRows> rows, std::string table, std::string column,
              sqlite3_int64 rowid)
        : m_rows(std::move(rows)),
          m_table(std::move(table)),
          m_column(std::move(column)),
          m_rowid(rowid) {}
    void Read(std::uint64_t size, const ChunkSink& sink) const override {
        m_rows->Read(m_table, m_column, m_rowid, size, sink);
    }

private:
    std::shared_ptr<const PackageRows> m_rows;
    std::string m_table;
    std::string m_column;
    sqlite3_int64 m_rowid;
};

// A file no name reaches, in this process's private temporary folder.
win32::UniqueFd NamelessTempFile() {
    std::string folder = win32::LocationPath(win32::Location::Temp);
    if (folder.empty()) folder = std::filesystem::temp_directory_path().string();
    // O_TMPFILE makes a file with no name in the folder, readable only by this user (0600).
    win32::UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd) return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/vqd-XXXXXX";
    fd = win32::UniqueFd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd) Throw(FromErrno(errno), u"No temporary copy of the file can be made");
    ::unlink(name.c_str());
    return fd;
}

struct BlobCloser {
    void operator()(sqlite3_blob* blob) const { sqlite3_blob_close(blob); }
};
using Blob = std::unique_ptr<sqlite3_blob, BlobCloser>;

Blob OpenBlob(sqlite3* db, const std::string& table, const std::string& column, sqlite3_int64 rowid,
              bool write) {
    sqlite3_blob* raw = nullptr;
    const int rc =
        sqlite3_blob_open(db, "main", table.c_str(), column.c_str(), rowid, write ? 1 : 0, &raw);
    // The handle is wrapped before Check, so any handle set by sqlite3_blob_open is closed if
    // Check throws.
    Blob blob(raw);
    Check(db, rc);
    return blob;
}

}  // namespace

// Opening /proc/self/fd gives a new read-only descriptor with its own position. The device and
// inode test makes sure it is the same file the lock holds, even if the path was renamed. On a
// mismatch it gives null with errno set to ESTALE.
std::shared_ptr<const PackageRows> PackageRows::Reopen(int lockFd) {
    win32::UniqueFd fd(
        ::open(("/proc/self/fd/" + std::to_string(lockFd)).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat mine {};
    struct stat locked {};
    // The same file, whatever names it now.
    if (!fd || ::fstat(fd.get(), &mine) != 0 || ::fstat(lockFd, &locked) != 0 ||
        mine.st_dev != locked.st_dev || mine.st_ino != locked.st_ino) {
        if (fd) errno = ESTALE;
        return nullptr;
    }
    return std::make_shared<const PackageRows>(std::move(fd));
}

void PackageRows::Read(const std::string& table, const std::string& column, sqlite3_int64 rowid,
                       std::uint64_t size, const ChunkSink& sink) const {
    // Each read opens its own connection over the shared descriptor, so carried files do not share
    // one SQLite connection.
    const ReadConnection db(m_fd.get());
    ReadBlob(db.get(), table, column, rowid, size, sink);
}

std::shared_ptr<const CarriedFile> RowFile(std::shared_ptr<const PackageRows> rows,
                                           std::string table, std::string column,
                                           sqlite3_int64 rowid, std::uint64_t size) {
    return std::make_shared<const CarriedFile>(
        size, std::make_shared<const RowOrigin>(std::move(rows), std::move(table),
                                                std::move(column), rowid));
}

void ReadBlob(sqlite3* db, const std::string& table, const std::string& column, sqlite3_int64 rowid,
              std::uint64_t size, const ChunkSink& sink) {
    const Blob blob = OpenBlob(db, table, column, rowid, false);
    // A blob whose length differs from the recorded size marks the package as damaged before any
    // byte reaches the sink.
    if (static_cast<std::uint64_t>(sqlite3_blob_bytes(blob.get())) != size) ThrowDamaged();
    std::vector<char> buffer(ChunkOf(size));
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t chunk = ChunkOf(size - done);
        Check(db, sqlite3_blob_read(blob.get(), buffer.data(), static_cast<int>(chunk),
                                    static_cast<int>(done)));
        sink(buffer.data(), chunk);
        done += chunk;
    }
}

// sqlite3_blob_write cannot grow a blob, so the row must already hold a blob of the file's size;
// done tracks the offset of each chunk.
void WriteBlob(sqlite3* db, const std::string& table, const std::string& column,
               sqlite3_int64 rowid, const CarriedFile& file) {
    const Blob blob = OpenBlob(db, table, column, rowid, true);
    std::uint64_t done = 0;
    file.Read([&](const char* data, std::size_t size) {
        Check(db,
              sqlite3_blob_write(blob.get(), data, static_cast<int>(size), static_cast<int>(done)));
        done += size;
    });
}

void MoveWritten(const std::vector<WrittenFile>& written, int lockFd) {
    if (written.empty()) return;
    const auto rows = PackageRows::Reopen(lockFd);
    // If the package cannot be reopened, the written files keep reading from their earlier
    // origins.
    if (!rows) return;
    for (const WrittenFile& w : written) {
        w.file->MoveTo(std::make_shared<const RowOrigin>(rows, w.table, w.column, w.rowid));
    }
}

std::shared_ptr<const CarriedFile> CopyIn(const std::string& path, std::uint64_t limit) {
    const win32::UniqueFd in = win32::OpenRegularFile(path, O_RDONLY);
    if (!in) Throw(FromErrno(errno), u"The file cannot be opened");
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) Throw(FromErrno(errno), u"The file cannot be read");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // The limit is checked on the size at open time, before any temporary file is made.
    if (size > limit) Throw(E_INVALIDARG, u"The file is too large");
    win32::UniqueFd copy = NamelessTempFile();
    // A file that shrank while it was read keeps what is there.
    const std::uint64_t copied = ReadFd(
        in.get(), size, [&](const char* data, std::size_t n) { WriteChunk(copy.get(), data, n); });
    return std::make_shared<const CarriedFile>(copied,
                                               std::make_shared<const CopyOrigin>(std::move(copy)));
}

// Writes into a temporary file and renames it over path. If anything throws before the rename, the
// target keeps its old contents.
void CopyOut(const CarriedFile& file, const std::string& path) {
    RemoveStaleTempFiles(path);
    TempFile temp(path);
    file.Read([&](const char* data, std::size_t size) { WriteChunk(temp.fd(), data, size); });
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        Throw(FromErrno(errno), u"The file cannot be replaced");
    }
    temp.Placed();
}

}  // namespace vqd::store
