#include "csvtext.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

#include "eucjpguess.h"
#include "win32/folders.h"
#include "win32/regular_file.h"
#include "win32/text.h"
#include "win32/write_all.h"

namespace {

// No address list comes near this; a larger file is not read.
constexpr std::size_t kLargestCsv = std::size_t{256} << 20;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

std::optional<std::string> ReadBytes(const std::string& path) {
    const win32::UniqueFd fd = win32::OpenRegularFile(path, O_RDONLY);
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0) return std::nullopt;
    // Read to the end, which may lie past the size the file had when asked.
    std::string bytes(
        std::min<std::size_t>(static_cast<std::size_t>(status.st_size), kLargestCsv) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kLargestCsv) return std::nullopt;
            bytes.resize(std::min(bytes.size() * 2, kLargestCsv + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::optional<std::string> ReadBytes(const WCHAR* path) {
    return ReadBytes(win32::ToLinuxPath(path));
}

// The first bytes of a file (fewer when it is shorter).
std::optional<std::string> ReadHead(const WCHAR* path, std::size_t count) {
    const win32::UniqueFd fd = win32::OpenRegularFile(win32::ToLinuxPath(path), O_RDONLY);
    if (!fd) return std::nullopt;
    std::string head(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd.get(), head.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    return head;
}

bool WriteBytes(const std::string& path, std::string_view bytes) {
    const win32::UniqueFd fd = win32::OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    return fd && win32::WriteAll(fd.get(), bytes.data(), bytes.size());
}

// Little-endian pairs; a last odd byte is dropped.
std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

struct IconvRelease {
    iconv_t cd;
    ~IconvRelease() { iconv_close(cd); }
};

// Big-endian pairs; a last odd byte is dropped.
std::u16string DecodeUtf16Be(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                             static_cast<unsigned char>(bytes[i + 1])));
    }
    return text;
}

// The length of the UTF-8 character at bytes[i]; 0 when none starts there.
std::size_t Utf8CharLength(std::string_view bytes, std::size_t i) {
    const auto at = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned lead = at(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((at(i + k) & 0xC0U) != 0x80) return 0;
    }
    return length;
}

struct Utf8Facts {
    bool valid = true;
    bool beyondAscii = false;
    bool nul = false;
};

Utf8Facts CheckUtf8(std::string_view bytes) {
    Utf8Facts facts;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8CharLength(bytes, i);
        if (length == 0) {
            facts.valid = false;
            return facts;
        }
        facts.beyondAscii = facts.beyondAscii || length > 1;
        facts.nul = facts.nul || bytes[i] == '\0';
        i += length;
    }
    return facts;
}

// UTF-8 text that no other reading gives: valid, with characters beyond
// ASCII, and no NUL (which UTF-16 text is full of).
bool LooksLikeUtf8(std::string_view bytes) {
    const Utf8Facts facts = CheckUtf8(bytes);
    return facts.valid && facts.beyondAscii && !facts.nul;
}

// Code page 932 (Shift JIS with the Windows extensions); refused when a
// byte starts no character of it.
CSVERROR DecodeCodePage932(std::string_view bytes, std::u16string& decoded) {
    // Into UTF-16 of this machine's byte order, written straight into the text.
    const iconv_t cd =
        iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return CSVERROR_READ;
    const IconvRelease release{cd};
    // Every character takes at least one byte and gives one unit.
    std::u16string text(bytes.size(), u'\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    auto* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = text.size() * sizeof(char16_t);
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        return errno == EILSEQ || errno == EINVAL ? CSVERROR_NOT_SHIFT_JIS : CSVERROR_READ;
    }
    text.resize(text.size() - outLeft / sizeof(char16_t));
    decoded = std::move(text);
    return CSVERROR_NONE;
}

// The Japanese code page's text, refused when it holds bytes of none of its
// characters or reads as another encoding.
CSVERROR DecodeShiftJis(std::string_view bytes, std::u16string& text) {
    if (LooksLikeUtf8(bytes)) return CSVERROR_LOOKS_UTF8;
    // EUC-JP reads as code page 932 now and then, garbled.
    const bool eucJp = LooksLikeEucJp(bytes);
    std::u16string decoded;
    const CSVERROR result = DecodeCodePage932(bytes, decoded);
    if (result == CSVERROR_NOT_SHIFT_JIS && eucJp) return CSVERROR_LOOKS_EUC_JP;
    if (result != CSVERROR_NONE) return result;
    if (eucJp && FarLikelierEucJp(bytes)) return CSVERROR_LOOKS_EUC_JP;
    text = std::move(decoded);
    return CSVERROR_NONE;
}

