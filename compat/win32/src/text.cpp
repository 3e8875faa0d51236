/*
 * Converts text between UTF-8 and UTF-16, folds case for a few alphabets, and implements printf-
 * and scanf-style formatting over UTF-16 format strings, with the exported C wide-string calls
 * built on top. Malformed UTF-8 and lone surrogates become U+FFFD rather than failing. FormatV
 * walks the format, ParseSpec fills a Spec for each conversion, a per-kind helper builds the
 * converted text, and Pad places it at the requested width. Numbers go through the C library's
 * vsnprintf and are widened from ASCII. ScanV reads integer conversions only, through ScanNumber.
 * The C entry points copy results into caller buffers through CopyBounded, which empties the
 * destination when the text does not fit.
 */
#include "win32/text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32 {
namespace {

// Emitted for every malformed UTF-8 sequence and every unpaired surrogate.
constexpr char32_t kReplacement = 0xFFFD;

// Code points at or above 0x10000 become a surrogate pair: 0x1F600 minus 0x10000 is 0xF600, giving
// high 0xD800+0x3D = 0xD83D and low 0xDC00+0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Picks 1 to 4 bytes by range; for example 0xE9 becomes 0xC3 0xA9 (0xC0|3, 0x80|0x29).
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    // i moves past the lead byte even when it is invalid, so each bad byte yields one replacement
    // and the caller's loop always advances.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte's pattern sets the number of continuation bytes, the payload bits it carries
    // and the smallest code point that length may encode.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    // A missing or non-continuation byte ends the sequence with i left on that byte, so it is
    // decoded afresh on the next call.
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Rejects overlong forms (C0 80 gives 0, below min 0x80), values past U+10FFFF and encoded
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// A high surrogate at text[i] followed by a low one.
bool IsPairAt(std::u16string_view text, std::size_t i) {
    // The bound check comes before text[i + 1] is read, so a high surrogate in the last unit is
    // not a pair.
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

}  // namespace

// Each UTF-8 sequence of n bytes yields at most n UTF-16 units, so the input size is an upper
// bound.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) AppendUtf16(out, DecodeUtf8(text, i));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // One unit yields at most 3 bytes, and a pair of units yields 4, so three bytes per unit
    // always suffices.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (IsPairAt(text, i)) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(text[i])) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// True exactly when every surrogate belongs to a high-then-low pair; a reversed pair or a lone
// unit fails.
bool IsWellFormedUtf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsPairAt(text, i)) {
            ++i;
        } else if (IsSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

// Counts units before the terminating zero; a null pointer counts as empty.
std::size_t WideLength(const WCHAR* text) {
    if (text == nullptr) return 0;
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// Lowercases ASCII, Latin-1 capitals except 0xD7, 0x391 to 0x3AB except 0x3A2, 0x410 to 0x42F, and
// fullwidth A to Z by adding 32; 0x400 to 0x40F move by 80 (0x401 becomes 0x451). Every other unit
// is returned unchanged.
char16_t FoldCase(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        return static_cast<char16_t>(c + 32);
    }
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);
    return c;
}

std::u16string FoldCase(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = FoldCase(c);
    return out;
}

// Returns -1, 0 or 1 on folded units, then on length, so "ab" sorts before "ABC".
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a[i]);
        const char16_t y = FoldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

namespace {

// A width or precision of -1 means none was given.
struct Spec {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    int width = -1;
    int precision = -1;
    int longs = 0;        // 1 = l, 2 = ll or z
    bool narrow = false;  // h: %hs takes a narrow string
};

// Applies the width to an already converted body. Zero fill goes after any sign and 0x prefix:
// "-42" at width 6 gives "-00042", "0x1f" gives "0x001f". numeric false makes the 0 flag pad with
// spaces.
void Pad(std::u16string& out, const std::u16string& body, const Spec& spec, bool numeric) {
    const int fill = spec.width - static_cast<int>(body.size());
    if (fill <= 0) {
        out += body;
    } else if (spec.left) {
        out += body;
        out.append(static_cast<std::size_t>(fill), u' ');
    } else if (spec.zero && numeric) {
        std::size_t sign =
            (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' ')) ? 1 : 0;
        if (body.size() >= sign + 2 && body[sign] == u'0' &&
            (body[sign + 1] == u'x' || body[sign + 1] == u'X')) {
            sign += 2;
        }
        out += body.substr(0, sign);
        out.append(static_cast<std::size_t>(fill), u'0');
        out += body.substr(sign);
    } else {
        out.append(static_cast<std::size_t>(fill), u' ');
        out += body;
    }
}

