/*
 * Turns the bytes of a profile file into a list of lines and back, and answers lookups and edits
 * on that list. Parse picks the encoding from a leading byte-order marker, splits lines with
 * TakeLine and keeps each line's end; UTF-8 lines also keep their raw bytes. Lines are classified
 * on demand by Classify. FindSection locates the first header of a name, SectionEnd bounds its
 * lines, FindEntry searches only those lines, and every lookup and edit builds on these three.
 * Serialize writes the same marker back, with raw bytes for untouched lines and re-encoded text
 * for edited or new ones.
 */
#include "profile_document.h"

#include <algorithm>
#include <set>

#include "win32/text.h"

namespace win32::profile {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A value in matching double or single quotes loses one pair; mismatched quotes or a lone quote
// character stay as they are.
std::u16string_view Unquote(std::u16string_view text) {
    if (text.size() >= 2 && text.front() == text.back() &&
        (text.front() == u'"' || text.front() == u'\'')) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::u16string_view name;
    std::u16string_view value;
};

// Blanks are trimmed first, so an indented ';' or '[' still makes a comment or a header. "[ Foo ]
// x" names Foo, and a header with no ']' takes the rest of the line, so "[Foo" also names Foo.
// "key = 'v' " is an entry named key with value v, and a line without '=' is Other.
Parsed Classify(std::u16string_view line) {
    const std::u16string_view text = TrimBlanks(line);
    if (text.empty() || text.front() == u';') return {};
    if (text.front() == u'[') {
        const std::size_t close = text.find(u']');
        return {Kind::Section,
                TrimBlanks(text.substr(1, close == text.npos ? text.npos : close - 1)),
                {}};
    }
    const std::size_t equals = text.find(u'=');
    if (equals == text.npos) return {};
    return {Kind::Entry, TrimBlanks(text.substr(0, equals)),
            Unquote(TrimBlanks(text.substr(equals + 1)))};
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return CompareNoCase(a, b) == 0;
}

// Writes one UTF-16 unit as two bytes in the chosen order: 0x1234 becomes 0x34 0x12 little-endian
// and 0x12 0x34 big-endian.
void AppendUnit(std::string& out, char16_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

// A line split into its text and its end, both views into the buffer being parsed.
template <typename Char>
struct SplitLine {
    std::basic_string_view<Char> text;
    std::basic_string_view<Char> end;  // the carriage returns before the line feed, and the feed
};

// Takes the first line off rest.
template <typename Char>
SplitLine<Char> TakeLine(std::basic_string_view<Char>& rest) {
    // Without a line feed, feed becomes the remaining size and the whole rest is the last line.
    // Example: "ab" followed by two carriage returns, a line feed and "cd" yields text "ab" with
    // that three-unit end and leaves "cd", whose end is empty.
    const std::size_t feed = std::min(rest.find(Char{'\n'}), rest.size());
    const std::basic_string_view<Char> line = rest.substr(0, feed + 1);
    rest.remove_prefix(line.size());
    std::size_t text = feed;
    while (text > 0 && line[text - 1] == Char{'\r'}) --text;
    return {line.substr(0, text), line.substr(text)};
}

// Copies each code unit as one UTF-16 unit without decoding; it is used only for line ends, which
// hold carriage returns and line feeds.
template <typename Char>
std::u16string Widen(std::basic_string_view<Char> ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    text = TrimTrailingBlanks(text);
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

DWORD IniDocument::Parse(std::string_view bytes) {
    // The lines and the newline style are reset before the size check so a reused document does
    // not keep earlier lines; the encoding is set only once the size passes.
    m_lines.clear();
    m_crlf = false;
    if (bytes.size() > kMaxFileBytes) return ERROR_INVALID_DATA;
    if (bytes.starts_with(kUtf16LeBom)) {
        m_encoding = Encoding::Utf16Le;
        return SplitUtf16(bytes.substr(kUtf16LeBom.size()), false);
    }
    if (bytes.starts_with(kUtf16BeBom)) {
        m_encoding = Encoding::Utf16Be;
        return SplitUtf16(bytes.substr(kUtf16BeBom.size()), true);
    }
    m_encoding = bytes.starts_with(kUtf8Bom) ? Encoding::Utf8Bom : Encoding::Utf8;
    if (m_encoding == Encoding::Utf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    return SplitUtf8(bytes);
}

DWORD IniDocument::SplitUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const SplitLine<char> line = TakeLine(bytes);
        // For UTF-8 the line limit counts bytes. The check before push_back refuses the line that
        // would go past kMaxLines.
        if (line.text.size() > kMaxLineUnits || m_lines.size() == kMaxLines) {
            return ERROR_INVALID_DATA;
        }
        // The decoded text serves lookups and edits; the raw bytes let an untouched line be
        // written back exactly.
        m_lines.push_back({Utf8ToUtf16(line.text), std::string(line.text), Widen(line.end)});
    }
    // The first line's end sets the newline used for new lines and for a last line without a feed:
    // "a" CR LF "b" LF gives CRLF, while a single line without a feed gives LF.
    m_crlf = !m_lines.empty() && m_lines.front().end.ends_with(u"\r\n");
    return ERROR_SUCCESS;
}

DWORD IniDocument::SplitUtf16(std::string_view bytes, bool bigEndian) {
    // An odd byte count means a unit was cut in two.
    if (bytes.size() % 2 != 0) return ERROR_INVALID_DATA;
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Bytes 0x34 0x12 give unit 0x1234 little-endian and 0x3412 big-endian.
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    std::u16string_view rest = text;
    while (!rest.empty()) {
        const SplitLine<char16_t> line = TakeLine(rest);
        if (line.text.size() > kMaxLineUnits || m_lines.size() == kMaxLines) {
            return ERROR_INVALID_DATA;
        }
        // No raw bytes are kept; Serialize writes the units back one for one, so an untouched line
        // still reads back the same.
        m_lines.push_back({std::u16string(line.text), std::nullopt, std::u16string(line.end)});
    }
    m_crlf = !m_lines.empty() && m_lines.front().end.ends_with(u"\r\n");
    return ERROR_SUCCESS;
}

std::string IniDocument::Serialize() const {
    std::string out;
    const bool utf16 = m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
    const bool bigEndian = m_encoding == Encoding::Utf16Be;
    switch (m_encoding) {
        case Encoding::Utf8:
            break;
        case Encoding::Utf8Bom:
            out += kUtf8Bom;
            break;
        case Encoding::Utf16Le:
            out += kUtf16LeBom;
            break;
        case Encoding::Utf16Be:
            out += kUtf16BeBom;
            break;
    }
    const auto append = [&](std::u16string_view text) {
        if (!utf16) {
            out += Utf16ToUtf8(text);
            return;
        }
        for (const char16_t unit : text) AppendUnit(out, unit, bigEndian);
    };
    const std::u16string_view newline = m_crlf ? u"\r\n" : u"\n";
    for (const Line& line : m_lines) {
        // Untouched UTF-8 lines go out as read; edited and new lines have no raw bytes and are
        // encoded from their text.
        if (line.raw) {
            out += *line.raw;
        } else {
            append(line.text);
        }
        append(line.end);
        // Every line, the last one too, ends in a line feed.
        if (!line.end.ends_with(u'\n')) append(newline);
    }
    return out;
}

std::size_t IniDocument::FindSection(std::u16string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed parsed = Classify(m_lines[i].text);
        if (parsed.kind == Kind::Section && SameName(parsed.name, section)) return i;
    }
    return std::u16string_view::npos;
}

// Returns the index of the next section header, or the line count. For lines [A], x=1, ;c, [B],
// SectionEnd(0) is 3.
std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && Classify(m_lines[i].text).kind != Kind::Section) ++i;
    return i;
}

