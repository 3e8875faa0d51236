/*
 * Converts one document to PDF. ConvertDocument makes both paths absolute and checks them, then
 * copies the source into a fresh work folder, hashing it as it goes. A cache key comes from that
 * hash, the extension and the converter program. On a cache hit the kept PDF is copied to the
 * output. Otherwise the copy is checked, converted while a profile is held, copied to the output
 * and moved into the cache. Each failure returns a PtlDrvErrorCode, and the work folder and
 * anything left in it are removed on return.
 */
#include "conversion.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "cache.h"
#include "file_copy.h"
#include "inject.h"
#include "locations.h"
#include "pdfdriver/exception.h"
#include "process.h"
#include "profile.h"
#include "source_check.h"
#include "win32/unique_fd.h"

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;

// The converter's message for a source it could not open.
constexpr std::string_view kNotLoaded = "source file could not be loaded";
constexpr std::size_t kMaxLog = 64u << 10;
constexpr std::size_t kMaxExtension = 10;

// A folder of one conversion in the private folder, removed with its
// contents.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& privateFolder) {
        std::string pattern = privateFolder + "/work-XXXXXX";
        // mkdtemp fills in the Xs in place; on failure m_path stays empty, which ConvertDocument
        // treats as a system error.
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The source's extension in lower case when it is a short plain one: the
// converter reads it as a hint to the kind.
std::string Extension(const std::string& source) {
    // "Report.DOCX" gives "docx". An extension with a hyphen, such as "tar-gz", or one over ten
    // characters gives empty, as does a name without an extension.
    std::string extension = fs::path(source).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    const bool plain = extension.size() <= kMaxExtension &&
                       std::all_of(extension.begin(), extension.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0; });
    if (!plain) return {};
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

