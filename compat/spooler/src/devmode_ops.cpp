#include "devmode_ops.h"

#include <algorithm>
#include <cstring>

namespace spooler {
namespace {

struct FieldRule {
    DWORD bit;
    std::size_t offset;
    std::size_t size;
};

#define TOLVANE_FIELD(bit, field)                               \
    FieldRule {                                                 \
        bit, offsetof(DEVMODEW, field), sizeof(DEVMODEW::field) \
    }
constexpr FieldRule kFieldRules[] = {
    TOLVANE_FIELD(DM_ORIENTATION, dmOrientation),
    TOLVANE_FIELD(DM_PAPERSIZE, dmPaperSize),
    TOLVANE_FIELD(DM_PAPERLENGTH, dmPaperLength),
    TOLVANE_FIELD(DM_PAPERWIDTH, dmPaperWidth),
    TOLVANE_FIELD(DM_SCALE, dmScale),
    TOLVANE_FIELD(DM_COPIES, dmCopies),
    TOLVANE_FIELD(DM_DEFAULTSOURCE, dmDefaultSource),
    TOLVANE_FIELD(DM_PRINTQUALITY, dmPrintQuality),
    TOLVANE_FIELD(DM_COLOR, dmColor),
    TOLVANE_FIELD(DM_DUPLEX, dmDuplex),
    TOLVANE_FIELD(DM_YRESOLUTION, dmYResolution),
    TOLVANE_FIELD(DM_TTOPTION, dmTTOption),
    TOLVANE_FIELD(DM_COLLATE, dmCollate),
    TOLVANE_FIELD(DM_FORMNAME, dmFormName),
    TOLVANE_FIELD(DM_MEDIATYPE, dmMediaType),
};
#undef TOLVANE_FIELD

constexpr std::size_t kMinInputSize = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);

void CopyName(WCHAR* field, std::size_t capacity, std::u16string_view text) {
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), length * sizeof(WCHAR));
    field[length] = 0;
}

const Form* FindForm(const Capabilities& caps, SHORT code) {
    for (const auto& form : caps.forms) {
        if (form.code == code) return &form;
    }
    return nullptr;
}

}  // namespace

bool SheetOf(const DEVMODEW& dm, const Capabilities& caps, LONG& width, LONG& length) {
    const bool userSize =
        dm.dmPaperSize == DMPAPER_USER ||
        (dm.dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH)) == (DM_PAPERWIDTH | DM_PAPERLENGTH);
    if (userSize && dm.dmPaperWidth > 0 && dm.dmPaperLength > 0) {
        width = dm.dmPaperWidth;
        length = dm.dmPaperLength;
        return true;
    }
    const Form* form = FindForm(caps, dm.dmPaperSize);
    if (form == nullptr) return false;
    width = form->width;
    length = form->length;
    return true;
}

DevModeBuffer PrinterDevMode(const PrinterRecord& printer, PrinterDriver& driver,
                             const Capabilities& caps) {
    const WORD extra = driver.DriverExtra();
    DevModeBuffer buffer(DEVMODE_STANDARD_SIZE + static_cast<std::size_t>(extra));
    DEVMODEW& dm = *buffer.get();
    CopyName(dm.dmDeviceName, CCHDEVICENAME, printer.name);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = driver.DriverVersion();
    dm.dmSize = DEVMODE_STANDARD_SIZE;
    dm.dmDriverExtra = extra;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE |
                  DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_COLLATE |
                  DM_FORMNAME | DM_MEDIATYPE;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = caps.defaultPaper;
    if (const Form* form = FindForm(caps, caps.defaultPaper)) {
        dm.dmPaperWidth = static_cast<SHORT>(form->width);
        dm.dmPaperLength = static_cast<SHORT>(form->length);
        CopyName(dm.dmFormName, CCHFORMNAME, form->name);
    }
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmDefaultSource = caps.defaultBin;
    dm.dmPrintQuality = static_cast<SHORT>(caps.resolution);
    dm.dmYResolution = static_cast<SHORT>(caps.resolution);
    dm.dmColor = DMCOLOR_COLOR;
    dm.dmDuplex = caps.defaultDuplex;
    // A queue's own options decide, whichever driver it is bound to.
    dm.dmCollate = printer.kind == PrinterKind::Cups
                       ? CupsCapabilities(printer.cupsName).defaultCollate
                       : caps.defaultCollate;
    if (!driver.FillPrivate(buffer.get(), static_cast<DWORD>(buffer.size()))) return {};
    return buffer;
}

bool MergeDevMode(PrinterDriver& driver, DevModeBuffer& current, const DEVMODEW& input) {
    const std::size_t inputSize = input.dmSize;
    if (inputSize < kMinInputSize) return false;
    // A short input (an older dmSize) is read only as far as it reaches.
    DEVMODEW standard{};
    std::memcpy(&standard, &input, std::min<std::size_t>(inputSize, sizeof(DEVMODEW)));

    DEVMODEW& dm = *current.get();
    auto* target = reinterpret_cast<BYTE*>(&dm);
    const auto* source = reinterpret_cast<const BYTE*>(&standard);
    DWORD merged = 0;
    for (const auto& rule : kFieldRules) {
        if ((standard.dmFields & rule.bit) == 0 || rule.offset + rule.size > inputSize) continue;
        std::memcpy(target + rule.offset, source + rule.offset, rule.size);
        merged |= rule.bit;
    }
    dm.dmFields = (dm.dmFields & ~(DM_PAPERLENGTH | DM_PAPERWIDTH)) | merged;
    const std::size_t wholeInput = inputSize + input.dmDriverExtra;
    return driver.MergePrivate(current.get(), static_cast<DWORD>(current.size()), &input,
                               static_cast<DWORD>(wholeInput));
}

std::size_t MergedInputSize(const DEVMODEW& input, bool withPrivate) {
    const std::size_t inputSize = input.dmSize;
    if (inputSize < kMinInputSize) return 0;
    return withPrivate ? inputSize + input.dmDriverExtra
                       : std::min<std::size_t>(inputSize, sizeof(DEVMODEW));
}

}  // namespace spooler
