// A large address list as a spreadsheet saves it, for the reader's test and
// its benchmark: a header of 12 columns, then 10,000 rows of quoted cells
// "山田 <row>-<column>", in each encoding the reader takes (with its
// byte-order mark where it has one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/csvload.h"
#include "win32/text.h"

namespace csvsample {

inline constexpr int kRows = 10000;
inline constexpr int kColumns = 12;
// The text of the last row's last cell.
inline constexpr char16_t kLastCell[] = u"山田 10000-12";

// The UTF-16 text as bytes, low byte first or high byte first.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct EncodedList {
    const char* name;
    std::string bytes;
    STRING_CODE code;
};

inline std::vector<EncodedList> LargeLists() {
    std::u16string text;
    for (int column = 1; column <= kColumns; ++column) {
        text += win32::Format(u"c%d", column);
        text += column < kColumns ? u',' : u'\n';
    }
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            text += win32::Format(u"\"山田 %d-%d\"", row, column);
            text += column < kColumns ? u',' : u'\n';
        }
    }
    // Code page 932: ASCII as it is, and the two characters of the name.
    std::string cp932;
    for (const char16_t c : text) {
        cp932 += c == u'山'   ? "\x8e\x52"
                 : c == u'田' ? "\x93\x63"
                              : std::string(1, static_cast<char>(c));
    }
    return {
        {"code page 932", cp932, STRING_CODE_ANSI},
        {"UTF-8", "\xEF\xBB\xBF" + win32::Utf16ToUtf8(text), STRING_CODE_UTF8},
        {"UTF-16LE", "\xFF\xFE" + Utf16Bytes(text, false), STRING_CODE_UTF16LE},
        {"UTF-16BE", "\xFE\xFF" + Utf16Bytes(text, true), STRING_CODE_UTF16BE},
    };
}

}  // namespace csvsample
