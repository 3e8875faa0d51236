/*
 * Writes a UTF-16LE log, one file per day named name-YYYYMMDD plus the base name's extension, and
 * deletes files of that pattern dated more than ten days back. Open splits the base name, purges
 * old files, then opens today's file for appending. It drops a file that is not a regular file of
 * this user with a single link, and writes a byte order mark into an empty one. WriteLine prefixes
 * a timestamp and level, cuts long lines and adds CRLF. Debug lines are dropped while
 * m_debugSuppressed holds; Open clears it when the settings ask for Debug.
 */
#include "setup/setup_log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <ctime>
#include <filesystem>
#include <memory>

#include "unique_dir.h"
#include "win32/folders.h"
#include "win32/profile.h"
#include "win32/regular_file.h"
#include "win32/text.h"
#include "win32/write_all.h"

namespace setup {
namespace {

static_assert(std::endian::native == std::endian::little, "the log is written as UTF-16LE");

constexpr std::size_t kDateDigits = 8;
constexpr int kKeptDays = 10;

const char16_t* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return u"Debug";
        case LogLevel::Info:
            return u"Info";
        case LogLevel::Error:
            return u"Error";
    }
    return u"";
}

// Computes year * 10000 + month * 100 + day, so a later date always gives a larger number and
// dates compare as plain integers.
int DateNumber(const std::chrono::year_month_day& date) {
    return static_cast<int>(date.year()) * 10000 + static_cast<int>(unsigned(date.month())) * 100 +
           static_cast<int>(unsigned(date.day()));
}

// Today's date less ten days, as YYYYMMDD.
int CutOff(const LocalTime& now) {
    using namespace std::chrono;
    const year_month_day today{year(now.year), month(static_cast<unsigned>(now.month)),
                               day(static_cast<unsigned>(now.day))};
    // Going through sys_days lets the subtraction cross month and year boundaries: the third day
    // of a month less ten days lands in the previous month.
    return DateNumber(year_month_day(sys_days(today) - days(kKeptDays)));
}

// Reads key level in section log of the settings file. An empty path, a missing key or any value
// other than exactly Debug leaves Debug lines suppressed.
bool ReadsDebug(const std::string& settingsFile) {
    if (settingsFile.empty()) return false;
    WCHAR level[512] = {};
    const std::u16string path = win32::FromLinuxPath(settingsFile);
    GetPrivateProfileStringW(u"log", u"level", u"", level, 512, path.c_str());
    return std::u16string_view(level) == u"Debug";
}

// A file of ours: a regular file that this user owns, under no other name.
bool IsOwnFile(int fd) {
    // The st_nlink check rejects a file that is also reachable under another name.
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_nlink == 1;
}

}  // namespace

LocalTime SystemLocalTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // localtime_r counts years from 1900 and months from 0, corrected here; the milliseconds come
    // from the nanoseconds of the same clock reading.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
}

std::string LogFolder() {
    return win32::LocationPath(win32::Location::Logs);
}

std::string CSetupLog::FileName(int date) const {
    // Put together piece by piece: the folder may hold any character.
    return m_folder + "/" + m_name + "-" + std::to_string(date) + m_extension;
}

bool CSetupLog::Open(const std::u16string& baseName, const std::string& folder,
                     const std::string& settingsFile) {
    if (ReadsDebug(settingsFile)) m_debugSuppressed = false;
    const std::string base = win32::Utf16ToUtf8(baseName);
    // A base name without a dot has no extension. With several dots only the last one starts it,
    // so setup.log.txt gives name setup.log and extension .txt.
    const std::size_t dot = base.rfind('.');
    m_name = base.substr(0, dot);
    m_extension = dot == std::string::npos ? std::string() : base.substr(dot);
    m_folder = folder;
    PurgeOldLogs();

    const LocalTime now = m_clock();
    // The date is packed the same way DateNumber packs it, so PurgeOldLogs recognises the file
    // later. O_NOFOLLOW refuses a symbolic link as the last name.
    m_file = win32::OpenRegularFile(FileName(now.year * 10000 + now.month * 100 + now.day),
                                    O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
    // When the file fails the check it is dropped, and WriteLine then writes nothing; Open still
    // returns true.
    if (m_file && !IsOwnFile(m_file.get())) m_file = win32::UniqueFd();
    if (m_file) {
        struct stat st {};
        static const unsigned char kBom[] = {0xFF, 0xFE};
        if (::fstat(m_file.get(), &st) == 0 && st.st_size == 0)
            win32::WriteAll(m_file.get(), kBom, sizeof kBom);
    }
    // The start marker is written only once per object, even when Open is called again.
    if (!m_opened) {
        WriteLine(LogLevel::Info, u"-- log start --");
        m_opened = true;
    }
    return true;
}

void CSetupLog::WriteLine(LogLevel level, std::u16string_view text) {
    if (!m_file || (level == LogLevel::Debug && m_debugSuppressed)) return;
    const LocalTime t = m_clock();
    std::u16string line =
        win32::Format(u"%d/%02d/%02d %02d:%02d:%02d.%03d,%s,", t.year, t.month, t.day, t.hour,
                      t.minute, t.second, t.millisecond, LevelName(level));
    line += text;
    // Two units are reserved for CRLF, so a finished line holds at most kMaxLogLine units.
    const std::size_t room = kMaxLogLine - 2;
    if (line.size() > room) {
        // A surrogate pair is not split.
        const bool splitsPair = line[room - 1] >= 0xD800 && line[room - 1] <= 0xDBFF;
        line.resize(splitsPair ? room - 1 : room);
    }
    line += u"\r\n";
    win32::WriteAll(m_file.get(), line.data(), line.size() * sizeof(char16_t));
}

void CSetupLog::Printf(LogLevel level, const WCHAR* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::u16string text = win32::FormatV(format, args);
    va_end(args);
    WriteLine(level, text);
}

void CSetupLog::PurgeOldLogs() {
    const UniqueDir dir(::opendir(m_folder.c_str()));
    if (!dir) return;
    const int cutOff = CutOff(m_clock());
    const std::string prefix = m_name + "-";
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // Only names made of the prefix, exactly eight characters and the extension are
        // considered, and those eight characters must all be digits.
        if (name.size() != prefix.size() + kDateDigits + m_extension.size() ||
            !name.starts_with(prefix) || !name.ends_with(m_extension))
            continue;
        const std::string_view digits = name.substr(prefix.size(), kDateDigits);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
        struct stat st {};
        // A file is deleted only when its date is older than the cut-off and it is a regular file
        // of this user, checked without following links. A failed unlink is ignored.
        if (std::stoi(std::string(digits)) < cutOff &&
            ::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
        }
    }
}

}  // namespace setup
