/*
 * Works out where the driver's files live: beside the loaded library, and under the user's
 * application data, temporary and cache folders, making the per-user folders it names.
 */
#include "locations.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "win32/folders.h"

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;

std::string LibraryFolder() {
    // dladdr on the address of a static in this library reports the file of the loaded library
    // itself, whichever program loaded it.
    static const char anchor = 0;
    Dl_info info{};
    if (::dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    return fs::absolute(info.dli_fname, ec).parent_path().string();
}

bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    struct stat st {};
    // An existing path counts only when it is a real folder, not a link to one (lstat), owned by
    // the effective user.
    return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

}  // namespace

std::string InstalledSettingsPath(const std::string& name) {
    // Worked out once per process; an empty folder gives an empty path, which ReadSettingsFile
    // treats as a missing file.
    static const std::string folder = LibraryFolder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

std::string PrinterSettingsPath() {
    const std::string appData = win32::LocationPath(win32::Location::LocalAppData);
    if (appData.empty()) return {};
    const std::string folder = appData + "/pdfdriver";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Any error while making the folder gives an empty path.
    return ec ? std::string() : folder + "/printer.ini";
}

std::string PrivateFolder() {
    const std::string temp = win32::LocationPath(win32::Location::Temp);
    if (temp.empty()) return {};
    // The converter is handed absolute paths only.
    std::error_code ec;
    const std::string folder = (fs::absolute(temp, ec) / "pdfdriver").string();
    if (ec) return {};
    return MakePrivateFolder(folder) ? folder : std::string();
}

}  // namespace PdfDrv::detail

namespace PdfDrv::detail {

std::string CacheFolder() {
    const std::string cache = win32::LocationPath(win32::Location::Cache);
    if (cache.empty()) return {};
    std::error_code ec;
    const std::string folder = (fs::absolute(cache, ec) / "pdfdriver").string();
    if (ec) return {};
    return MakePrivateFolder(folder) ? folder : std::string();
}

}  // namespace PdfDrv::detail
