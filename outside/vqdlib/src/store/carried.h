// The files a package carries (PDF sources, the address CSV), kept on disk
// and never whole in memory. A file added since the last save is a private
// copy in a temporary file that no name reaches; a file of an opened or saved
// package is a blob of that package file, read with SQLite's incremental
// blob I/O from an open description of its own (the package's lock stays
// the package's). A carried file's bytes never change; a save moves every
// file it wrote to the new package file. Failures are thrown as StoreError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/sqlite.h"
#include "win32/unique_fd.h"

namespace vqd::store {

// Receives a file's bytes in order, a chunk at a time.
using ChunkSink = std::function<void(const char* data, std::size_t size)>;

// Where a carried file's bytes are read from.
class Origin {
public:
    virtual ~Origin() = default;
    // Gives sink exactly size bytes.
    virtual void Read(std::uint64_t size, const ChunkSink& sink) const = 0;
};

class CarriedFile {
public:
    CarriedFile(std::uint64_t size, std::shared_ptr<const Origin> origin)
        : m_size(size), m_origin(std::move(origin)) {}

    std::uint64_t size() const { return m_size; }
    void Read(const ChunkSink& sink) const { m_origin->Read(m_size, sink); }
    // The same bytes, read from elsewhere from now on (a save wrote them).
    void MoveTo(std::shared_ptr<const Origin> origin) const { m_origin = std::move(origin); }

private:
    std::uint64_t m_size;
    mutable std::shared_ptr<const Origin> m_origin;
};

// A package file as its carried files read it.
class PackageRows {
public:
    // Opens the file that the lock's descriptor has open anew (without the
    // lock); null with errno set when it cannot.
    static std::shared_ptr<const PackageRows> Reopen(int lockFd);
    explicit PackageRows(win32::UniqueFd fd) : m_fd(std::move(fd)) {}

    void Read(const std::string& table, const std::string& column, sqlite3_int64 rowid,
              std::uint64_t size, const ChunkSink& sink) const;

private:
    win32::UniqueFd m_fd;
};

// A row's blob of rows, as a carried file of size bytes.
std::shared_ptr<const CarriedFile> RowFile(std::shared_ptr<const PackageRows> rows,
                                           std::string table, std::string column,
                                           sqlite3_int64 rowid, std::uint64_t size);

// Reads a row's blob of size bytes through an open connection (damaged when
// it is another size or cannot be read).
void ReadBlob(sqlite3* db, const std::string& table, const std::string& column, sqlite3_int64 rowid,
              std::uint64_t size, const ChunkSink& sink);
// Writes file into a row's blob of its size (inserted as a zero blob).
void WriteBlob(sqlite3* db, const std::string& table, const std::string& column,
               sqlite3_int64 rowid, const CarriedFile& file);

// A file a save wrote, and where.
struct WrittenFile {
    std::shared_ptr<const CarriedFile> file;
    std::string table;
    std::string column;
    sqlite3_int64 rowid;
};
// Moves the written files to the package file that lockFd has open; files
// stay where they were read from when it cannot be opened anew.
void MoveWritten(const std::vector<WrittenFile>& written, int lockFd);

// A private copy of the regular file at path, of at most limit bytes
// (E_INVALIDARG for a larger one).
std::shared_ptr<const CarriedFile> CopyIn(const std::string& path, std::uint64_t limit);
// Writes file to path through a temporary file in the same folder renamed
// over it, so a reader of a file there never sees it change. Only a regular
// file is replaced (E_ACCESSDENIED).
void CopyOut(const CarriedFile& file, const std::string& path);

}  // namespace vqd::store