// Formats a number through the C library and widens the ASCII result.
std::u16string NumberText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf returns the untruncated length, so the loop also stops at the buffer's last written
// byte; a negative result gives empty text.
std::u16string NumberText(const char* fmt, ...) {
    char buf[512];
    std::va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    std::u16string out;
    for (int i = 0; i < n && i < static_cast<int>(sizeof buf) - 1; ++i) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buf[i])));
    }
    return out;
}

// Width and the - and 0 flags are left out because Pad applies them afterwards; plus with
// precision 3 and d gives "%+.3d".
std::string NumberFormat(const Spec& spec, char conv, const char* length) {
    std::string f = "%";
    if (spec.plus) f += '+';
    if (spec.space) f += ' ';
    if (spec.alt) f += '#';
    if (spec.precision >= 0) f += "." + std::to_string(spec.precision);
    f += length;
    f += conv;
    return f;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// ll, z and j all read a 64-bit argument; the signedness of d and i chooses which type va_arg
// reads.
std::u16string FormatInteger(const Spec& spec, char conv, std::va_list& args) {
    const bool is_signed = conv == 'd' || conv == 'i';
    if (spec.longs >= 2) {
        const std::string f = NumberFormat(spec, conv, "ll");
        // The two branches differ in the argument type va_arg reads.
        // NOLINTNEXTLINE(bugprone-branch-clone)
        return is_signed ? NumberText(f.c_str(), va_arg(args, long long))
                         : NumberText(f.c_str(), va_arg(args, unsigned long long));
    }
    const std::string f = NumberFormat(spec, conv, "");
    // l is 32 bits on Windows: an int-sized argument either way.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    return is_signed ? NumberText(f.c_str(), va_arg(args, int))
                     : NumberText(f.c_str(), va_arg(args, unsigned int));
}

// Variadic float arguments arrive promoted to double, so one read serves every float conversion.
std::u16string FormatFloat(const Spec& spec, char conv, std::va_list& args) {
    const std::string f = NumberFormat(spec, conv, "");
    return NumberText(f.c_str(), va_arg(args, double));
}
#pragma GCC diagnostic pop

// Narrow strings are read as UTF-8; a null pointer prints as "(null)". Precision cuts in UTF-16
// units, so it can split a surrogate pair.
std::u16string FormatString(const Spec& spec, bool narrow, std::va_list& args) {
    std::u16string body;
    if (narrow) {
        const char* s = va_arg(args, const char*);
        body = s ? Utf8ToUtf16(s) : u"(null)";
    } else {
        const WCHAR* s = va_arg(args, const WCHAR*);
        body = s ? std::u16string(WideView(s)) : u"(null)";
    }
    if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < body.size()) {
        body.resize(static_cast<std::size_t>(spec.precision));
    }
    return body;
}

// Reads flags, width, precision and length of one conversion at p.
const WCHAR* ParseSpec(const WCHAR* p, Spec& spec, std::va_list& args) {
    // Flags may repeat and come in any order.
    for (;; ++p) {
        if (*p == u'-')
            spec.left = true;
        else if (*p == u'0')
            spec.zero = true;
        else if (*p == u'+')
            spec.plus = true;
        else if (*p == u' ')
            spec.space = true;
        else if (*p == u'#')
            spec.alt = true;
        else
            break;
    }
    // A negative * width means left-justify at its magnitude: -5 becomes width 5 with left set.
    if (*p == u'*') {
        spec.width = va_arg(args, int);
        if (spec.width < 0) spec.left = true, spec.width = -spec.width;
        ++p;
    } else {
        // The first digit replaces the -1 default before accumulating.
        for (; *p >= u'0' && *p <= u'9'; ++p)
            spec.width = (spec.width < 0 ? 0 : spec.width) * 10 + (*p - u'0');
    }
    // A bare dot gives precision 0.
    if (*p == u'.') {
        ++p;
        spec.precision = 0;
        if (*p == u'*') {
            // A negative * precision stays negative, which every later check treats as no
            // precision.
            spec.precision = va_arg(args, int);
            ++p;
        } else {
            for (; *p >= u'0' && *p <= u'9'; ++p)
                spec.precision = spec.precision * 10 + (*p - u'0');
        }
    }
    // Each l adds one, so ll reaches 2; z and j force 2; h only marks a narrow string. The
    // returned pointer rests on the conversion character.
    for (;; ++p) {
        if (*p == u'l')
            ++spec.longs;
        else if (*p == u'z' || *p == u'j')
            spec.longs = 2;
        else if (*p == u'h')
            spec.narrow = true;
        else
            break;
    }
    return p;
}

}  // namespace

