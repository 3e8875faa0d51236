#include "printer_info.h"

#include <cstring>

#include "driver.h"

namespace spooler {
namespace {

constexpr std::size_t kDevModeAlignment = 8;

std::size_t AlignUp(std::size_t value, std::size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// Lays out one printer's variable data from offset on. With a null base it
// only measures; it returns the offset after the data.
class Layout {
public:
    Layout(BYTE* base, std::size_t offset) : m_base(base), m_offset(offset) {}

    std::size_t offset() const { return m_offset; }

    DEVMODEW* DevMode(const DevModeBuffer& devMode) {
        if (devMode.empty()) return nullptr;
        m_offset = AlignUp(m_offset, kDevModeAlignment);
        DEVMODEW* at = nullptr;
        if (m_base != nullptr) {
            std::memcpy(m_base + m_offset, devMode.get(), devMode.size());
            at = reinterpret_cast<DEVMODEW*>(m_base + m_offset);
        }
        m_offset += devMode.size();
        return at;
    }

    LPWSTR String(std::u16string_view text) {
        m_offset = AlignUp(m_offset, alignof(WCHAR));
        LPWSTR at = nullptr;
        const std::size_t bytes = (text.size() + 1) * sizeof(WCHAR);
        if (m_base != nullptr) {
            at = reinterpret_cast<LPWSTR>(m_base + m_offset);
            std::memcpy(at, text.data(), text.size() * sizeof(WCHAR));
            at[text.size()] = 0;
        }
        m_offset += bytes;
        return at;
    }

private:
    BYTE* m_base;
    std::size_t m_offset;
};

void LayOut(const PrinterData& data, Layout& layout, PRINTER_INFO_2W* info) {
    const PrinterRecord& record = data.record;
    PRINTER_INFO_2W out{};
    out.pDevMode = layout.DevMode(data.devMode);
    out.pPrinterName = layout.String(record.name);
    out.pShareName = layout.String(record.shareName);
    out.pPortName = layout.String(record.portName);
    out.pDriverName = layout.String(record.driverName);
    out.pComment = layout.String(record.comment);
    out.pLocation = layout.String(record.location);
    out.pSepFile = layout.String(u"");
    out.pPrintProcessor = layout.String(u"");
    out.pDatatype = layout.String(u"RAW");
    out.pParameters = layout.String(u"");
    out.Attributes = record.attributes;
    out.Status = record.status;
    if (info != nullptr) *info = out;
}

}  // namespace

std::size_t PrinterInfoSize(const std::vector<PrinterData>& printers) {
    Layout layout(nullptr, printers.size() * sizeof(PRINTER_INFO_2W));
    for (const auto& data : printers) LayOut(data, layout, nullptr);
    return layout.offset();
}

void WritePrinterInfo(const std::vector<PrinterData>& printers, BYTE* buffer) {
    auto* infos = reinterpret_cast<PRINTER_INFO_2W*>(buffer);
    Layout layout(buffer, printers.size() * sizeof(PRINTER_INFO_2W));
    for (std::size_t i = 0; i < printers.size(); ++i) LayOut(printers[i], layout, &infos[i]);
}

bool ReadPrinterData(const PrinterRecord& record, PrinterData& data) {
    auto driver = OpenDriver(record);
    data.record = record;
    data.devMode = PrinterDevMode(record, *driver, driver->GetCapabilities());
    if (data.devMode.empty()) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

}  // namespace spooler
