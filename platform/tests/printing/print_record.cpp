/*
 * Builds print records for the print-path tests and switches the printing pauses through the
 * profile. JobsRecord fills the three names with CopyName, sets one copy and fixed paper and
 * envelope sizes, then walks the jobs in order. It keys each job's maps by its 1-based job number
 * and numbers the mails with one counter shared across all jobs. SkipPagePauses writes all four
 * pause keys of the Printing section together.
 */
#include "printing/print_record.h"

#include <algorithm>
#include <numeric>

#include "win32/profile.h"

namespace piececore_test {

void CopyName(WCHAR (&field)[260], std::u16string_view name) {
    // Zeroing the whole field first leaves a terminator after any name; a name longer than 259
    // characters is cut to 259, so the last element always stays zero.
    std::fill(std::begin(field), std::end(field), WCHAR{0});
    name.copy(field, std::min(name.size(), std::size(field) - 1));
}

PrintAttribute JobsRecord(std::u16string_view document, std::u16string_view printer,
                          std::u16string_view driver, const std::vector<std::vector<int>>& jobs) {
    PrintAttribute record{};
    CopyName(record.documentName, document);
    CopyName(record.printerName, printer);
    CopyName(record.driverName, driver);
    record.copies = 1;
    record.paper = {PAPERSIZETYPE_A4, 793.70, 1122.52};
    record.envelopePaper = {PAPERSIZETYPE_ENVELOPE_233X296, 880.63, 1118.74};
    record.jobCount = static_cast<int>(jobs.size());
    int number = 0;
    // Jobs {{3, 2}, {4}} give page counts at keys 1 and 2, totals 5 and 4, and mail numbers {1, 2}
    // and {3}.
    for (int job = 1; job <= record.jobCount; ++job) {
        const std::vector<int>& counts = jobs[static_cast<std::size_t>(job - 1)];
        record.jobMailPageCounts[job] = counts;
        record.jobPageTotals[job] = std::accumulate(counts.begin(), counts.end(), 0);
        for (std::size_t mail = 0; mail < counts.size(); ++mail) {
            record.jobMailNumbers[job].push_back(++number);
        }
    }
    return record;
}

void SkipPagePauses(bool skip) {
    for (const char16_t* key :
         {u"SleepTime50Percent", u"SleepTime100Percent", u"SleepTime200Percent", u"SleepTimeLimit"})
        WriteProfileStringW(u"Printing", key, skip ? u"0" : nullptr);
}

}  // namespace piececore_test
