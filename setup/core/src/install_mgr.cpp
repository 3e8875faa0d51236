/*
 * CInstallMgr runs the installers carried as payloads, first writing each to a private staging
 * folder through CResourceMgr. The constructor prepares that folder and at once extracts the
 * application package to read its ProductCode, so an empty ProductCode means the folder, the
 * package or the query failed. InstallApplication and ExecuteMaintenance both build a source
 * folder under common application data named after that code; msiexec runs inside it. m_restart is
 * set by the driver and application installs and read by PromptRestart afterwards, and
 * m_manualCopy is removed after each msiexec run and again by the destructor.
 */
#include "setup/install_mgr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "msi/msiquery.h"
#include "setup/languages.h"
#include "setup/pdfdriver_setup.h"
#include "setup/results.h"
#include "setup/strings.h"
#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

constexpr WCHAR kRuntimeKey[] = u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";
// The runtime counts as installed when the Release value of kRuntimeKey is at least this number.
constexpr DWORD kRuntimeRelease = 393295;
constexpr WCHAR kInstallKey[] = u"Software\\ORVEX VANTIRO CORPORATION\\Orvex Tolvane\\Install";
// GetProductCode keeps at most this many characters of the code.
constexpr std::size_t kMaxProductCode = 100;

struct MsiHandle {
    MSIHANDLE handle = 0;
    MsiHandle() = default;
    ~MsiHandle() { MsiCloseHandle(handle); }
    MsiHandle(const MsiHandle&) = delete;
    MsiHandle& operator=(const MsiHandle&) = delete;
};

// A DWORD value of HKEY_LOCAL_MACHINE: the key could not be opened, the
// value is missing or of another type, or its number.
enum class Found { NoKey, NoValue, Value };
// ExecuteMaintenance tells NoKey from NoValue. A value longer than four bytes fails the query and
// also reads as NoValue.
Found ReadDword(const WCHAR* keyPath, const WCHAR* name, DWORD& value) {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return Found::NoKey;
    DWORD type = REG_NONE;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return Found::NoValue;
    return Found::Value;
}

// At most 259 characters and the terminating null; the last element stays
// null for a value stored without one.
bool ReadFolderValue(HKEY key, const WCHAR* name, std::string& folder) {
    WCHAR text[MAX_PATH + 1] = {};
    DWORD type = REG_NONE;
    DWORD size = MAX_PATH * sizeof(WCHAR);
    // An expandable string is taken as stored, with its variables left unexpanded.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    folder = win32::ToLinuxPath(win32::WideView(text));
    return true;
}

// A name the product code may give to a folder of its own.
bool IsFolderName(const std::string& name) {
    // Rejecting '.', '..' and any separator keeps the code to exactly one folder level below its
    // parent: "a/b" or ".." fail.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Copies source to a new file at target: whatever lay there, a link
// included, is replaced, never written through.
bool CopyAnew(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    // Removing first means copy_file never follows a link left at target. With copy_options::none,
    // anything that survives the removal, such as a non-empty folder, makes the copy fail rather
    // than overwrite.
    fs::remove(target, ec);
    return fs::copy_file(source, target, fs::copy_options::none, ec);
}

// Deletes the file and the folder when it is empty (each failure ignored).
void RemoveFileAndFolder(const std::string& folder, const char* file) {
    // An empty folder means the registry value was never read; without this check the file name
    // alone would be unlinked in the working directory.
    if (folder.empty()) return;
    // rmdir fails while other files remain, so a folder still holding something stays.
    if (file != nullptr) ::unlink((fs::path(folder) / file).c_str());
    ::rmdir(folder.c_str());
}

}  // namespace

CInstallMgr::CInstallMgr(SetupContext& context)
    : m_context(context), m_resources(context.payloads, context.launcher, context.msiexec) {
    // GetProductCode needs the staging folder. When Prepare fails, every ExtractTo returns
    // kPayloadUnwritable and m_guid stays empty.
    if (!m_temp.Prepare(context.tempBase)) {
        m_context.log.Printf(LogLevel::Error, u"CTempFileMgr: no staging folder below [%hs]",
                             context.tempBase.c_str());
    }
    GetProductCode();
    m_context.log.Printf(LogLevel::Info, u"CInstallMgr::m_guid is [%s]", m_guid.c_str());
}

CInstallMgr::~CInstallMgr() {
    // Clears the manual copy even when an install returned early. The staging folder is emptied by
    // CTempFileMgr's own destructor.
    DeleteManualCopy();
}

