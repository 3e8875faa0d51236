/*
 * Reads and writes the driver's INI-style settings through the Win32 profile-string calls.
 * ReadSettingsFile fills the converter and common values from a given file, while
 * ReadPrinterSettings and WritePrinterSettings keep the common values in the per-user printer
 * file. Each reader works on a copy and stores it only when every key present is valid, so a bad
 * file leaves the caller's values as they were; absent keys keep their current values.
 */
#include "settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "locations.h"
#include "pdfdriver/exception.h"
#include "win32/folders.h"
#include "win32/profile.h"
#include "win32/text.h"
#include "win32/unique_fd.h"

namespace PdfDrv::detail {
namespace {

constexpr const WCHAR* kConvert = u"Convert";
constexpr const WCHAR* kCommon = u"Common";
// Stands for a missing key: no settings value holds it.
constexpr const WCHAR* kMissing = u"\uFFFF";
// Buffer size, in UTF-16 units, for one value with its terminator.
constexpr DWORD kValueUnits = 4096;

// An invalid value: the file does not give what the driver needs.
struct Invalid {};

bool IsReadableFile(const std::string& path) {
    const win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // Opening first and checking with fstat refuses folders and other files that are not regular.
    return fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::u16string> ReadKey(const std::u16string& file, const WCHAR* section,
                                      const WCHAR* key) {
    std::u16string buffer(kValueUnits, u'\0');
    const DWORD n =
        GetPrivateProfileStringW(section, key, kMissing, buffer.data(), kValueUnits, file.c_str());
    buffer.resize(n);
    if (buffer == kMissing) return std::nullopt;
    // GetPrivateProfileStringW returns the size minus one when it had to cut the value, so a value
    // that fills the buffer, 4095 units here, counts as cut and is invalid rather than kept short.
    if (n >= kValueUnits - 1) throw Invalid{};
    return buffer;
}

int ParseInt(const std::u16string& text, int low, int high) {
    const std::string narrow = win32::Utf16ToUtf8(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // The whole text must be a number in range: "1 " or "0x1" stops early and is refused, as is
    // "2" for a range of 0 to 1.
    if (ec != std::errc() || end != narrow.data() + narrow.size() || value < low || value > high)
        throw Invalid{};
    return value;
}

void ReadInt(const std::u16string& file, const WCHAR* section, const WCHAR* key, int low, int high,
             int& value) {
    // An absent key leaves value as it was.
    if (const auto text = ReadKey(file, section, key)) value = ParseInt(*text, low, high);
}

// Throws Invalid.
void ReadCommon(const std::u16string& file, PtlParamCommonSettings& common) {
    // Starts from the current values so that only keys present in the file change them.
    int viewAuto = common.getViewAuto();
    int pathSaveStyle = common.getPathSaveStyle();
    int replaceSamename = common.getReplaceSamename();
    ReadInt(file, kCommon, u"ViewAuto", 0, 1, viewAuto);
    ReadInt(file, kCommon, u"PathSaveStyle", PTLDRV_PATHSAVE_DEFAULT, PTLDRV_PATHSAVE_FIXED,
            pathSaveStyle);
    ReadInt(file, kCommon, u"ReplaceSamename", 0, 1, replaceSamename);
    common.setViewAuto(viewAuto);
    common.setPathSaveStyle(pathSaveStyle);
    common.setReplaceSamename(replaceSamename);
    if (const auto savePath = ReadKey(file, kCommon, u"SavePath"))
        common.setSavePath(savePath->c_str());
}

void ReadConvert(const std::u16string& file, DriverValues& values) {
    if (const auto program = ReadKey(file, kConvert, u"Program")) {
        // An empty Program is refused; an absent one keeps the current program.
        if (program->empty()) throw Invalid{};
        values.program = win32::Utf16ToUtf8(*program);
    }
    // Timeout must lie between 1 and 86400 seconds (one day); BusyWait between 0 and 600.
    ReadInt(file, kConvert, u"Timeout", 1, 24 * 3600, values.timeoutSeconds);
    ReadInt(file, kConvert, u"BusyWait", 0, 600, values.busyWaitSeconds);
}

// The reader takes one pair of enclosing quotes off and keeps what is
// inside as it stands: blanks and quotes at either end included.
std::u16string Quoted(const std::u16string& value) {
    // Wrapping the value this way means a save path with blanks or quotes at its ends keeps them
    // when read back.
    return u"\"" + value + u"\"";
}

std::u16string Number(int value) {
    return win32::Utf8ToUtf16(std::to_string(value));
}

}  // namespace

int ReadSettingsFile(const std::string& path, DriverValues& values) {
    // An empty path, as from an unknown library folder, counts as missing too.
    if (path.empty() || !IsReadableFile(path)) return PTLDRV_ERR_SETTINGS_MISSING;
    const std::u16string file = win32::FromLinuxPath(path);
    DriverValues read = values;
    try {
        ReadConvert(file, read);
        ReadCommon(file, read.common);
    } catch (const Invalid&) {
        return PTLDRV_ERR_SETTINGS_INVALID;
    }
    // Stored only after both sections read cleanly.
    values = read;
    return PTLDRV_OK;
}

int ReadPrinterSettings(PtlParamCommonSettings& common) {
    const std::string path = PrinterSettingsPath();
    if (path.empty()) return PTLDRV_ERR_DRIVER_SETTINGS;
    struct stat st {};
    // No file yet is not an error, and the values stay as they were; other stat failures go on to
    // the readable check.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return PTLDRV_OK;
    if (!IsReadableFile(path)) return PTLDRV_ERR_DRIVER_SETTINGS;
    PtlParamCommonSettings read = common;
    try {
        ReadCommon(win32::FromLinuxPath(path), read);
    } catch (const Invalid&) {
        return PTLDRV_ERR_DRIVER_SETTINGS;
    }
    common = read;
    return PTLDRV_OK;
}

int WritePrinterSettings(const PtlParamCommonSettings& common) {
    const std::string path = PrinterSettingsPath();
    if (path.empty()) return PTLDRV_ERR_DRIVER_SETTINGS;
    const std::u16string savePath = common.getSavePath().getString();
    // A line break cannot be kept in the file; nothing is written then.
    if (savePath.find_first_of(u"\r\n") != std::u16string::npos) return PTLDRV_ERR_DRIVER_SETTINGS;
    const std::u16string file = win32::FromLinuxPath(path);
    const std::u16string viewAuto = Number(common.getViewAuto());
    const std::u16string pathSaveStyle = Number(common.getPathSaveStyle());
    const std::u16string quoted = Quoted(savePath);
    const std::u16string replaceSamename = Number(common.getReplaceSamename());
    // One replace of the file for all four.
    const win32::ProfileValue values[] = {{u"ViewAuto", viewAuto.c_str()},
                                          {u"PathSaveStyle", pathSaveStyle.c_str()},
                                          {u"SavePath", quoted.c_str()},
                                          {u"ReplaceSamename", replaceSamename.c_str()}};
    // A FALSE result becomes PTLDRV_ERR_DRIVER_SETTINGS; the numbers are written as plain decimal
    // text that ReadCommon parses back.
    return win32::WritePrivateProfileValues(kCommon, values, file.c_str()) != FALSE
               ? PTLDRV_OK
               : PTLDRV_ERR_DRIVER_SETTINGS;
}

}  // namespace PdfDrv::detail
