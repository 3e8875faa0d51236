// Seeds of the profile fuzz target: files in each encoding and line end,
// with blanks, quotes, comments and names repeated in another case, each
// followed by the three bytes that choose its write.
#include <string>

#include "fuzzsupport/seeds.h"
#include "win32/text.h"

namespace {

// Values match the target's kind, action >> 6: 0 sets, 2 deletes the key and 3 deletes the
// section; the target also treats 1 as a set, which has no name here.
enum Kind { kSet = 0, kDeleteKey = 2, kDeleteSection = 3 };

// The bytes the target reads from the input's end, last byte first.
std::string Write(Kind kind, int value, int section, int key) {
    // Kind sits in the top two bits and the value index in bits 3 to 5, where up to 7 fits the
    // target's eight values. The low bits are always 5, so the target's cut read uses 1 + 5 % 8 =
    // 6 units. Example: Write(kSet, 2, 1, 1) gives 0 | 16 | 5 = 21.
    const int action = kind << 6 | value << 3 | 5;
    // These bytes are appended after the file, so the action byte ends the input.
    // Write(kDeleteSection, 0, 0, 0) gives {0, 0, 197}.
    return {static_cast<char>(key), static_cast<char>(section), static_cast<char>(action)};
}

// The byte-order mark comes first, which is how the target's zero-unit check recognises UTF-16.
// Each unit then takes two bytes in the chosen order: 'N' (0x004E) becomes 4E 00 little-endian and
// 00 4E big-endian.
std::string Utf16(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : win32::Utf8ToUtf16(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// Section indices pick from the file's names plus one new name. Here 0 and 1 name the two sections
// and 2 the new one, when the list comes in file order.
const std::string kPrinter =
    "[Printer]\n"
    "Name=Kelvo QS\n"
    "Copies=2\n"
    "\n"
    "[Trays]\n"
    "; the first tray\n"
    "Tray1=Plain\n";

}  // namespace

int main(int argc, char** argv) {
    const fuzzsupport::SeedFolder seeds(argc, argv);
    // Section 0 and key 1 pick Copies in Printer, which is set to "1".
    seeds.Add("set-existing-key", kPrinter + Write(kSet, 0, 0, 1));
    // Trays has one key, so key 1 % 2 picks the new key.
    seeds.Add("new-key", kPrinter + Write(kSet, 2, 1, 1));
    // Section 2 % 3 is the new section; with no keys in it, key 0 % 1 is the new key.
    seeds.Add("new-section", kPrinter + Write(kSet, 4, 2, 0));
    seeds.Add("delete-key", kPrinter + Write(kDeleteKey, 0, 1, 0));
    seeds.Add("delete-section", kPrinter + Write(kDeleteSection, 0, 0, 0));
    seeds.Add("crlf",
              "[Printer]\r\nName=Kelvo QS\r\n[Trays]\r\nTray1=Plain\r\n" + Write(kSet, 3, 1, 1));
    seeds.Add("utf8-bom",
              "\xEF\xBB\xBF[\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xBF]\n"
              "\xE5\x90\x8D\xE5\x89\x8D=\xE5\x80\xA4\n" +
                  Write(kSet, 4, 0, 0));
    // Key 2 % 3 picks a new key in Printer, set to the empty value.
    seeds.Add("utf16le", Utf16(kPrinter, false) + Write(kSet, 1, 0, 2));
    seeds.Add("utf16be", Utf16(kPrinter, true) + Write(kDeleteKey, 0, 1, 0));
    seeds.Add("blanks-and-quotes",
              "  [ Blank Section ]  \n"
              "\tkey one  =  \"quoted value\"  \n"
              "key two='single'\n"
              "=no name\n"
              "no equals sign\n" +
                  Write(kSet, 6, 0, 0));
    // Section and SECTION, and Key and KEY, fold to the same entry, so the target compares them as
    // one.
    seeds.Add("repeated-names",
              "[Section]\nKey=first\nkey=second\n[SECTION]\nKEY=third\nOther=4\n" +
                  Write(kDeleteKey, 0, 0, 0));
    seeds.Add("no-final-line-end", "[Last]\nkey=value" + Write(kSet, 5, 0, 1));
    // With an empty file, every index modulo 1 is 0, so the write goes to the new section and the
    // new key.
    seeds.Add("empty", Write(kSet, 0, 0, 0));
    return 0;
}
