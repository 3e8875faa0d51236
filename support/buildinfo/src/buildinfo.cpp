/*
 * Exports two C functions that read this library's version resource, found by the file name
 * buildinfo.dll. GetSystemVersion parses ProductVersion into up to four numbers, and GetCopyright
 * returns a malloc'ed copy of LegalCopyright. Both go through ReadOwnValue, which takes the first
 * translation listed in the resource. Both catch std::bad_alloc so no exception crosses the C
 * boundary.
 */
#include "buildinfo/buildinfo.h"

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "win32/text.h"
#include "win32/version.h"

namespace {

// One value of this library's own version record, under its first translation.
std::optional<std::u16string> ReadOwnValue(const WCHAR* name) {
    // A bare file name rather than this module's path, so the copy read is whichever the name
    // resolves to.
    constexpr const WCHAR* kFile = u"buildinfo.dll";
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(kFile, &handle);
    if (size == 0) return std::nullopt;
    // DWORD storage keeps the translation array aligned.
    const auto block = std::make_unique<DWORD[]>((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    if (!GetFileVersionInfoW(kFile, handle, size, block.get())) return std::nullopt;
    void* data = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.get(), u"\\VarFileInfo\\Translation", &data, &length) ||
        length < sizeof(DWORD)) {
        return std::nullopt;
    }
    // The low 16 bits go first in the key and the high 16 bits second, each as four hex digits;
    // for example, 0x00020001 gives StringFileInfo\00010002.
    const DWORD translation = *static_cast<const DWORD*>(data);
    const std::u16string path = win32::Format(u"\\StringFileInfo\\%04x%04x\\%s",
                                              translation & 0xFFFF, translation >> 16, name);
    if (!VerQueryValueW(block.get(), path.c_str(), &data, &length)) return std::nullopt;
    return std::u16string(static_cast<const WCHAR*>(data));
}

}  // namespace

extern "C" {

void GetSystemVersion(int* major, int* minor, int* build, int* revision) {
    try {
        const std::optional<std::u16string> version = ReadOwnValue(u"ProductVersion");
        if (!version) return;
        int numbers[4] = {};
        // read is the count of numbers matched, so "3.4" fills only the first two outputs and
        // leaves the rest as they were; a null output is skipped.
        const int read = win32::Scan(version->c_str(), u"%d.%d.%d.%d", &numbers[0], &numbers[1],
                                     &numbers[2], &numbers[3]);
        int* const outputs[4] = {major, minor, build, revision};
        for (int i = 0; i < read; ++i) {
            if (outputs[i] != nullptr) *outputs[i] = numbers[i];
        }
    } catch (const std::bad_alloc&) {
        // No version then: the outputs stay as they were.
    }
}

WCHAR* GetCopyright() {
    try {
        const std::optional<std::u16string> copyright = ReadOwnValue(u"LegalCopyright");
        // Returns null when the value is missing from the record.
        return copyright ? _wcsdup(copyright->c_str()) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // extern "C"
