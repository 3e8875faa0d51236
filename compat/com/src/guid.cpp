/*
 * Converts GUIDs to and from their hex text. GuidToString writes the braced upper-case form of 38
 * characters. GuidFromString accepts either case, with or without braces, and checks fixed
 * positions: dashes at 8, 13, 18 and 23 of the 36 unbraced characters. It writes guid only after
 * every field has parsed, so a failed parse leaves the caller's value as it was.
 */
#include "com/guid.h"

namespace com {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Emits digits nibbles from the most significant: Data2 0x1131 with 4 digits takes shifts 12, 8, 4
// and 0, giving 1131.
void AppendHex(std::u16string& out, std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kHexDigits[(value >> shift) & 0xF];
    }
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; false on a non-hex character.
bool ReadHex(std::u16string_view text, std::size_t pos, int digits, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[pos + i]);
        if (v < 0) return false;
        value = (value << 4) | static_cast<std::uint64_t>(v);
    }
    return true;
}

}  // namespace

std::u16string GuidToString(REFGUID guid) {
    std::u16string out;
    // 38 characters: 32 hex digits, 4 dashes and 2 braces.
    out.reserve(38);
    out += u'{';
    AppendHex(out, guid.Data1, 8);
    out += u'-';
    AppendHex(out, guid.Data2, 4);
    out += u'-';
    AppendHex(out, guid.Data3, 4);
    out += u'-';
    for (int i = 0; i < 8; ++i) {
        // Data4 splits 2 then 6 bytes: the dash goes before byte 2, so the bytes print as
        // B1E5-39A0001C4197.
        if (i == 2) out += u'-';
        AppendHex(out, guid.Data4[i], 2);
    }
    out += u'}';
    return out;
}

bool GuidFromString(std::u16string_view text, GUID& guid) {
    // Only a 38-character text may carry braces; once they are stripped, both forms must be
    // exactly 36 long.
    if (text.size() == 38) {
        if (text.front() != u'{' || text.back() != u'}') return false;
        text = text.substr(1, 36);
    }
    if (text.size() != 36) return false;
    if (text[8] != u'-' || text[13] != u'-' || text[18] != u'-' || text[23] != u'-') return false;

    GUID parsed{};
    std::uint64_t value = 0;
    if (!ReadHex(text, 0, 8, value)) return false;
    parsed.Data1 = static_cast<std::uint32_t>(value);
    if (!ReadHex(text, 9, 4, value)) return false;
    parsed.Data2 = static_cast<std::uint16_t>(value);
    if (!ReadHex(text, 14, 4, value)) return false;
    parsed.Data3 = static_cast<std::uint16_t>(value);
    // Data4 starts at 19 and skips the dash at 23, so its third byte is read at 24.
    constexpr std::size_t kData4Offsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, kData4Offsets[i], 2, value)) return false;
        parsed.Data4[i] = static_cast<std::uint8_t>(value);
    }
    guid = parsed;
    return true;
}

}  // namespace com
