/*
 * Lets SQLite read a package file through a descriptor that is already open, by naming it
 * "fd-<descriptor>" to a read-only VFS registered beside the default one. OpenDescriptor builds
 * that name, and RegisteredVfs registers the VFS on first use. Open parses the descriptor into a
 * DescriptorFile, and every file method then reads or stats through that descriptor. Writes,
 * truncation and deletion report SQLITE_READONLY, while locks succeed without doing anything.
 * Closing the connection leaves the descriptor open for its owner.
 */
#include "store/descriptor_vfs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <mutex>
#include <string>

#include "win32/read_at.h"

namespace vqd::store {
namespace {

constexpr char kVfsName[] = "vqd-descriptor";
constexpr char kNamePrefix[] = "fd-";

// SQLite hands out a pointer to base, so base must stay first for the cast in Fd to reach fd;
// szOsFile gives SQLite room for the whole struct.
struct DescriptorFile {
    sqlite3_file base;
    int fd;
};

int Fd(sqlite3_file* file) {
    return reinterpret_cast<DescriptorFile*>(file)->fd;
}

// The descriptor belongs to the lock; closing the connection leaves it open.
int Close(sqlite3_file*) {
    return SQLITE_OK;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    const auto wanted = static_cast<std::size_t>(amount);
    const std::int64_t got =
        win32::ReadAt(Fd(file), buffer, wanted, static_cast<std::uint64_t>(offset));
    if (got < 0) return SQLITE_IOERR_READ;
    // For example, 4096 bytes asked at an offset with 1000 left gives got 1000, so the last 3096
    // bytes are zeroed and the short read is reported.
    if (static_cast<std::size_t>(got) == wanted) return SQLITE_OK;
    // SQLite expects the rest zeroed when the file ends early.
    std::memset(static_cast<char*>(buffer) + got, 0, wanted - static_cast<std::size_t>(got));
    return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}
int Truncate(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}
int Sync(sqlite3_file*, int) {
    // Nothing is ever written, so there is nothing to flush.
    return SQLITE_OK;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    struct stat info {};
    if (::fstat(Fd(file), &info) != 0) return SQLITE_IOERR_FSTAT;
    *size = info.st_size;
    return SQLITE_OK;
}

// The package's own lock keeps writers away.
int Lock(sqlite3_file*, int) {
    return SQLITE_OK;
}
int CheckReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int FileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}
int SectorSize(sqlite3_file*) {
    return 4096;
}
int DeviceCharacteristics(sqlite3_file*) {
    // Immutable tells SQLite the file cannot change, so it looks for no hot journal and takes no
    // locks of its own.
    return SQLITE_IOCAP_IMMUTABLE;
}

// Version 1: no shared memory (no write-ahead log) and no memory mapping.
const sqlite3_io_methods* Methods() {
    static const sqlite3_io_methods s_methods = [] {
        sqlite3_io_methods methods{};
        methods.iVersion = 1;
        methods.xClose = Close;
        methods.xRead = Read;
        methods.xWrite = Write;
        methods.xTruncate = Truncate;
        methods.xSync = Sync;
        methods.xFileSize = FileSize;
        methods.xLock = Lock;
        // Unlocking is the same no-op as locking.
        methods.xUnlock = Lock;
        methods.xCheckReservedLock = CheckReservedLock;
        methods.xFileControl = FileControl;
        methods.xSectorSize = SectorSize;
        methods.xDeviceCharacteristics = DeviceCharacteristics;
        return methods;
    }();
    return &s_methods;
}

sqlite3_vfs* Base(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// Opens the main database of a name "fd-<descriptor>"; nothing else.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // Left null on every failure, so SQLite does not call xClose on a file that was never opened.
    file->pMethods = nullptr;
    const std::size_t prefix = sizeof kNamePrefix - 1;
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || name == nullptr ||
        std::strncmp(name, kNamePrefix, prefix) != 0) {
        return SQLITE_CANTOPEN;
    }
    const char* digits = name + prefix;
    const char* end = digits + std::strlen(digits);
    int fd = -1;
    // "fd-12" gives 12; "fd-", "fd-12a" or digits too large for an int fail here, either through
    // the error code or through at not reaching end.
    if (const auto [at, ec] = std::from_chars(digits, end, fd); ec != std::errc() || at != end) {
        return SQLITE_CANTOPEN;
    }
    reinterpret_cast<DescriptorFile*>(file)->fd = fd;
    file->pMethods = Methods();
    // Reported read-only whatever flags were asked for.
    if (outFlags != nullptr) *outFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char*, int) {
    return SQLITE_READONLY;
}
// There are no journals or other files beside the descriptor.
int Access(sqlite3_vfs*, const char*, int, int* result) {
    *result = 0;
    return SQLITE_OK;
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    const std::size_t length = std::strlen(name);
    // size counts the terminator, so "fd-12" needs 6 bytes.
    if (length + 1 > static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}
void* DlOpen(sqlite3_vfs*, const char*) {
    return nullptr;
}
void DlError(sqlite3_vfs*, int size, char* message) {
    if (size > 0) message[0] = 0;
}
void (*DlSym(sqlite3_vfs*, void*, const char*))(void) {
    return nullptr;
}
void DlClose(sqlite3_vfs*, void*) {}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    // Randomness, sleep and time come from the default VFS saved in pAppData.
    return Base(vfs)->xRandomness(Base(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
    return Base(vfs)->xSleep(Base(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* now) {
    return Base(vfs)->xCurrentTime(Base(vfs), now);
}
int GetLastError(sqlite3_vfs*, int size, char* message) {
    if (size > 0) message[0] = 0;
    return 0;
}

// Registered once, beside the default file system (which stays the default).
const char* RegisteredVfs() {
    static std::once_flag s_once;
    static sqlite3_vfs s_vfs{};
    std::call_once(s_once, [] {
        s_vfs.iVersion = 1;
        s_vfs.szOsFile = sizeof(DescriptorFile);
        s_vfs.mxPathname = 64;
        s_vfs.zName = kVfsName;
        // Saved once, at registration, as the default VFS of that moment; Base reads it back.
        s_vfs.pAppData = sqlite3_vfs_find(nullptr);
        s_vfs.xOpen = Open;
        s_vfs.xDelete = Delete;
        s_vfs.xAccess = Access;
        s_vfs.xFullPathname = FullPathname;
        s_vfs.xDlOpen = DlOpen;
        s_vfs.xDlError = DlError;
        s_vfs.xDlSym = DlSym;
        s_vfs.xDlClose = DlClose;
        s_vfs.xRandomness = Randomness;
        s_vfs.xSleep = Sleep;
        s_vfs.xCurrentTime = CurrentTime;
        s_vfs.xGetLastError = GetLastError;
        // A second argument of 0 keeps the existing default VFS as the default.
        sqlite3_vfs_register(&s_vfs, 0);
    });
    return kVfsName;
}

}  // namespace

Db OpenDescriptor(int fd, int flags) {
    const std::string name = kNamePrefix + std::to_string(fd);
    sqlite3* raw = nullptr;
    // Read-only is always added to the caller's flags.
    const int rc =
        sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_READONLY, RegisteredVfs());
    // The handle is owned by db before Check runs, since sqlite3_open_v2 can return one even when
    // it fails.
    Db db(raw);
    Check(db.get(), rc);
    return db;
}

}  // namespace vqd::store
