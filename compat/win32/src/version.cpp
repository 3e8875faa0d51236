/*
 * Reads a module's version record from a named section of its 64-bit little-endian ELF file and
 * serves it through the version-information calls. The record starts with a header of magic, total
 * size, translation count and string count at byte offsets 0, 4, 8 and 12, followed by 4-byte
 * translation entries, then string entries whose key and value each hold an offset and a unit
 * length pointing at zero-terminated UTF-16 text after the tables. Every file read goes through
 * BoundedFile, and every offset in the record is checked by IsValidRecord before use. The size and
 * data calls each read the file afresh through ReadVersionRecord; VerQueryValueW validates the
 * caller's copy again and returns pointers into it.
 */
#include "win32/version.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "win32/guarded.h"
#include "win32/module.h"
#include "win32/read_at.h"
#include "win32/text.h"
#include "win32/unique_fd.h"

// Words and UTF-16 units are copied straight from the record bytes, which matches the record only
// on little-endian hosts.
static_assert(std::endian::native == std::endian::little, "version records are little-endian");

namespace win32 {
namespace {

using Bytes = std::span<const unsigned char>;

// Far larger than any real record; bounds what a file can make us allocate.
constexpr std::size_t kMaxRecordBytes = std::size_t{64} * 1024;
// Its size includes the terminator, so HasSectionName matches whole names, never prefixes.
constexpr char kSectionName[] = TOLVANE_VERSION_SECTION;
constexpr std::u16string_view kTranslationKey = u"VarFileInfo\\Translation";

// A file read only through bounds-checked ranges.
class BoundedFile {
public:
    BoundedFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}

    // Tested as offset <= size - bytes after bytes <= size, so no sum can wrap: offset 2^64-1 with
    // 2 bytes fails.
    bool Contains(std::uint64_t offset, std::uint64_t bytes) const {
        return bytes <= m_size && offset <= m_size - bytes;
    }
    bool Read(std::uint64_t offset, void* out, std::size_t bytes) const {
        return Contains(offset, bytes) && ReadAllAt(m_fd, out, bytes, offset);
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

using FileDescriptor = win32::UniqueFd;

bool ReadSectionHeader(const BoundedFile& file, const Elf64_Ehdr& header, std::size_t index,
                       Elf64_Shdr& section) {
    // Callers first check that the whole table lies inside the file.
    return file.Read(header.e_shoff + index * sizeof(Elf64_Shdr), &section, sizeof section);
}

bool HasSectionName(const BoundedFile& file, const Elf64_Shdr& names, std::uint32_t name) {
    char text[sizeof kSectionName];
    // The name and the terminator compared with it must both lie within the string table.
    if (std::uint64_t{name} + sizeof text > names.sh_size) return false;
    return file.Read(names.sh_offset + name, text, sizeof text) &&
           std::memcmp(text, kSectionName, sizeof text) == 0;
}

// Finds the version section's header; an error code when there is none.
DWORD FindVersionSection(const BoundedFile& file, Elf64_Shdr& found) {
    Elf64_Ehdr header{};
    if (!file.Read(0, &header, sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return ERROR_BAD_FORMAT;
    }
    // A file without a section table has no version section rather than a bad format.
    if (header.e_shoff == 0 && header.e_shnum == 0) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    // e_shnum 0 with a table means extended numbering, which no module here needs.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum ||
        !file.Contains(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))) {
        return ERROR_BAD_FORMAT;
    }
    Elf64_Shdr names{};
    if (!ReadSectionHeader(file, header, header.e_shstrndx, names) || names.sh_type != SHT_STRTAB ||
        !file.Contains(names.sh_offset, names.sh_size)) {
        return ERROR_BAD_FORMAT;
    }
    // The first section with the name wins.
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!ReadSectionHeader(file, header, i, section)) return ERROR_BAD_FORMAT;
        if (HasSectionName(file, names, section.sh_name)) {
            found = section;
            return ERROR_SUCCESS;
        }
    }
    return ERROR_RESOURCE_TYPE_NOT_FOUND;
}

