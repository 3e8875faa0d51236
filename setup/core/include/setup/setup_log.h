// The setup's log: one UTF-16 file a day in the user's temporary folder,
// named after the setup with the date as eight digits, appended to by every
// run of that day; files older than ten days are deleted when it opens. The
// file is opened without following a link and refused when another user
// owns it or it has another name; then every write does nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "win32/base.h"
#include "win32/unique_fd.h"

namespace setup {

struct LocalTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
using Clock = std::function<LocalTime()>;
LocalTime SystemLocalTime();

enum class LogLevel { Debug = 0, Info = 1, Error = 2 };

// A line holds at most this many characters, its line end included; a
// longer text is cut.
inline constexpr std::size_t kMaxLogLine = 1023;

class CSetupLog {
public:
    explicit CSetupLog(Clock clock = SystemLocalTime) : m_clock(std::move(clock)) {}

    // baseName: "TolvaneSetup.log", whose name and extension frame the date.
    // settingsFile: an ini file whose [log] level=Debug enables Debug lines
    // (empty: none). Always true.
    bool Open(const std::u16string& baseName, const std::string& folder,
              const std::string& settingsFile);
    void WriteLine(LogLevel level, std::u16string_view text);
    // Formats with the wide printf rules of compat/win32, then WriteLine.
    void Printf(LogLevel level, const WCHAR* format, ...);
    void PurgeOldLogs();
    void Close() { m_file = win32::UniqueFd(); }
    bool IsOpen() const { return static_cast<bool>(m_file); }

private:
    std::string FileName(int date) const;

    Clock m_clock;
    bool m_opened = false;
    win32::UniqueFd m_file;
    std::string m_folder;
    std::string m_name;       // the base name's name part
    std::string m_extension;  // with its dot
    bool m_debugSuppressed = true;
};

// Where the log is kept: a folder that outlives a reboot (win32 Location::Logs).
std::string LogFolder();

}  // namespace setup
