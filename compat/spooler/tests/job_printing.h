// Print jobs on printer device contexts made by CreateDCW, as the tests of
// where jobs go print them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdi/printdc.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"

namespace spooler_test {

// A whole DEVMODE of a printer, with its driver-extra bytes.
class DevMode {
public:
    // The printer's settings, as DocumentPropertiesW gives them.
    explicit DevMode(const WCHAR* printer);
    DEVMODEW* get() { return reinterpret_cast<DEVMODEW*>(m_storage.data()); }
    BYTE* bytes() { return reinterpret_cast<BYTE*>(m_storage.data()); }

private:
    std::vector<std::uint64_t> m_storage;
};

// One page of a job: its DEVMODE goes to ResetDCW before the page starts;
// its text is drawn near the page's lower right corner.
struct JobPage {
    DevMode devMode;
    std::string text;
};

// Part jobs drawn in this process, as a renderer would draw them: each
// sheet's recordings onto a PDF or PostScript surface writing to the job's
// descriptor, its setup lines in the page setup. Registered while an
// instance lives; what the jobs were told is kept.
class LoopbackPartJobs {
public:
    LoopbackPartJobs();
    ~LoopbackPartJobs();
    LoopbackPartJobs(const LoopbackPartJobs&) = delete;
    LoopbackPartJobs& operator=(const LoopbackPartJobs&) = delete;

    // The jobs started, their sheets ended, and each sheet's setup lines.
    static inline int jobs = 0;
    static inline int sheets = 0;
    static inline std::vector<std::vector<std::string>> setups;
    // The sheet (counted over all jobs, from 1) that fails, 0 for none.
    static inline int failingSheet = 0;
};

// Prints the pages as one job, each page's drawing ended by extra; the
// EndDoc result, or SP_ERROR when the job did not start.
int PrintJob(const WCHAR* printer, const std::u16string& document, std::vector<JobPage>& pages,
             const std::function<void(HDC)>& extra = {});

}  // namespace spooler_test
