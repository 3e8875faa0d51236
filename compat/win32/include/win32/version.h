// Version information of a module. Where Windows keeps a version resource, a
// module here carries a version record in its ELF section TOLVANE_VERSION_SECTION,
// put there at build time (tolvane_version_record in cmake/VersionRecord.cmake).
//
// Record format, also the block that GetFileVersionInfoW hands out. Little-endian
// 32-bit fields, offsets from the record start; the record is a multiple of
// 4 bytes and exactly fills its section:
//   magic "TVR1", record size in bytes, translation count T, string count S,
//   T translations: language in the low word, code page in the high word,
//   S strings: key offset, key length, value offset, value length,
//   then the texts: UTF-16, lengths in units, each followed by one zero unit
//   and holding none itself. Keys read "StringFileInfo\llllcccc\Name".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "win32/base.h"

#define TOLVANE_VERSION_SECTION ".tolvane.version"

extern "C" {
// Size of the file's version block, 0 with the last error set: ERROR_FILE_NOT_FOUND
// (no such module), ERROR_BAD_FORMAT (not a well-formed 64-bit ELF file),
// ERROR_RESOURCE_TYPE_NOT_FOUND (no version section), ERROR_RESOURCE_DATA_NOT_FOUND
// (the section holds no valid record). handle receives 0.
WIN32COMPAT_API DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle);
// Copies the version block; a buffer smaller than the block is left untouched
// and gives ERROR_INSUFFICIENT_BUFFER.
WIN32COMPAT_API BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD size, LPVOID data);
// "\VarFileInfo\Translation": the DWORD translation array and its size in
// bytes. "\StringFileInfo\llllcccc\Name": the zero-terminated value inside
// the block and its length in units, terminator included. The leading
// backslash is optional and names compare case-insensitively.
WIN32COMPAT_API BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length);
}

namespace win32 {

inline constexpr std::uint32_t kVersionRecordMagic = 0x31525654;  // "TVR1"
inline constexpr std::size_t kVersionHeaderBytes = 16;
inline constexpr std::size_t kVersionStringBytes = 16;
inline constexpr std::size_t kVersionKeyPrefixUnits = 24;  // "StringFileInfo\llllcccc\"

namespace version_detail {

// Record size for name/value texts of N units each, terminators included.
template <std::size_t... N>
consteval std::size_t RecordBytes() {
    std::size_t bytes = kVersionHeaderBytes + 4 + kVersionStringBytes * (sizeof...(N) / 2);
    std::size_t index = 0;
    ((bytes += 2 * (N + (index++ % 2 == 0 ? kVersionKeyPrefixUnits : 0))), ...);
    return (bytes + 3) / 4 * 4;
}

template <std::size_t Words>
struct RecordWriter {
    std::array<std::uint32_t, Words> words{};
    std::size_t end = 0;  // byte offset where the next text goes

    constexpr void Put(std::size_t offset, std::size_t value) {
        words[offset / 4] = static_cast<std::uint32_t>(value);
    }
    constexpr void Append(std::u16string_view text) {
        for (const char16_t unit : text) {
            if (unit == 0) throw "a version text holds a zero unit";
            words[end / 4] |= static_cast<std::uint32_t>(unit) << (end % 4 * 8);
            end += 2;
        }
    }
    constexpr void AppendHex(WORD value) {
        constexpr std::u16string_view digits = u"0123456789abcdef";
        for (int shift = 12; shift >= 0; shift -= 4)
            Append(digits.substr((value >> shift) & 0xF, 1));
    }
    // Stores the offset and length of the text begun at start and ends it.
    constexpr void Close(std::size_t entry, std::size_t start) {
        Put(entry, start);
        Put(entry + 4, (end - start) / 2);
        end += 2;
    }
};

}  // namespace version_detail

// A version record with one translation and the given name/value pairs, built
// by the compiler: MakeVersionRecord(0x0411, 0x04b0, u"ProductVersion", u"1.0.0.1").
template <std::size_t... N>
consteval auto MakeVersionRecord(WORD language, WORD codePage, const char16_t (&... texts)[N]) {
    static_assert(sizeof...(N) >= 2 && sizeof...(N) % 2 == 0, "names and values come in pairs");
    constexpr std::size_t bytes = version_detail::RecordBytes<N...>();
    constexpr std::size_t strings = sizeof...(N) / 2;
    version_detail::RecordWriter<bytes / 4> record;
    record.Put(0, kVersionRecordMagic);
    record.Put(4, bytes);
    record.Put(8, 1);
    record.Put(12, strings);
    record.Put(16, language | static_cast<std::uint32_t>(codePage) << 16);
    const std::u16string_view text[] = {std::u16string_view(texts, N - 1)...};
    record.end = kVersionHeaderBytes + 4 + kVersionStringBytes * strings;
    for (std::size_t i = 0; i < strings; ++i) {
        const std::size_t entry = kVersionHeaderBytes + 4 + kVersionStringBytes * i;
        std::size_t start = record.end;
        record.Append(u"StringFileInfo\\");
        record.AppendHex(language);
        record.AppendHex(codePage);
        record.Append(u"\\");
        record.Append(text[2 * i]);
        record.Close(entry, start);
        start = record.end;
        record.Append(text[2 * i + 1]);
        record.Close(entry + 8, start);
    }
    return record.words;
}

}  // namespace win32