// memcpy allows unaligned offsets; callers must have checked that the bytes lie in the span.
std::uint32_t Word(Bytes bytes, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

char16_t Unit(Bytes bytes, std::size_t offset) {
    char16_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

struct TextRef {
    std::uint32_t offset;
    std::uint32_t length;
};

TextRef TextAt(Bytes record, std::size_t entry) {
    return {Word(record, entry), Word(record, entry + 4)};
}

// Byte offset of string entry index, after the header and the 4-byte translation entries.
std::size_t StringEntry(std::size_t translations, std::size_t index) {
    return kVersionHeaderBytes + 4 * translations + kVersionStringBytes * index;
}

// A text lies after the tables and inside the record, holds no zero unit and
// ends with one.
bool IsValidText(Bytes record, std::size_t textStart, TextRef text) {
    // end covers the text and its terminator: offset 40 with length 3 ends at 48. 64-bit sums keep
    // file-supplied values from wrapping.
    const std::uint64_t end = std::uint64_t{text.offset} + 2 * (std::uint64_t{text.length} + 1);
    if (text.offset % 2 != 0 || text.offset < textStart || end > record.size()) return false;
    for (std::uint32_t i = 0; i < text.length; ++i) {
        if (Unit(record, text.offset + 2 * std::size_t{i}) == 0) return false;
    }
    return Unit(record, text.offset + 2 * std::size_t{text.length}) == 0;
}

bool IsValidRecord(Bytes record) {
    if (record.size() < kVersionHeaderBytes || record.size() > kMaxRecordBytes ||
        record.size() % 4 != 0 || Word(record, 0) != kVersionRecordMagic ||
        Word(record, 4) != record.size()) {
        return false;
    }
    const std::uint64_t translations = Word(record, 8);
    const std::uint64_t strings = Word(record, 12);
    // Counts from the file are summed in 64 bits, so a huge count fails the size test instead of
    // wrapping; that test also bounds the loop below.
    const std::uint64_t tables =
        kVersionHeaderBytes + 4 * translations + kVersionStringBytes * strings;
    if (tables > record.size()) return false;
    for (std::size_t i = 0; i < strings; ++i) {
        const std::size_t entry = StringEntry(translations, i);
        if (!IsValidText(record, tables, TextAt(record, entry)) ||
            !IsValidText(record, tables, TextAt(record, entry + 8))) {
            return false;
        }
    }
    return true;
}

DWORD ReadRecord(const BoundedFile& file, std::vector<unsigned char>& record) {
    Elf64_Shdr section{};
    const DWORD error = FindVersionSection(file, section);
    if (error != ERROR_SUCCESS) return error;
    // The size is capped before resize, so a file cannot force an allocation beyond
    // kMaxRecordBytes.
    if (section.sh_type != SHT_PROGBITS || section.sh_size == 0 ||
        section.sh_size > kMaxRecordBytes) {
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    }
    if (!file.Contains(section.sh_offset, section.sh_size)) return ERROR_BAD_FORMAT;
    record.resize(section.sh_size);
    if (!file.Read(section.sh_offset, record.data(), record.size())) return ERROR_BAD_FORMAT;
    return IsValidRecord(record) ? ERROR_SUCCESS : ERROR_RESOURCE_DATA_NOT_FOUND;
}

// Reads and checks the version record of the module a name resolves to.
DWORD ReadVersionRecord(LPCWSTR name, std::vector<unsigned char>& record) {
    // Returns ERROR_SUCCESS with record filled, or an error code; allocation failure becomes
    // ERROR_NOT_ENOUGH_MEMORY.
    if (name == nullptr || name[0] == 0) return ERROR_INVALID_PARAMETER;
    try {
        const std::string path = ResolveModulePath(WideView(name));
        if (path.empty()) return ERROR_FILE_NOT_FOUND;
        const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st {};
        // Open and fstat failures map from errno.
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return Win32ErrorFromErrno(errno);
        return ReadRecord(BoundedFile(fd.get(), static_cast<std::uint64_t>(st.st_size)), record);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// The record a block starts with, when it is a valid one.
bool RecordOf(LPCVOID block, Bytes& record) {
    // The block must hold at least a header; the record's own size word then sets the span that
    // IsValidRecord checks in full.
    Bytes header(static_cast<const unsigned char*>(block), kVersionHeaderBytes);
    if (Word(header, 0) != kVersionRecordMagic) return false;
    record = Bytes(header.data(), Word(header, 4));
    return IsValidRecord(record);
}

// Lengths must match, then units compare after FoldCase, so keys match without regard to case.
bool SameText(Bytes record, TextRef text, std::u16string_view wanted) {
    if (text.length != wanted.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (FoldCase(Unit(record, text.offset + 2 * i)) != FoldCase(wanted[i])) return false;
    }
    return true;
}

}  // namespace
}  // namespace win32

extern "C" {

// Sets handle to 0 and returns the record's byte size, or 0 with the last error set.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle) {
    return win32::Guarded<DWORD>(0, [&]() -> DWORD {
        if (handle != nullptr) *handle = 0;
        std::vector<unsigned char> record;
        const DWORD error = win32::ReadVersionRecord(fileName, record);
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return 0;
        }
        return static_cast<DWORD>(record.size());
    });
}

// The second argument is ignored. The record is copied verbatim, so the block is what
// VerQueryValueW expects; a size below the record's fails with ERROR_INSUFFICIENT_BUFFER.
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD size, LPVOID data) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::vector<unsigned char> record;
        DWORD error =
            data == nullptr ? ERROR_INVALID_PARAMETER : win32::ReadVersionRecord(fileName, record);
        if (error == ERROR_SUCCESS && record.size() > size) error = ERROR_INSUFFICIENT_BUFFER;
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return FALSE;
        }
        std::memcpy(data, record.data(), record.size());
        return TRUE;
    });
}

// Leading backslashes are stripped, then the path is matched whole and without regard to case.
// Translations return their table with a byte length (2 entries give 8); a string key returns its
// value with a length in units counting the terminator. The first matching key wins.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length) {
    win32::Bytes record;
    if (block == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr ||
        !win32::RecordOf(block, record)) {
        return FALSE;
    }
    std::u16string_view path = win32::WideView(subBlock);
    while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    // The call hands out writable pointers into the caller's own block.
    auto* start = const_cast<unsigned char*>(record.data());
    const std::size_t translations = win32::Word(record, 8);
    if (win32::CompareNoCase(path, win32::kTranslationKey) == 0) {
        if (translations == 0) return FALSE;
        *buffer = start + win32::kVersionHeaderBytes;
        *length = static_cast<UINT>(4 * translations);
        return TRUE;
    }
    for (std::size_t i = 0; i < win32::Word(record, 12); ++i) {
        const std::size_t entry = win32::StringEntry(translations, i);
        if (!win32::SameText(record, win32::TextAt(record, entry), path)) continue;
        const win32::TextRef value = win32::TextAt(record, entry + 8);
        *buffer = start + value.offset;
        *length = value.length + 1;
        return TRUE;
    }
    return FALSE;
}

}  // extern "C"
