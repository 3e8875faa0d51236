// The address list built from the text of an area of each mail, as the
// document builds it (a row appended, then its first cell set), at 1,000,
// 10,000 and 100,000 mails, beside a bare program that keeps the same rows
// in a vector; and a list file of 10,000 rows of 12 columns read in each
// encoding, beside a bare read of its bytes. Not a test: run it by hand on
// a release build (scripts/bench.sh addresses).
//
//   fennoc_addresslist_bench
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "csvsample.h"
#include "document/csvload.h"
#include "testsupport/bench_clock.h"
#include "win32/folders.h"

namespace {

using testsupport::bench::WallSeconds;
constexpr int kRuns = 5;

std::u16string AreaText(int mail) {
    std::u16string text = u"Addressee ";
    for (const char c : std::to_string(mail)) text.push_back(static_cast<char16_t>(c));
    return text;
}

// The list through CsvLoad; the rows it holds.
std::size_t BuildList(int mails) {
    CsvLoad list;
    list.SetHeaderCell(1, u"Address 1");
    for (int mail = 0; mail < mails; ++mail) {
        list.AppendRow();
        list.SetFirstCell(mail + 1, AreaText(mail));
    }
    return list.GetRowCount();
}

// The same rows kept by a plain program.
std::size_t BuildBare(int mails) {
    std::vector<std::u16string> rows;
    for (int mail = 0; mail < mails; ++mail) rows.push_back(AreaText(mail));
    return rows.size();
}

// The file's bytes read whole and its lines counted: the floor of a read.
std::size_t BareRead(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::filesystem::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The best read of the list by the reader and by a bare read, in seconds,
// taken in turns after a first read that grows the heap as a running
// application has it; false when the reader did not read it whole.
bool TimeList(const std::filesystem::path& file, const csvsample::EncodedList& list, double& read,
              double& bare) {
    std::ofstream(file, std::ios::binary) << list.bytes;
    const std::u16string path = win32::FromLinuxPath(file.string());
    CsvLoad reader;
    if (reader.Load(path.c_str(), list.code) != CSVERROR_NONE) return false;
    for (int run = 0; run < kRuns; ++run) {
        double start = WallSeconds();
        if (reader.Load(path.c_str(), list.code) != CSVERROR_NONE) return false;
        read = std::min(read, WallSeconds() - start);
        start = WallSeconds();
        if (BareRead(file) != static_cast<std::size_t>(csvsample::kRows) + 1) return false;
        bare = std::min(bare, WallSeconds() - start);
    }
    return reader.GetRowCount() == static_cast<std::size_t>(csvsample::kRows);
}

// The large list read in each encoding; a release build should read each
// within 200 ms.
int ReadLists() {
    std::string folder =
        (std::filesystem::temp_directory_path() / "addresslist-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    std::printf("\n%-14s | %8s %8s %6s\n", "list file", "read ms", "bare ms", "ratio");
    int result = 0;
    for (const csvsample::EncodedList& list : csvsample::LargeLists()) {
        double read = 1e9;
        double bare = 1e9;
        if (!TimeList(std::filesystem::path(folder) / "list.csv", list, read, bare)) {
            std::fprintf(stderr, "%s: the list was not read whole\n", list.name);
            result = 1;
            break;
        }
        std::printf("%-14s | %8.1f %8.1f %6.2f\n", list.name, read * 1e3, bare * 1e3, read / bare);
    }
    std::filesystem::remove_all(folder);
    return result;
}

}  // namespace

int main() {
    std::printf("%8s | %10s %10s %6s\n", "mails", "list us/row", "bare us/row", "ratio");
    for (const int mails : {1000, 10000, 100000}) {
        double list = 1e9;
        double bare = 1e9;
        // Taken in turns, so that a busy machine weighs on both alike.
        for (int run = 0; run < kRuns; ++run) {
            double start = WallSeconds();
            if (BuildList(mails) != static_cast<std::size_t>(mails)) return 1;
            list = std::min(list, WallSeconds() - start);
            start = WallSeconds();
            if (BuildBare(mails) != static_cast<std::size_t>(mails)) return 1;
            bare = std::min(bare, WallSeconds() - start);
        }
        std::printf("%8d | %10.3f %10.3f %6.2f\n", mails, list * 1e6 / mails, bare * 1e6 / mails,
                    list / bare);
    }
    return ReadLists();
}