int CheckPaths(const std::string& source, const std::string& output) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PTLDRV_ERR_SOURCE_MISSING
                                                   : PTLDRV_ERR_UNREADABLE;
    if (!S_ISREG(st.st_mode)) return PTLDRV_ERR_UNREADABLE;
    const fs::path parent = fs::path(output).parent_path();
    // An output that ends in a slash has no file name; the parent, after stat follows links, must
    // be an existing folder.
    if (fs::path(output).filename().empty() || ::stat(parent.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        return PTLDRV_ERR_OUTPUT_PATH;
    return PTLDRV_OK;
}

// Copies the source into the work folder; the SHA-256 of its bytes, or
// empty when it cannot be read.
std::string CopySource(const std::string& source, const std::string& copy) {
    // O_EXCL in a fresh work folder makes the copy a new file. The hash covers the bytes as
    // copied, so the key matches what the converter reads even if the source changes meanwhile.
    const win32::UniqueFd out(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    Sha256 hash;
    const auto add = [&hash](const unsigned char* bytes, std::size_t size) {
        hash.Add(bytes, size);
    };
    if (!out || !CopyInto(source, out.get(), add)) return {};
    return hash.Hex();
}

// What decides the PDF: the bytes, the kind the extension names, the
// converter.
std::string CacheKey(const std::string& contentHash, const std::string& extension,
                     const DriverValues& values) {
    Sha256 key;
    key.Add(contentHash);
    // The newlines keep the parts apart, so extension "ab" with program "c" gives a different key
    // from "a" with "bc".
    key.Add(std::string_view("\n", 1));
    key.Add(extension);
    key.Add(std::string_view("\n", 1));
    key.Add(values.program);
    return key.Hex();
}

std::string ReadLog(const std::string& path) {
    const win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string log(kMaxLog, '\0');
    // A single read of at most 64 KiB, so only that much of the log is searched.
    const ssize_t n = fd ? ::read(fd.get(), log.data(), log.size()) : -1;
    log.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return log;
}

bool IsPdf(const std::string& path) {
    const win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char head[5] = {};
    return fd && ::read(fd.get(), head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
           std::string_view(head, sizeof head) == "%PDF-";
}

int Outcome(const ProcessOutcome& run, const std::string& pdf, const std::string& logPath) {
    using End = ProcessOutcome::End;
    switch (run.end) {
        case End::NotStarted:
            return run.status == ENOENT || run.status == ENOTDIR || run.status == EACCES
                       ? PTLDRV_ERR_CONVERTER_MISSING
                       : PTLDRV_ERR_SYSTEM;
        case End::TimedOut:
            return PTLDRV_ERR_TIMEOUT;
        case End::Signalled:
            return PTLDRV_ERR_CONVERTER_FAILED;
        case End::Exited:
            break;
    }
    if (run.status == 0 && IsPdf(pdf)) return PTLDRV_OK;
    // The log message outranks the exit status, so a source that could not be loaded is reported
    // as unreadable even on a zero exit; otherwise a zero exit without a PDF means missing output.
    if (ReadLog(logPath).find(kNotLoaded) != std::string::npos) return PTLDRV_ERR_UNREADABLE;
    return run.status != 0 ? PTLDRV_ERR_CONVERTER_FAILED : PTLDRV_ERR_OUTPUT_MISSING;
}

// Runs the converter on the copy in the work folder; the PDF lands there.
int RunConverter(const std::string& privateFolder, const std::string& work, const std::string& copy,
                 const std::string& pdf, const DriverValues& values) {
    ProfileHold profile;
    if (const int code =
            profile.Acquire(privateFolder, std::chrono::seconds(values.busyWaitSeconds)))
        return code;
    // The profile's URL gives the converter its own user installation for the run. The converter
    // writes into work, naming the PDF after the copy, which is why it is expected at source.pdf.
    const std::vector<std::string> args = {values.program,
                                           "-env:UserInstallation=" + profile.Url(),
                                           "--headless",
                                           "--invisible",
                                           "--nologo",
                                           "--norestore",
                                           "--nodefault",
                                           "--nofirststartwizard",
                                           "--convert-to",
                                           "pdf",
                                           "--outdir",
                                           work,
                                           copy};
    const std::string logPath = work + "/converter.log";
    const ProcessOutcome run =
        RunInOwnGroup(args, logPath, std::chrono::seconds(InjectedTimeout(values.timeoutSeconds)));
    profile.ClearStaleLock();
    return Outcome(run, pdf, logPath);
}

}  // namespace

int ConvertDocument(const std::string& source, const std::string& output,
                    const DriverValues& values) {
    std::error_code ec;
    // When fs::absolute fails it returns an empty path, which stat rejects with ENOENT, so
    // CheckPaths reports a missing source.
    const std::string sourcePath = fs::absolute(source, ec).string();
    const std::string outputPath = fs::absolute(output, ec).string();
    if (const int code = CheckPaths(sourcePath, outputPath)) return code;
    const std::string privateFolder = PrivateFolder();
    if (privateFolder.empty()) return PTLDRV_ERR_SYSTEM;
    const WorkFolder work(privateFolder);
    if (work.path().empty()) return PTLDRV_ERR_SYSTEM;

    const std::string extension = Extension(sourcePath);
    const std::string copy = work.path() + "/source" + (extension.empty() ? "" : "." + extension);
    const std::string contentHash = CopySource(sourcePath, copy);
    if (contentHash.empty()) return PTLDRV_ERR_UNREADABLE;

    const ConversionCache cache(CacheFolder());
    const std::string key = CacheKey(contentHash, extension, values);
    // An entry another run removed, or that no longer matches, is converted.
    if (cache.PlaceCopy(key, outputPath)) return PTLDRV_OK;
    if (const int code = CheckSource(copy, extension)) return code;
    const std::string pdf = work.path() + "/source.pdf";
    if (const int code = RunConverter(privateFolder, work.path(), copy, pdf, values)) return code;
    // The PDF is copied rather than moved because Store then moves the same file into the cache.
    // Store's result is ignored since the output is already in place, and a PDF it does not take
    // is removed with the work folder.
    if (!PlaceFile(pdf, outputPath, Placement::Copy)) return PTLDRV_ERR_OUTPUT_PATH;
    cache.Store(pdf, key);
    return PTLDRV_OK;
}

}  // namespace PdfDrv::detail
