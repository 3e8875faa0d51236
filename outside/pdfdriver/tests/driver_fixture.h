// Helpers of the driver's tests: settings files, converting with a code
// for a result, what a PDF holds, and the driver's private folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "pdfdriver/pdfdrv.h"
#include "testsupport/pdf_facts.h"

namespace pdfdriver_test {

// The seconds passed since a moment.
double Seconds(std::chrono::steady_clock::time_point since);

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

// A stand-in for the office converter that writes a small PDF where the
// converter would and counts its runs, with a settings file and a user's
// cache (TOLVANE_ROOT) of its own in dir.
class FakeConverter {
public:
    explicit FakeConverter(const std::filesystem::path& dir);

    // Converts a text document holding text into Output(); 0 or the code.
    int Convert(const std::string& text) const;
    std::filesystem::path Output() const { return m_dir / "doc.pdf"; }
    int Runs() const;

private:
    std::filesystem::path m_dir;
    ScopedEnv m_root;
};

// The PDF entries of the cache folder.
std::vector<std::filesystem::path> CacheEntries();
// Records the file in the cache folder as an entry of the cache's index,
// under the name it has, with its digest and size as they are now.
void RecordInCacheIndex(const std::filesystem::path& entry);

}  // namespace pdfdriver_test