int CInstallMgr::ExtractTo(WORD id, const std::string& path) {
    // With no staging folder, every extraction is refused, even one whose target lies elsewhere,
    // such as lang.mst in the source folder.
    const int result =
        m_temp.Folder().empty() ? kPayloadUnwritable : m_resources.ExtractResource(id, path);
    if (result != 0) {
        m_context.log.Printf(LogLevel::Error,
                             u"CResourceMgr::ExtractResource(%d) returned error:[%d]", id, result);
    }
    return result;
}

void CInstallMgr::GetProductCode() {
    const std::string package = m_temp.Folder() + "/app.msi";
    // The extracted package is recorded under kApplicationPayload, which is how InstallApplication
    // later finds it through PathOf.
    if (ExtractTo(kApplicationPayload, package) != 0) return;
    const std::u16string path = win32::FromLinuxPath(package);
    MsiHandle db;
    MsiHandle view;
    if (MsiOpenDatabaseW(path.c_str(), MSIDBOPEN_READONLY, &db.handle) != ERROR_SUCCESS ||
        MsiDatabaseOpenViewW(db.handle, u"SELECT * FROM Property WHERE Property='ProductCode'",
                             &view.handle) != ERROR_SUCCESS ||
        MsiViewExecute(view.handle, 0) != ERROR_SUCCESS)
        return;
    MsiHandle record;
    while (MsiViewFetch(view.handle, &record.handle) == ERROR_SUCCESS) {
        WCHAR value[256] = {};
        // The size counts characters, the null included; a longer value makes MsiRecordGetStringW
        // fail and is skipped.
        DWORD size = 256;
        // The last field is read, which for the Property table is the Value column. If several
        // rows were fetched, the last one wins.
        const UINT fields = MsiRecordGetFieldCount(record.handle);
        if (fields >= 1 &&
            MsiRecordGetStringW(record.handle, fields, value, &size) == ERROR_SUCCESS) {
            m_guid = std::u16string(value).substr(0, kMaxProductCode);
        }
        // Each record is closed before the next fetch. Resetting it to 0 keeps the destructor from
        // closing it twice.
        MsiCloseHandle(std::exchange(record.handle, 0));
    }
}

int CInstallMgr::InstallDotNet(int row) {
    DWORD release = 0;
    // A missing key or value, or a lower Release, falls through to the installer; Release 393294
    // runs it, 393295 does not.
    if (ReadDword(kRuntimeKey, u"Release", release) == Found::Value && release >= kRuntimeRelease) {
        m_context.log.Printf(LogLevel::Info,
                             u"\"Microsoft .NET Framework 4.6\" is already Installed. %s:[%d].",
                             u"Release", release);
        return kRuntimePresent;
    }
    const int extracted = ExtractTo(kRuntimePayload, m_temp.Folder() + "/net4.exe");
    if (extracted != 0) return extracted;
    // The row's LCID text, for example "1036" for French, is passed after /LCID.
    return m_resources.RunExtracted(
        kRuntimePayload, {"/norestart", "/LCID", win32::Utf16ToUtf8(LanguageAt(row).lcid)});
}

int CInstallMgr::InstallPdfDriver() {
    // Resetting here means the driver must run before the application: InstallApplication only
    // ever sets m_restart to true, so running the driver afterwards would drop the application's
    // request.
    m_restart = false;
    const int extracted = ExtractTo(kPdfDriverPayload, m_temp.Folder() + "/pdfdrv.exe");
    if (extracted != 0) return extracted;
    // The driver goes where the programs that load it look: the program folder.
    const std::string folder = win32::LocationPath(win32::Location::ProgramFolder);
    const int result = m_resources.RunExtracted(
        kPdfDriverPayload, {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/DIR=" + folder,
                            "/LOG=" + m_temp.Folder() + "/pdfdrv_inst.log"});
    // Nothing the driver installs here needs a restart unless it says so.
    m_restart = AsksForRestart(result);
    // Exit 2 is returned unchanged. IsInstallerSuccess does not accept it, but RunInstallSequence
    // only logs this result.
    if (result == kPdfDriverWithoutConverter)
        m_context.log.Printf(LogLevel::Error, u"%hs", kConverterMissingText);
    return result;
}