std::size_t IniDocument::FindEntry(std::size_t header, std::u16string_view key) const {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Parsed parsed = Classify(m_lines[i].text);
        if (parsed.kind == Kind::Entry && SameName(parsed.name, key)) return i;
    }
    return std::u16string_view::npos;
}

// Only the first section of the name is searched, so a key that exists only under a later
// duplicate header is not found. The value is parsed again from the line on each call, trimmed and
// unquoted.
std::optional<std::u16string> IniDocument::Find(std::u16string_view section,
                                                std::u16string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == std::u16string_view::npos) return std::nullopt;
    const std::size_t entry = FindEntry(header, key);
    if (entry == std::u16string_view::npos) return std::nullopt;
    return std::u16string(Classify(m_lines[entry].text).value);
}

std::vector<std::u16string> IniDocument::SectionNames() const {
    std::vector<std::u16string> names;
    std::set<std::u16string> seen;
    for (const Line& line : m_lines) {
        const Parsed parsed = Classify(line.text);
        // Names are deduplicated by their folded case, keeping the spelling and position of the
        // first occurrence.
        if (parsed.kind == Kind::Section && seen.insert(FoldCase(parsed.name)).second) {
            names.emplace_back(parsed.name);
        }
    }
    return names;
}

// Keys come only from the first section of that name and are deduplicated the same way as section
// names.
std::vector<std::u16string> IniDocument::KeyNames(std::u16string_view section) const {
    std::vector<std::u16string> names;
    const std::size_t header = FindSection(section);
    if (header == std::u16string_view::npos) return names;
    std::set<std::u16string> seen;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Parsed parsed = Classify(m_lines[i].text);
        if (parsed.kind == Kind::Entry && seen.insert(FoldCase(parsed.name)).second) {
            names.emplace_back(parsed.name);
        }
    }
    return names;
}

