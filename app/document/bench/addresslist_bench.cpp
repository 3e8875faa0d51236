// The address list built from the text of an area of each mail, as the
// document builds it (a row appended, then its first cell set), at 1,000,
// 10,000 and 100,000 mails, beside a bare program that keeps the same rows
// in a vector. Not a test: run it by hand on a release build.
//
//   fennoc_addresslist_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "document/csvload.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

std::u16string AreaText(int mail) {
    std::u16string text = u"Addressee ";
    for (const char c : std::to_string(mail)) text.push_back(static_cast<char16_t>(c));
    return text;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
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

}  // namespace

int main() {
    std::printf("%8s | %10s %10s %6s\n", "mails", "list us/row", "bare us/row", "ratio");
    for (const int mails : {1000, 10000, 100000}) {
        double list = 1e9;
        double bare = 1e9;
        // Taken in turns, so that a busy machine weighs on both alike.
        for (int run = 0; run < kRuns; ++run) {
            auto start = Clock::now();
            if (BuildList(mails) != static_cast<std::size_t>(mails)) return 1;
            list = std::min(list, Seconds(start));
            start = Clock::now();
            if (BuildBare(mails) != static_cast<std::size_t>(mails)) return 1;
            bare = std::min(bare, Seconds(start));
        }
        std::printf("%8d | %10.3f %10.3f %6.2f\n", mails, list * 1e6 / mails, bare * 1e6 / mails,
                    list / bare);
    }
    return 0;
}