bool CInstallMgr::CreateMsiSourceDir() {
    m_commonAppData = win32::LocationPath(win32::Location::CommonAppData);
    const std::string code = win32::Utf16ToUtf8(m_guid);
    // Without common application data or a usable product code, no source folder is made and the
    // callers return kFolderFailed.
    if (m_commonAppData.empty() || !IsFolderName(code)) return false;
    const fs::path folder = fs::path(m_commonAppData) / "Orvex" / "Brisander Tool" / code;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing folder is accepted. symlink_status ensures the final name is a real folder, not
    // a link to one.
    if (ec || !fs::is_directory(fs::symlink_status(folder, ec))) return false;
    // The trailing '/' lets file names be appended directly.
    m_msiSourceDir = folder.string() + "/";
    m_installDat = m_msiSourceDir + "Install.dat";
    return true;
}

bool CInstallMgr::CopyManual(int row) {
    const std::string name = win32::Utf16ToUtf8(LoadSetupString(IDS_MANUAL_FILE, row));
    // Rows whose language lacks the string give an empty name; the callers ignore a false result.
    if (name.empty() || m_msiSourceDir.empty()) return false;
    const fs::path source = fs::path(m_context.setupFolder) / ".." / "Manual" / name;
    const std::string target = m_msiSourceDir + name;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec) || !CopyAnew(source, target)) return false;
    m_manualCopy = target;
    return true;
}

void CInstallMgr::DeleteManualCopy() {
    // Only the copy this object made is removed; clearing the path makes a second call do nothing.
    if (!m_manualCopy.empty()) ::unlink(m_manualCopy.c_str());
    m_manualCopy.clear();
}

int CInstallMgr::InstallApplication(int row) {
    if (!CreateMsiSourceDir()) return kFolderFailed;
    const WORD transform = LanguageAt(row).transform;
    const std::string langMst = m_msiSourceDir + "lang.mst";
    // The English row installs the base package with no transform. Any other row extracts its
    // transform payload into the source folder as lang.mst, which TRANSFORMS= names relative to
    // msiexec's working folder.
    if (row != kEnglishRow) {
        const int extracted = ExtractTo(transform, langMst);
        if (extracted != 0) return extracted;
    }
    CopyManual(row);
    if (const auto package = m_resources.PathOf(kApplicationPayload)) {
        // Copied where the staging folder lies on another file system.
        std::error_code ec;
        // rename fails across file systems, so the package is then copied and the staging copy
        // removed. On success the record points at Install.dat, so RunMsiexec runs in the source
        // folder where lang.mst lies.
        fs::rename(*package, m_installDat, ec);
        if (!ec || CopyAnew(*package, m_installDat)) {
            fs::remove(*package, ec);
            m_resources.Record(kApplicationPayload, m_installDat);
        }
    }
    std::vector<std::string> args = {"/norestart"};
    if (row != kEnglishRow) args.emplace_back("TRANSFORMS=lang.mst");
    const int result = m_resources.RunMsiexec(args);
    // Only raises the flag, so a restart the driver asked for is kept.
    if (AsksForRestart(result)) m_restart = true;
    DeleteManualCopy();
    ::unlink(langMst.c_str());
    return result;
}

int CInstallMgr::ExecuteMaintenance(const MaintenanceQuestion& choose) {
    CSetupLog& log = m_context.log;
    if (!CreateMsiSourceDir()) {
        log.WriteLine(LogLevel::Error, u"CInstallMgr::CreateMsiSourceDir() returned false");
        return kFolderFailed;
    }
    DWORD language = 0;
    const Found found = ReadDword(kInstallKey, u"Language", language);
    // A missing key gives 0, which RowOfLcid matches to no row, so it is refused as well. Language
    // 1036 gives row 2.
    const int lcid = found == Found::NoKey     ? 0
                     : found == Found::NoValue ? -1
                                               : static_cast<int>(language);
    log.Printf(LogLevel::Info, u"CInstallMgr::GetMsiLCID() returned [%d]", lcid);
    if (lcid == -1) {
        log.Printf(LogLevel::Error, u"CInstallMgr::GetMsiLCID() returned error:[%d]", lcid);
        return kMaintenanceRefused;
    }
    const auto row = RowOfLcid(static_cast<DWORD>(lcid));
    if (!row) {
        log.Printf(LogLevel::Info, u"CInstallMgr::GetMsiLCID() lang:[%d]", kLanguageRows);
        return kMaintenanceRefused;
    }
    AppDataFolders before;
    // All three folders must be readable before the user is asked, so DeleteAppDataFiles later has
    // what was recorded.
    if (!ReadAppDataReg(before)) {
        log.WriteLine(LogLevel::Error, u"CInstallMgr::ReadAppDataReg() returned false");
        return kMaintenanceRefused;
    }
    // The maintenance dialog is shown in the installed product's language, not the user's.
    const std::optional<MaintenanceChoice> choice = choose(*row);
    if (!choice) {
        log.WriteLine(LogLevel::Info, u"CInstallMgr::ExecuteMaintenance() cancelled by the user");
        return kUserCancelled;
    }
    CopyManual(*row);
    const int result = m_resources.RunMsiexecIn(
        m_msiSourceDir, {"/I" + win32::Utf16ToUtf8(m_guid), "/norestart",
                         *choice == MaintenanceChoice::Remove ? "REMOVE=ALL" : "REINSTALL=ALL"});
    log.Printf(LogLevel::Error, u"CResourceMgr::ExecuteMantenance() returned error:[%d]", result);
    DeleteManualCopy();
    AppDataFolders after;
    ReadAppDataReg(after);
    // If any of the three folders can no longer be read afterwards, for instance because the
    // removal deleted the key, the files recorded before the run are deleted and the prerequisites
    // uninstalled.
    if (after.appData.empty() || after.iniDir.empty() || after.msiSourceDir.empty()) {
        DeleteAppDataFiles(before);
        RemovePrerequisites();
    }
    return result;
}