bool IniDocument::Set(std::u16string_view section, std::u16string_view key,
                      std::u16string_view value) {
    const std::size_t header = FindSection(section);
    // A missing section is appended at the end of the file together with the entry. Both new lines
    // have an empty end, so Serialize ends them with the file's newline.
    if (header == std::u16string_view::npos) {
        m_lines.push_back({u"[" + std::u16string(section) + u"]", std::nullopt, {}});
        m_lines.push_back({std::u16string(key) + u"=" + std::u16string(value), std::nullopt, {}});
        return true;
    }
    const std::size_t entry = FindEntry(header, key);
    if (entry != std::u16string_view::npos) {
        // The key keeps the spelling it has in the file.
        Line& line = m_lines[entry];
        // The line is rebuilt as name=value, dropping blanks around '=' and any quotes.
        // "Color=red" set to red again is unchanged and returns false, while "Color = red" becomes
        // "Color=red" and returns true. The old end is kept, and raw is dropped so the new text is
        // encoded.
        std::u16string text =
            std::u16string(Classify(line.text).name) + u"=" + std::u16string(value);
        if (text == line.text) return false;
        line.text = std::move(text);
        line.raw.reset();
        return true;
    }
    // A new key goes after the section's last entry, before trailing comments
    // and blank lines.
    std::size_t at = header + 1;
    // Example: for [A], x=1, ;note, a blank line and [B], the last entry is at 1, so the new key
    // goes in at 2, before ;note. A section with no entries takes it right after the header.
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (Classify(m_lines[i].text).kind == Kind::Entry) at = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   {std::u16string(key) + u"=" + std::u16string(value), std::nullopt, {}});
    return true;
}

// Only the first matching entry is erased; a later duplicate key in the same section stays and
// becomes the one Find returns.
bool IniDocument::RemoveKey(std::u16string_view section, std::u16string_view key) {
    const std::size_t header = FindSection(section);
    if (header == std::u16string_view::npos) return false;
    const std::size_t entry = FindEntry(header, key);
    if (entry == std::u16string_view::npos) return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(entry));
    return true;
}

// Erases the header and every line up to the next header, comments and blank lines included; a
// later section of the same name remains.
bool IniDocument::RemoveSection(std::u16string_view section) {
    const std::size_t header = FindSection(section);
    if (header == std::u16string_view::npos) return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    return true;
}

}  // namespace win32::profile
