// DeviceCapabilitiesW: the driver's paper and source tables.
#include <cstring>

#include "catalog.h"
#include "driver.h"
#include "spooler/printer.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace {

using namespace spooler;

// Writes a name into a fixed field, zero-padded.
void PutName(WCHAR* field, std::size_t capacity, std::u16string_view name) {
    // Clears the whole field first so the name is always followed by zeros. At most capacity - 1
    // characters are copied, so a 70-character paper name fills 63 of 64 characters and keeps a
    // terminating zero.
    std::memset(field, 0, capacity * sizeof(WCHAR));
    std::memcpy(field, name.data(), std::min(name.size(), capacity - 1) * sizeof(WCHAR));
}

// Returns the entry count whether or not output is given, so a caller can pass null output to
// learn the count and size its buffer. With output, the buffer must hold one element per entry in
// the layout that write uses.
template <typename Entry, typename Write>
int Fill(const std::vector<Entry>& entries, void* output, Write write) {
    if (output != nullptr) {
        for (std::size_t i = 0; i < entries.size(); ++i) write(output, i, entries[i]);
    }
    return static_cast<int>(entries.size());
}

}  // namespace

extern "C" int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR, WORD capability, LPWSTR output,
                                   const DEVMODEW*) {
    return win32::Guarded<int>(-1, [&]() -> int {
        if (device == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        // FindPrinter has already set the last error when the name is unknown or the CUPS server
        // could not be asked.
        const auto record = FindPrinter(win32::WideView(device));
        if (!record) {
            return -1;
        }
        // The tables come from the printer's driver alone; the port and the DEVMODE passed in play
        // no part.
        const Capabilities caps = OpenDriver(*record)->GetCapabilities();
        switch (capability) {
            case DC_PAPERS:
                return Fill(caps.forms, output, [](void* out, std::size_t i, const Form& form) {
                    static_cast<WORD*>(out)[i] = static_cast<WORD>(form.code);
                });
            case DC_PAPERSIZE:
                return Fill(caps.forms, output, [](void* out, std::size_t i, const Form& form) {
                    static_cast<POINT*>(out)[i] = POINT{form.width, form.length};
                });
            case DC_PAPERNAMES:
                return Fill(caps.forms, output, [](void* out, std::size_t i, const Form& form) {
                    // Entry i starts i * PAPERNAME_LENGTH characters in, so the buffer needs count
                    // * 64 characters; bin names below use 24 in the same way.
                    PutName(static_cast<WCHAR*>(out) + i * PAPERNAME_LENGTH, PAPERNAME_LENGTH,
                            form.name);
                });
            case DC_BINS:
                return Fill(caps.bins, output, [](void* out, std::size_t i, const Bin& bin) {
                    static_cast<WORD*>(out)[i] = static_cast<WORD>(bin.code);
                });
            case DC_BINNAMES:
                return Fill(caps.bins, output, [](void* out, std::size_t i, const Bin& bin) {
                    PutName(static_cast<WCHAR*>(out) + i * BINNAME_LENGTH, BINNAME_LENGTH,
                            bin.name);
                });
            default:
                SetLastError(ERROR_NOT_SUPPORTED);
                return -1;
        }
    });
}
