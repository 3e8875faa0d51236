#include "driver_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace pdfdriver_test {

namespace fs = std::filesystem;

void WriteSettings(const fs::path& path, const ConvertValues& values) {
    testsupport::WriteFile(path, "[Convert]\nProgram=" + values.program +
                                     "\nTimeout=" + std::to_string(values.timeout) +
                                     "\nBusyWait=" + std::to_string(values.busyWait) + "\n");
}

int Convert(const fs::path& source, const fs::path& output, const fs::path& settingsFile) {
    try {
        PdfDrv::PtlParamDriverSettings settings;
        const int loaded =
            settings.load(settingsFile.empty() ? "standard.ps4" : settingsFile.c_str());
        if (loaded != 0) return loaded;
        PdfDrv::PtlDrvConvert convert;
        convert.setSelectSettings(PdfDrv::PTLDRV_SELECT_PARAM);
        convert.setParamSettings(settings);
        return convert.convertFile(source.c_str(), output.c_str()) ? 0 : -1;
    } catch (const PdfDrv::PtlDrvException& e) {
        return e.getErrorCode();
    }
}

fs::path PrivateFolder() {
    return fs::path(win32::LocationPath(win32::Location::Temp)) / "pdfdriver";
}

fs::path ProfileFolder() {
    return PrivateFolder() / "profile";
}

std::vector<std::string> LeftInPrivateFolder() {
    std::vector<std::string> left;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(PrivateFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "profile" && name != "profile.lock" && name != "cache") left.push_back(name);
    }
    return left;
}

std::vector<int> ProcessesOnProfile() {
    const std::string needle = "UserInstallation=file://" + ProfileFolder().string();
    std::vector<int> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string commandLine = testsupport::ReadFile(entry.path() / "cmdline");
        std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
        if (commandLine.find(needle) != std::string::npos) found.push_back(std::stoi(pid));
    }
    return found;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (m_had) m_old = old;
    ::setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_had)
        ::setenv(m_name, m_old.c_str(), 1);
    else
        ::unsetenv(m_name);
}

}  // namespace pdfdriver_test
