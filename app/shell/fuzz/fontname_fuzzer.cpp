// A font's naming table as the font file holds it: the reader walks every
// record it claims within the table, reads no byte outside it, and never
// returns a name longer than its record says.
#include <cstdlib>
#include <span>

#include "fennocshell/fontinfo.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFontInfo info;
    if (!info.LoadNameTable(std::span(data, size))) return 0;
    Require(6 + std::size_t{info.RecordCount()} * 12 <= size);
    std::size_t read = 0;
    NAMERECORD record;
    std::u16string name;
    for (NameCursor cursor = info.FirstRecord(); cursor; ++read) {
        info.GetNextName(cursor, record, name);
        Require(name.size() <= record.length);
    }
    Require(read == info.RecordCount());
    (void)info.FindName(kLanguageUsEnglish, kNameFamily);
    return 0;
}