// Returns empty for a null format. The helpers take the local copy by reference, so each
// conversion consumes its arguments in order.
std::u16string FormatV(const WCHAR* format, std::va_list args_in) {
    std::u16string out;
    if (format == nullptr) return out;
    std::va_list args;
    va_copy(args, args_in);
    for (const WCHAR* p = format; *p != 0; ++p) {
        if (*p != u'%') {
            out.push_back(*p);
            continue;
        }
        Spec spec;
        p = ParseSpec(p + 1, spec, args);
        const char16_t conv = *p;
        // A format ending inside a conversion stops without output for it.
        if (conv == 0) break;
        switch (conv) {
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X':
            case u'o':
                // An explicit precision turns off zero fill, so "%05.3d" pads with spaces.
                Pad(out, FormatInteger(spec, static_cast<char>(conv), args), spec,
                    spec.precision < 0);
                break;
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
                Pad(out, FormatFloat(spec, static_cast<char>(conv), args), spec, true);
                break;
            case u'c':
                Pad(out, std::u16string(1, static_cast<char16_t>(va_arg(args, int))), spec, false);
                break;
            case u's':
            case u'S':
                // s is wide and S narrow unless h flips it: %hs reads a narrow string and %hS a
                // wide one.
                Pad(out, FormatString(spec, (conv == u'S') != spec.narrow, args), spec, false);
                break;
            case u'p':
                // Flags and precision are ignored for %p; only the width is applied.
                Pad(out, NumberText("%p", va_arg(args, void*)), spec, false);
                break;
            case u'%':
                out.push_back(u'%');
                break;
            // Unknown conversions are copied as % plus the character, consuming no argument; their
            // flags and width are dropped, so "%5q" prints "%q".
            default:
                out.push_back(u'%');
                out.push_back(conv);
                break;
        }
    }
    va_end(args);
    return out;
}

std::u16string Format(const WCHAR* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::u16string out = FormatV(format, args);
    va_end(args);
    return out;
}

namespace {

// Space and the control characters tab through carriage return.
bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads one integer in the given base (0 = like %i); false when none.
bool ScanNumber(const WCHAR*& in, int base, long long& value) {
    while (IsSpace(*in)) ++in;
    // Whitespace is skipped into in even when no number follows. Base 0 reads 0x as hex, a leading
    // 0 as octal and anything else as decimal.
    const WCHAR* p = in;
    bool negative = false;
    if (*p == u'-' || *p == u'+') negative = (*p++ == u'-');
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = (*p == u'0') ? 8 : 10;
    }
    long long v = 0;
    const WCHAR* digits = p;
    for (;; ++p) {
        int d;
        if (*p >= u'0' && *p <= u'9')
            d = *p - u'0';
        else if (*p >= u'a' && *p <= u'f')
            d = *p - u'a' + 10;
        else if (*p >= u'A' && *p <= u'F')
            d = *p - u'A' + 10;
        else
            break;
        // The first digit outside the base ends the number: "129" in base 8 reads "12" as 10 and
        // leaves "9".
        if (d >= base) break;
        // Once v reaches 2^40 further digits are consumed but no longer added, so v cannot
        // overflow.
        if (v < (1LL << 40)) v = v * base + d;
    }
    // "0x" with no hex digit after it counts as no number.
    if (p == digits) return false;
    value = negative ? -v : v;
    in = p;
    return true;
}

}  // namespace

// Returns the count of stored values, or -1 for a null input or format and when the input ends
// before anything is stored. A space in the format matches any run of whitespace, including none,
// and "%%" matches a literal percent.
int ScanV(const WCHAR* input, const WCHAR* format, std::va_list args_in) {
    if (input == nullptr || format == nullptr) return -1;
    std::va_list args;
    va_copy(args, args_in);
    int stored = 0;
    const WCHAR* in = input;
    for (const WCHAR* f = format; *f != 0; ++f) {
        if (IsSpace(*f)) {
            while (IsSpace(*in)) ++in;
            continue;
        }
        if (*f != u'%' || f[1] == u'%') {
            if (*f == u'%') ++f;
            if (*in != *f) break;
            ++in;
            continue;
        }
        ++f;
        const int base = (*f == u'x') ? 16 : (*f == u'i') ? 0 : 10;
        // Only d, i, u and x are read, with no width or length modifier, so "%ld" stops the scan.
        if (*f != u'd' && *f != u'i' && *f != u'u' && *f != u'x') break;
        long long value = 0;
        if (!ScanNumber(in, base, value)) {
            // Like scanf, -1 signals input that ran out before the first conversion; a mismatch
            // returns the count so far.
            if (*in == 0 && stored == 0) stored = -1;
            break;
        }
        // The value is truncated to the 32-bit destination type.
        if (*f == u'd' || *f == u'i')
            *va_arg(args, int*) = static_cast<int>(value);
        else
            *va_arg(args, unsigned int*) = static_cast<unsigned int>(value);
        ++stored;
    }
    va_end(args);
    return stored;
}

