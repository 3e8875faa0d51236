#include "csvtext.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "win32/folders.h"
#include "win32/regular_file.h"
#include "win32/text.h"

namespace {

// No address list comes near this; a larger file is not read.
constexpr std::size_t kLargestCsv = std::size_t{256} << 20;
constexpr char16_t kReplacement = 0xFFFD;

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
    if (!fd) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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

// Code page 932 (Shift JIS with the Windows extensions); a byte that starts
// no character becomes U+FFFD.
std::optional<std::u16string> DecodeCodePage932(std::string_view bytes) {
    // Into UTF-16 of this machine's byte order, written straight into the text.
    const iconv_t cd =
        iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const IconvRelease release{cd};
    // Every character takes at least one byte and gives one unit.
    std::u16string text(bytes.size(), u'\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    auto* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = text.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
        const char16_t replacement = kReplacement;
        std::memcpy(out, &replacement, sizeof replacement);
        out += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
    }
    text.resize(text.size() - outLeft / sizeof(char16_t));
    return text;
}

// A file read in a Unicode mode: its byte-order mark, when it has one,
// decides the encoding and is consumed; otherwise the declared one.
std::u16string DecodeUnicode(std::string_view bytes, STRING_CODE declared) {
    if (bytes.starts_with(kUtf8Mark)) return win32::Utf8ToUtf16(bytes.substr(kUtf8Mark.size()));
    if (bytes.starts_with(kLittleEndianMark))
        return DecodeUtf16Le(bytes.substr(kLittleEndianMark.size()));
    return declared == STRING_CODE_UTF8 ? win32::Utf8ToUtf16(bytes) : DecodeUtf16Le(bytes);
}

// Text mode: a carriage return before a line feed is dropped.
void DropCarriageReturns(std::u16string& text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        text[kept++] = text[i];
    }
    text.resize(kept);
}

CSVERROR ReadDecoded(const WCHAR* path, STRING_CODE code, std::u16string& text) {
    switch (code) {
        case STRING_CODE_UTF16LE:
        case STRING_CODE_UTF8: {
            if (const int mark = CheckCsvBom(path); mark != 0) return static_cast<CSVERROR>(mark);
            const std::optional<std::string> bytes = ReadBytes(path);
            if (!bytes) return CSVERROR_READ;
            text = DecodeUnicode(*bytes, code);
            return CSVERROR_NONE;
        }
        case STRING_CODE_UTF16BE: {
            std::u16string copy;
            if (!MakeLittleEndianCopy(path, copy)) return CSVERROR_READ;
            const std::string copyPath = win32::ToLinuxPath(copy);
            const std::optional<std::string> bytes = ReadBytes(copyPath);
            std::error_code ignored;
            std::filesystem::remove(copyPath, ignored);
            if (!bytes) return CSVERROR_READ;
            text = DecodeUnicode(*bytes, STRING_CODE_UTF16LE);
            return CSVERROR_NONE;
        }
        default: {
            // ANSI, and any code the package does not name, is the Japanese code page.
            const std::optional<std::string> bytes = ReadBytes(path);
            std::optional<std::u16string> decoded;
            if (bytes) decoded = DecodeCodePage932(*bytes);
            if (!decoded) return CSVERROR_READ;
            text = std::move(*decoded);
            return CSVERROR_NONE;
        }
    }
}

}  // namespace

CSVERROR ReadCsvText(const WCHAR* path, STRING_CODE code, std::u16string& text) {
    const CSVERROR result = ReadDecoded(path, code, text);
    if (result == CSVERROR_NONE) DropCarriageReturns(text);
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