// The text of a file with a byte-order mark, in the mark's encoding.
std::optional<std::u16string> DecodeByMark(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return win32::Utf8ToUtf16(bytes.substr(kUtf8Mark.size()));
    if (bytes.starts_with(kLittleEndianMark))
        return DecodeUtf16Le(bytes.substr(kLittleEndianMark.size()));
    if (bytes.starts_with(kBigEndianMark))
        return DecodeUtf16Be(bytes.substr(kBigEndianMark.size()));
    return std::nullopt;
}

// The text of a file without a mark, in the declared encoding.
CSVERROR DecodeDeclared(std::string_view bytes, STRING_CODE code, std::u16string& text) {
    switch (code) {
        case STRING_CODE_UTF16LE:
            // Little-endian text is known by its mark only.
            return CSVERROR_READ;
        case STRING_CODE_UTF8:
            if (!CheckUtf8(bytes).valid) return CSVERROR_NOT_UTF8;
            text = win32::Utf8ToUtf16(bytes);
            return CSVERROR_NONE;
        case STRING_CODE_UTF16BE:
            if (LooksLikeUtf8(bytes)) return CSVERROR_LOOKS_UTF8;
            text = DecodeUtf16Be(bytes);
            return CSVERROR_NONE;
        default:
            // ANSI, and any code the package does not name, is the Japanese code page.
            return DecodeShiftJis(bytes, text);
    }
}

// Line ends made line feeds: CR LF and a lone CR.
void NormaliseLineEnds(std::u16string& text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') continue;
            text[kept++] = u'\n';
        } else {
            text[kept++] = text[i];
        }
    }
    text.resize(kept);
}

}  // namespace

CSVERROR ReadCsvText(const WCHAR* path, STRING_CODE code, std::u16string& text) {
    CSVERROR result = CSVERROR_NONE;
    {
        const std::optional<std::string> bytes = ReadBytes(path);
        if (!bytes) return CSVERROR_READ;
        if (std::optional<std::u16string> marked = DecodeByMark(*bytes)) {
            text = std::move(*marked);
        } else {
            result = DecodeDeclared(*bytes, code, text);
        }
    }
    if (result == CSVERROR_NONE) NormaliseLineEnds(text);
    return result;
}

int CheckCsvBom(const WCHAR* path) {
    const std::optional<std::string> bytes = ReadHead(path, 3);
    if (!bytes) return 1;
    const auto at = [&bytes](std::size_t i) {
        return i < bytes->size() ? static_cast<unsigned char>((*bytes)[i]) : 0;
    };
    const unsigned b0 = at(0), b1 = at(1), b2 = at(2);
    if (b0 == 0xFE && b1 == 0xFF) return 7;
    if (b0 == 0xFF) return 0;
    return b1 == 0xFE || b1 == 0xBB || b0 == 0xEF || b2 == 0xBF ? 0 : 1;
}

BOOL MakeLittleEndianCopy(const WCHAR* path, std::u16string& copyPath) {
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes || bytes->starts_with(kUtf8Mark) || bytes->starts_with(kLittleEndianMark)) {
        return FALSE;
    }
    // The copy goes to this user's private folder, under a fixed name.
    const std::string folder = win32::LocationPath(win32::Location::Temp);
    if (folder.empty()) return FALSE;
    const std::string target = folder + "/copy.csv";
    const std::string_view data =
        std::string_view(*bytes).substr(bytes->starts_with(kBigEndianMark) ? 2 : 0);
    std::string swapped(kLittleEndianMark);
    swapped.reserve(data.size() + 2);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        swapped.push_back(data[i + 1]);
        swapped.push_back(data[i]);
    }
    if (!WriteBytes(target, swapped)) return FALSE;
    copyPath = win32::FromLinuxPath(target);
    return TRUE;
}
