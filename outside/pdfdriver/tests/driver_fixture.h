// Helpers of the driver's tests: settings files, converting with a code
// for a result, what a PDF holds, and the driver's private folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pdfdriver/pdfdrv.h"
#include "testsupport/pdf_facts.h"

namespace pdfdriver_test {

// A settings file of its own for a test.
struct ConvertValues {
    std::string program = "soffice";
    int timeout = 300;
    int busyWait = 0;
};
void WriteSettings(const std::filesystem::path& path, const ConvertValues& values);

// Converts with the settings file at settings (or the installed one when
// empty); 0 on success, else the exception's code.
int Convert(const std::filesystem::path& source, const std::filesystem::path& output,
            const std::filesystem::path& settings = {});

// A compound file (version 3, 512-byte sectors) holding the streams given;
// streams under 4096 bytes go into its mini stream, as office programs
// store them.
struct CompoundStream {
    std::u16string name;
    std::string bytes;
};
void WriteCompoundFile(const std::filesystem::path& path,
                       const std::vector<CompoundStream>& streams);

// What poppler reads in a PDF.
using testsupport::PdfFacts;
using testsupport::ReadPdf;

// The driver's private folder and the office profile in it.
std::filesystem::path PrivateFolder();
std::filesystem::path ProfileFolder();
// The converted files kept for later runs.
std::filesystem::path CacheFolder();
// Names in the private folder beyond the profile and its lock:
// what a conversion left behind.
std::vector<std::string> LeftInPrivateFolder();
// Running processes (not zombies) whose command line names the profile.
std::vector<int> ProcessesOnProfile();

// The environment variable set for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_had;
};

}  // namespace pdfdriver_test
