/*
 * Implements the Windows string and resource calls through entry points a module exports.
 * LoadStringW and FindResourceW look up an exported function by name with GetProcAddress and ask
 * it for the text or the TOLVANE_RESOURCE record of an id. An HRSRC is a pointer to that record
 * itself, so LoadResource returns it unchanged, and LockResource and SizeofResource read its data
 * and size.
 */
#include "win32/resource.h"

#include <algorithm>
#include <cstring>

#include "win32/module.h"
#include "win32/text.h"

extern "C" {

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax) {
    // Refusing a bufferMax below 1 also keeps bufferMax - 1 below from going negative.
    if (buffer == nullptr || bufferMax < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied first, so every failure after this leaves an empty string.
    buffer[0] = 0;
    const auto entry = module == nullptr ? nullptr
                                         : reinterpret_cast<TolvaneStringResourceFn>(GetProcAddress(
                                               module, TOLVANE_STRING_RESOURCE_ENTRY));
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    const WCHAR* text = entry(id);
    if (text == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Truncates to fit the terminator: with bufferMax 4 and a 10-unit text, 3 units are copied,
    // buffer[3] is set to 0 and 3 is returned.
    const std::size_t units =
        std::min(win32::WideLength(text), static_cast<std::size_t>(bufferMax) - 1);
    std::memcpy(buffer, text, units * sizeof(WCHAR));
    buffer[units] = 0;
    return static_cast<int>(units);
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    const auto entry =
        module == nullptr
            ? nullptr
            : reinterpret_cast<TolvaneResourceFn>(GetProcAddress(module, TOLVANE_RESOURCE_ENTRY));
    if (entry == nullptr || type == nullptr) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    // Only integer ids are looked up; a string name always yields ERROR_RESOURCE_NAME_NOT_FOUND.
    const TOLVANE_RESOURCE* resource =
        IS_INTRESOURCE(name) ? entry(type, static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)))
                             : nullptr;
    if (resource == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return resource;
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) {
    return resource;
}

LPVOID LockResource(HGLOBAL resource) {
    // Resources are read-only; the Windows signature hands them out unqualified.
    return resource == nullptr ? nullptr : const_cast<void*>(resource->data);
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
    return resource == nullptr ? 0 : resource->size;
}

}  // extern "C"
