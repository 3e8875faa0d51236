#include "store/packagefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "comobject.h"
#include "fileio.h"
#include "store/carried.h"
#include "store/document_io.h"
#include "store/readconnection.h"
#include "store/tempfile.h"

namespace vqd {
namespace {

using store::Throw;

// Reports progress and stops when asked.
void Report(const Progress& progress, double percent, const char16_t* stopped) {
    if (progress.Report(percent)) Throw(E_ABORT, stopped);
}

std::vector<store::WrittenFile> WriteDatabase(const std::string& path, const Document& doc,
                                              const Progress& progress) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    store::Db db(raw);
    store::Check(db.get(), rc);
    // The temporary file is flushed whole after the write; no journal is needed
    // since a failed write leaves only the temporary file broken.
    store::Execute(db.get(), "PRAGMA journal_mode = OFF");
    store::Execute(db.get(), "PRAGMA synchronous = OFF");
    store::Execute(db.get(), "PRAGMA locking_mode = EXCLUSIVE");
    auto written = store::WriteDocument(db.get(), doc, [&](int part, int parts) {
        Report(progress, 10.0 + 70.0 * part / parts, u"The save was stopped");
    });
    store::Check(db.get(), sqlite3_close(db.release()));
    return written;
}

void SyncFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The file is in place already; a folder that cannot be flushed leaves
    // the rename to the file system's own schedule.
    ::fsync(fd);
    ::close(fd);
}

// Run for reading a package file: whatever SQLite refuses in it (a missing
// table or column, a value too long, ...) is damage.
template <typename Body>
HRESULT RunReading(Body&& body) {
    return store::Run([&] {
        try {
            body();
        } catch (store::StoreError& error) {
            if (error.hr == E_FAIL || error.hr == E_INVALIDARG) store::ThrowDamaged();
            throw;
        }
    });
}

}  // namespace

HRESULT LoadPackage(const FileLock& lock, Document& doc, const Progress& progress) {
    return RunReading([&] {
        Report(progress, 0, u"The open was stopped");
        store::InjectAt("open.read");
        const store::ReadConnection db(lock.fd());
        Report(progress, 25, u"The open was stopped");
        const auto rows = store::PackageRows::Reopen(lock.fd());
        if (!rows) Throw(FromErrno(errno), u"The package file cannot be opened");
        store::ReadDocument(db.get(), rows, doc, [&](int part, int parts) {
            Report(progress, 25.0 + 65.0 * part / parts, u"The open was stopped");
        });
    });
}

HRESULT SavePackage(const std::string& path, const Document& doc, FileLock& lock,
                    const Progress& progress) {
    return store::Run([&] {
        Report(progress, 0, u"The save was stopped");
        store::RemoveStaleTempFiles(path);
        store::TempFile temp(path);
        const auto written = WriteDatabase(temp.path(), doc, progress);
        store::InjectAt("save.sync");
        if (::fsync(temp.fd()) != 0) Throw(FromErrno(errno), u"The package file cannot be written");
        Report(progress, 90, u"The save was stopped");
        store::InjectAt("save.rename");
        if (::rename(temp.path().c_str(), path.c_str()) != 0) {
            Throw(FromErrno(errno), u"The package file cannot be replaced");
        }
        FileLock placed = temp.Placed();
        SyncFolder(path);
        store::MoveWritten(written, placed.fd());
        lock = std::move(placed);
    });
}

}  // namespace vqd