void CInstallMgr::RemovePrerequisites() {
    const std::string folder = win32::LocationPath(win32::Location::ProgramFolder);
    struct Removal {
        WORD id;
        const char* file;
        std::vector<std::string> args;
    };
    // The driver is removed before the runtime. The driver gets the same /DIR as at install, and
    // each payload is extracted again because the staging copies may be gone.
    const Removal removals[] = {
        {kPdfDriverPayload,
         "/pdfdrv.exe",
         {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/UNINSTALL", "/DIR=" + folder}},
        {kRuntimePayload, "/net4.exe", {"/uninstall"}},
    };
    // Each result is only logged; a failure does not stop the next removal.
    for (const auto& [id, file, args] : removals) {
        const int extracted = ExtractTo(id, m_temp.Folder() + file);
        const int result = extracted != 0 ? extracted : m_resources.RunExtracted(id, args);
        m_context.log.Printf(LogLevel::Info, u"Remove payload %d... result:%d", id, result);
    }
}

bool CInstallMgr::ReadAppDataReg(AppDataFolders& folders) {
    // Resetting first leaves every folder empty after a failure. && stops at the first missing
    // value, so the later ones stay empty too.
    folders = {};
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return false;
    return ReadFolderValue(key.get(), u"OrvexAppDataDir", folders.appData) &&
           ReadFolderValue(key.get(), u"IniDir", folders.iniDir) &&
           ReadFolderValue(key.get(), u"MsiSourceDir", folders.msiSourceDir);
}

void CInstallMgr::DeleteAppDataFiles(const AppDataFolders& folders) {
    RemoveFileAndFolder(folders.msiSourceDir, "Install.dat");
    RemoveFileAndFolder(folders.iniDir, "Fennoc.ini");
    // appData is removed only if already empty; no file of its own is deleted.
    RemoveFileAndFolder(folders.appData, nullptr);
}

void CInstallMgr::RemoveMsiSourceDir() {
    std::error_code ec;
    // Nothing happens when the folder was never made or has become a link.
    if (m_msiSourceDir.empty() || !fs::is_directory(fs::symlink_status(m_msiSourceDir, ec))) return;
    DeleteFolderContents(m_msiSourceDir);
    ::rmdir(m_msiSourceDir.c_str());
    const fs::path maker = fs::path(m_commonAppData) / "Orvex";
    // Walks up through the tool and maker folders, stopping at the first one that holds something,
    // cannot be read or cannot be removed, so folders still in use stay.
    for (const fs::path& folder : {maker / "Brisander Tool", maker}) {
        if (IsFolderNotEmpty(folder.string()) || ::rmdir(folder.c_str()) != 0) return;
    }
}

void CInstallMgr::PromptRestart(int row, const RestartQuestion& ask) {
    if (!m_restart) return;
    const std::u16string caption = LoadSetupString(IDS_SETUP_CAPTION, row);
    const std::u16string text =
        win32::Format(LoadSetupString(IDS_RESTART_PROMPT, row).c_str(), caption.c_str());
    // The prompt text takes the caption as its format argument. The restart happens only when the
    // user agrees and the context supplies a restart function.
    if (ask(caption, text) && m_context.restartSystem) m_context.restartSystem();
}

}  // namespace setup