int Scan(const WCHAR* input, const WCHAR* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int n = ScanV(input, format, args);
    va_end(args);
    return n;
}

}  // namespace win32

namespace {

// Returns 0, EINVAL for no buffer, or ERANGE when the text and its terminator do not fit, emptying
// dest; a count of 4 holds at most 3 units.
int CopyBounded(WCHAR* dest, std::size_t count, std::u16string_view text) {
    if (dest == nullptr || count == 0) return EINVAL;
    if (text.size() >= count) {
        dest[0] = 0;
        return ERANGE;
    }
    std::memcpy(dest, text.data(), text.size() * sizeof(WCHAR));
    dest[text.size()] = 0;
    return 0;
}

}  // namespace

extern "C" {

// Returns the unit count without the terminator, or -1 when it does not fit.
int swprintf_s(WCHAR* buffer, std::size_t count, const WCHAR* format, ...) {
    if (buffer == nullptr || format == nullptr || count == 0) return -1;
    std::va_list args;
    va_start(args, format);
    const std::u16string text = win32::FormatV(format, args);
    va_end(args);
    if (CopyBounded(buffer, count, text) != 0) return -1;
    return static_cast<int>(text.size());
}

int _snwprintf_s(WCHAR* buffer, std::size_t count, std::size_t max, const WCHAR* format, ...) {
    if (buffer == nullptr || format == nullptr || count == 0) return -1;
    std::va_list args;
    va_start(args, format);
    const std::u16string text = win32::FormatV(format, args);
    va_end(args);
    // For count 5, _TRUNCATE and "abcdefg" the limit is 4, giving "abcd" and a -1 return, because
    // any cut reports -1.
    const std::size_t limit = (max == _TRUNCATE) ? count - 1 : (max < count - 1 ? max : count - 1);
    const std::size_t n = text.size() < limit ? text.size() : limit;
    std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return n < text.size() ? -1 : static_cast<int>(n);
}

int lstrlenW(const WCHAR* text) {
    return static_cast<int>(win32::WideLength(text));
}

int lstrcmpiW(const WCHAR* a, const WCHAR* b) {
    return win32::CompareNoCase(win32::WideView(a), win32::WideView(b));
}

int wcscpy_s(WCHAR* dest, std::size_t count, const WCHAR* src) {
    if (src == nullptr) {
        if (dest != nullptr && count > 0) dest[0] = 0;
        return EINVAL;
    }
    return CopyBounded(dest, count, win32::WideView(src));
}

// used finds the existing terminator within count; an unterminated dest fails with EINVAL. With
// count 8 and "abc", 5 units remain for src and its terminator.
int wcscat_s(WCHAR* dest, std::size_t count, const WCHAR* src) {
    if (dest == nullptr || count == 0) return EINVAL;
    std::size_t used = 0;
    while (used < count && dest[used] != 0) ++used;
    if (used == count || src == nullptr) {
        dest[0] = 0;
        return EINVAL;
    }
    const int rc = CopyBounded(dest + used, count - used, win32::WideView(src));
    // Any failure leaves dest empty, not partly appended.
    if (rc != 0) dest[0] = 0;
    return rc;
}

int wcsncpy_s(WCHAR* dest, std::size_t count, const WCHAR* src, std::size_t max) {
    if (src == nullptr) {
        if (dest != nullptr && count > 0) dest[0] = 0;
        return EINVAL;
    }
    std::u16string_view view = win32::WideView(src);
    // A numeric max limits what is copied, but text still too long for count fails with ERANGE.
    if (max != _TRUNCATE && max < view.size()) view = view.substr(0, max);
    // _TRUNCATE cuts to count-1 units, so the copy always fits.
    if (max == _TRUNCATE && dest != nullptr && view.size() >= count && count > 0) {
        view = view.substr(0, count - 1);
    }
    return CopyBounded(dest, count, view);
}

// Returns a malloc'd copy including its terminator, to be released with free; null for a null text
// or a failed allocation.
WCHAR* _wcsdup(const WCHAR* text) {
    if (text == nullptr) return nullptr;
    const std::size_t n = win32::WideLength(text) + 1;
    auto* copy = static_cast<WCHAR*>(std::malloc(n * sizeof(WCHAR)));
    if (copy != nullptr) std::memcpy(copy, text, n * sizeof(WCHAR));
    return copy;
}

}  // extern "C"
