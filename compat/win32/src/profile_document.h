// The text of one profile file as lines: sections "[name]", entries
// "key=value", and every other line (comments, blank lines, anything
// unknown) kept as it stands. A line ends at a line feed; carriage returns
// before it belong to the line's end, not to its text. Lines the edits do not
// touch are written back byte for byte, their ends included; a new line ends
// as the file's first line does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/base.h"

namespace win32::profile {

constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxLineUnits = 65536;
constexpr std::size_t kMaxLines = 100000;

// Without the blanks (spaces and tabs) around it, or after it.
std::u16string_view TrimBlanks(std::u16string_view text);
std::u16string_view TrimTrailingBlanks(std::u16string_view text);

class IniDocument {
public:
    // ERROR_INVALID_DATA for bytes that are not read as a profile file: too
    // large, too many lines, a line too long, or UTF-16 cut in a unit.
    DWORD Parse(std::string_view bytes);
    std::string Serialize() const;

    // Names compare case-insensitively; the first section and the first entry
    // of a name count.
    std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;
    std::vector<std::u16string> SectionNames() const;
    std::vector<std::u16string> KeyNames(std::u16string_view section) const;

    // Each edit tells whether it changed the document.
    bool Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    bool RemoveKey(std::u16string_view section, std::u16string_view key);
    bool RemoveSection(std::u16string_view section);

private:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };
    struct Line {
        std::u16string text;
        std::optional<std::string> raw;  // the bytes of an unchanged UTF-8 line
        std::u16string end;  // as read: carriage returns and the line feed; empty for a new line
    };

    DWORD SplitUtf8(std::string_view bytes);
    DWORD SplitUtf16(std::string_view bytes, bool bigEndian);
    std::size_t FindSection(std::u16string_view section) const;  // header line or npos
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindEntry(std::size_t header, std::u16string_view key) const;

    Encoding m_encoding = Encoding::Utf8;
    bool m_crlf = false;
    std::vector<Line> m_lines;
};

}  // namespace win32::profile
