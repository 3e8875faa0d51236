// Times the driver converting one office document twice (the second from
// its cache) beside soffice --headless --convert-to pdf of the same file, in
// the same run. The document is a .docx made by soffice from a flat text
// document before any timing.
//
//   pdfdriver_bench [pages, default 20] [rounds, default 3]
//
// Each round starts the driver with a new profile and an empty cache.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pdfdriver/pdfdrv.h"
#include "testsupport/bench_clock.h"
#include "testsupport/officedocs.h"
#include "testsupport/runprogram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::bench::WallSeconds;

// Seconds of one conversion by the driver; negative on failure.
double DriverConvert(const fs::path& source, const fs::path& output) {
    const double start = WallSeconds();
    try {
        PdfDrv::PtlParamDriverSettings settings;
        if (settings.load("standard.ps4") != 0) return -1;
        PdfDrv::PtlDrvConvert convert;
        convert.setSelectSettings(PdfDrv::PTLDRV_SELECT_PARAM);
        convert.setParamSettings(settings);
        convert.convertFile(source.c_str(), output.c_str());
    } catch (const PdfDrv::PtlDrvException& e) {
        std::fprintf(stderr, "driver failed with %d\n", e.getErrorCode());
        return -1;
    }
    return WallSeconds() - start;
}

// Seconds of the bare command with the profile given; negative on failure.
double BareConvert(const fs::path& source, const fs::path& outdir, const fs::path& profile) {
    const double start = WallSeconds();
    const int status = testsupport::RunProgram(
        {"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless",
         "--convert-to", "pdf", "--outdir", outdir.string(), source.string()});
    return status == 0 ? WallSeconds() - start : -1;
}

fs::path MakeDocx(const fs::path& dir, const std::string& name, int pages) {
    const fs::path flat = dir / (name + ".fodt");
    testsupport::WriteTextDocument(flat, pages, name);
    return testsupport::SofficeConvert(flat, "docx", dir, dir / "maker-profile");
}

// The times of one round, in the order of the table's rows.
constexpr int kRows = 5;
constexpr const char* kRowNames[kRows] = {
    "soffice --convert-to pdf, new profile          ",
    "driver, first conversion (new profile)         ",
    "driver, second conversion (cache)              ",
    "soffice --convert-to pdf, profile used before  ",
    "driver, another file (profile used before)     ",
};
using Round = std::array<double, kRows>;

// A machine root of its own for each round: the driver starts with a new
// profile and an empty cache, as in a new process of the application.
Round RunRound(const fs::path& dir, int round, const fs::path& docx, const fs::path& other) {
    const fs::path root = dir / ("round" + std::to_string(round));
    fs::create_directories(root / "bare");
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    Round times{};
    times[0] = BareConvert(docx, root / "bare", root / "bare-profile");
    times[1] = DriverConvert(docx, root / "first.pdf");
    times[2] = DriverConvert(docx, root / "second.pdf");
    times[3] = BareConvert(docx, root / "bare", root / "bare-profile");
    times[4] = DriverConvert(other, root / "other.pdf");
    return times;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::atoi(argv[1]) : 20;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string made = (fs::temp_directory_path() / "pdfdriver-bench-XXXXXX").string();
    if (pages < 1 || rounds < 1 || ::mkdtemp(made.data()) == nullptr) return 2;
    const fs::path dir = made;
    ::setenv("TOLVANE_ROOT", made.c_str(), 1);
    const fs::path docx = MakeDocx(dir, "bench", pages);
    const fs::path other = MakeDocx(dir, "other", pages);
    if (docx.empty() || other.empty()) {
        std::fprintf(stderr, "soffice could not make the .docx files\n");
        return 1;
    }
    std::vector<Round> results;
    for (int round = 0; round < rounds; ++round)
        results.push_back(RunRound(dir, round, docx, other));

    bool failed = false;
    std::array<double, kRows> medians{};
    std::printf("\n%d-page .docx, %d rounds: seconds per round, median\n", pages, rounds);
    for (int row = 0; row < kRows; ++row) {
        std::vector<double> column;
        std::printf("%s", kRowNames[row]);
        for (const Round& times : results) {
            std::printf(" %7.3f", times[row]);
            failed = failed || times[row] < 0;
            column.push_back(times[row]);
        }
        medians[row] = Median(column);
        std::printf("   | %7.3f\n", medians[row]);
    }
    if (!failed)
        std::printf(
            "first / second: %.0f x; first / bare (new profile): %+.1f %%; "
            "another file / bare (profile used before): %+.1f %%\n",
            medians[1] / medians[2], 100.0 * (medians[1] / medians[0] - 1.0),
            100.0 * (medians[4] / medians[3] - 1.0));
    std::error_code ec;
    fs::remove_all(dir, ec);
    return failed ? 1 : 0;
}
