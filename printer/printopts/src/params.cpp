/*
 * Turns one integer or form-name setting into a parameter object and runs it against a printer's
 * DEVMODE. MakeIntParam and MakeStringParam pick the class by id. ApplyParam then calls
 * CheckValue, CheckAvailable, Apply and SetFieldBit in that order, stopping at the first failure.
 * Availability checks read the controller driver's own settings through DriverArea, which yields 0
 * outside the record. The paper-name and bin settings ask the printer through DeviceCapabilitiesW,
 * using the port text stored in the driver part.
 */
#include "params.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "driver_area.h"
#include "state.h"
#include "win32/text.h"

namespace printopts {
namespace {

// Offsets of the controller driver's settings in its DEVMODE.
constexpr std::size_t kPortText = 288;
// This is the driver's own copy of the paper code, which PaperSizeByString writes together with
// dmPaperSize.
constexpr std::size_t kPaperCode = 560;
constexpr std::size_t kSetting836 = 836;
constexpr std::size_t kSetting1092 = 1092;
constexpr std::size_t kSetting1128 = 1128;
constexpr std::size_t kSetting1148 = 1148;
constexpr std::size_t kSetting1152 = 1152;
constexpr std::size_t kSetting2076 = 2076;
constexpr std::size_t kSetting2096 = 2096;
constexpr std::size_t kSetting2208 = 2208;

// PaperSizeByNumber maps indexes 0 to 26 to these codes; for example, index 10 gives 1 and index
// 26 gives 105.
constexpr SHORT kPaperTable[] = {8,   9,   11, 70, 12, 13, 88, 258, 3,  5,  1,  6,  257, 43,
                                 259, 260, 71, 72, 73, 74, 30, 28,  31, 27, 19, 20, 105};
static_assert(std::size(kPaperTable) == 27);
// MediaType maps its index to these codes, and DefaultSource compares dmMediaType with entry 5.
constexpr DWORD kMediaTable[] = {268, 258, 257, 259, 263, 260};
// DefaultSource maps its index to these bins: index 0 is DMBIN_AUTO, and indexes 1 to 3 are the
// trays that trigger the media change.
constexpr SHORT kTrayTable[] = {DMBIN_AUTO, 258, 259, 260, 257, 261};
constexpr int kMediaForcedIndex = 4;    // media set when a tray takes media 260
constexpr int kMediaReplacedIndex = 5;  // media 260
// A driver that reports more entries than this is not believed.
constexpr int kMaxCapabilityCount = 4096;

template <typename Table>
bool InTable(const Table& table, int index) {
    // Negative indexes fail first, so the cast to size_t cannot turn them into large indexes.
    return index >= 0 && static_cast<std::size_t>(index) < std::size(table);
}

bool InRange(int value, int minimum, int maximum) {
    return value >= minimum && value <= maximum;
}

// Each read builds a temporary DriverArea. A setting past the record's end reads as 0, so on a
// short record every availability test sees 0.
std::int32_t DriverSetting(DEVMODEW* devMode, std::size_t offset) {
    return DriverArea(devMode).Setting(offset);
}

// One DeviceCapabilitiesW list of the printer: count entries of width units.
template <typename Unit>
bool ReadCapability(const WCHAR* printerName, DEVMODEW* devMode, WORD capability, int width,
                    std::vector<Unit>& out) {
    // The port is read from the driver part; it is empty when the record is too short to hold it.
    const std::u16string port = DriverArea(devMode).Text(kPortText);
    const int count = DeviceCapabilitiesW(printerName, port.c_str(), capability, nullptr, devMode);
    // The first call, with no output buffer, returns the entry count; 0, -1 or a count above the
    // cap ends the read.
    if (count <= 0 || count > kMaxCapabilityCount) return false;
    // The list holds count entries of width units each: 64 WCHARs per paper name
    // (PAPERNAME_LENGTH), or one WORD per paper code or bin.
    out.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(width), Unit{});
    const int again = DeviceCapabilitiesW(printerName, port.c_str(), capability,
                                          reinterpret_cast<LPWSTR>(out.data()), devMode);
    // If the second count differs from the first, the list did not come back as sized and the read
    // fails.
    return again == count;
}

class Orientation final : public ParamT<int> {
public:
    using ParamT::ParamT;
    // 1 means portrait and 2 means landscape; no other value is accepted.
    bool CheckValue() override { return m_value == 1 || m_value == 2; }
    bool Apply() override {
        m_devMode->dmOrientation = m_value == 1 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        return true;
    }
    void SetFieldBit() override { m_devMode->dmFields |= DM_ORIENTATION; }
};

class Scale final : public ParamT<int> {
public:
    using ParamT::ParamT;
    bool CheckValue() override { return InRange(m_value, 50, 200); }
    // Refused when driver setting 836 is 1, 2 or 3, or when any of settings 2076, 1148 or 1128 is
    // 1.
    bool CheckAvailable() override {
        const std::int32_t mode = DriverSetting(m_devMode, kSetting836);
        return !(InRange(mode, 1, 3) || DriverSetting(m_devMode, kSetting2076) == 1 ||
                 DriverSetting(m_devMode, kSetting1148) == 1 ||
                 DriverSetting(m_devMode, kSetting1128) == 1);
    }
    bool Apply() override {
        m_devMode->dmScale = static_cast<SHORT>(m_value);
        return true;
    }
    void SetFieldBit() override { m_devMode->dmFields |= DM_SCALE; }
};

class Copies final : public ParamT<int> {
public:
    using ParamT::ParamT;
    bool CheckValue() override { return InRange(m_value, 1, 9999); }
    // Allowed only while driver setting 2096 is 0.
    bool CheckAvailable() override { return DriverSetting(m_devMode, kSetting2096) == 0; }
    bool Apply() override {
        m_devMode->dmCopies = static_cast<SHORT>(m_value);
        return true;
    }
    void SetFieldBit() override { m_devMode->dmFields |= DM_COPIES; }
};

class PaperSizeByNumber final : public ParamT<int> {
public:
    using ParamT::ParamT;
    // Every index passes here; the table bound is tested in Apply, so a bad index records the
    // not-applied code rather than the bad-value code.
    bool CheckValue() override { return true; }
    bool Apply() override {
        // For example, index 26 stores 105, while index 27 or -1 fails.
        if (!InTable(kPaperTable, m_value)) return false;
        m_devMode->dmPaperSize = kPaperTable[m_value];
        return true;
    }
    void SetFieldBit() override { m_devMode->dmFields |= DM_PAPERSIZE; }
};

class PaperSizeByString final : public ParamT<const WCHAR*> {
public:
    using ParamT::ParamT;
    // Resolves the form name to its position in the driver's paper-name list; Apply depends on
    // m_index being set here.
    bool CheckValue() override {
        std::vector<WCHAR> names;
        if (m_value == nullptr ||
            !ReadCapability(m_printerName, m_devMode, DC_PAPERNAMES, PAPERNAME_LENGTH, names)) {
            return false;
        }
        const std::u16string_view wanted = win32::WideView(m_value);
        // Each entry is a fixed 64-unit slot, and the loop stops before a slot that would start
        // past the list.
        for (std::size_t i = 0; i * PAPERNAME_LENGTH < names.size(); ++i) {
            const std::u16string_view entry(&names[i * PAPERNAME_LENGTH], PAPERNAME_LENGTH);
            // A name that fills its slot has no NUL, so find returns npos and substr keeps the
            // whole slot.
            if (entry.substr(0, entry.find(u'\0')) == wanted) {
                m_index = i;
                return true;
            }
        }
        return false;
    }
    bool Apply() override {
        std::vector<WORD> codes;
        // The paper codes are read in the same list order, so the code at the name's index is that
        // paper's code. An index past the end of the code list fails.
        if (!ReadCapability(m_printerName, m_devMode, DC_PAPERS, 1, codes) ||
            m_index >= codes.size()) {
            return false;
        }
        // Both fields or neither: the driver's field first, as it may not fit.
        const auto code = static_cast<SHORT>(codes[m_index]);
        if (!DriverArea(m_devMode).SetSetting(kPaperCode, code)) return false;
        m_devMode->dmPaperSize = code;
        return true;
    }
    void SetFieldBit() override {
        // Setting the paper-size bit here also clears the length and width bits, so the record
        // names the paper only by its code.
        m_devMode->dmFields |= DM_PAPERSIZE;
        m_devMode->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }

private:
    std::size_t m_index = 0;
};

class PaperLength final : public ParamT<int> {
public:
    using ParamT::ParamT;
    // dmPaperLength is in tenths of a millimetre, so 1480 to 5500 means 148 mm to 550 mm;
    // PaperWidth's range means 90 mm to 340 mm.
    bool CheckValue() override { return InRange(m_value, 1480, 5500); }
    bool Apply() override {
        m_devMode->dmPaperLength = static_cast<SHORT>(m_value);
        return true;
    }
    // Runs only after Apply has succeeded: a custom length switches the paper code to
    // DMPAPER_USER, and PaperWidth does the same.
    void SetFieldBit() override {
        m_devMode->dmFields |= DM_PAPERLENGTH;
        m_devMode->dmPaperSize = DMPAPER_USER;
    }
};

class PaperWidth final : public ParamT<int> {
public:
    using ParamT::ParamT;
    bool CheckValue() override { return InRange(m_value, 900, 3400); }
    bool Apply() override {
        m_devMode->dmPaperWidth = static_cast<SHORT>(m_value);
        return true;
    }
    void SetFieldBit() override {
        m_devMode->dmFields |= DM_PAPERWIDTH;
        m_devMode->dmPaperSize = DMPAPER_USER;
    }
};

class Duplex final : public ParamT<int> {
public:
    using ParamT::ParamT;
    // The values 0, 1 and 2 become dmDuplex 1, 2 and 3, that is, DMDUP_SIMPLEX, DMDUP_VERTICAL and
    // DMDUP_HORIZONTAL.
    bool CheckValue() override { return InRange(m_value, 0, 2); }
    bool Apply() override {
        m_devMode->dmDuplex = static_cast<SHORT>(m_value + 1);
        return true;
    }
    void SetFieldBit() override { m_devMode->dmFields |= DM_DUPLEX; }
};

class MediaType final : public ParamT<int> {
public:
    using ParamT::ParamT;
    // Index 5 is refused here; index 6 passes and fails to apply.
    bool CheckValue() override { return InRange(m_value, 0, 4) || m_value == 6; }
    bool Apply() override {
        if (!InTable(kMediaTable, m_value)) return false;
        m_devMode->dmMediaType = kMediaTable[m_value];
        return true;
    }
    void SetFieldBit() override { m_devMode->dmFields |= DM_MEDIATYPE; }
};

class DefaultSource final : public ParamT<int> {
public:
    using ParamT::ParamT;
    // Turns the tray index into a bin and accepts it only when the printer's DC_BINS list holds
    // that bin; m_bin keeps the bin for Apply.
    bool CheckValue() override {
        std::vector<WORD> bins;
        if (!InTable(kTrayTable, m_value) ||
            !ReadCapability(m_printerName, m_devMode, DC_BINS, 1, bins)) {
            return false;
        }
        const auto wanted = static_cast<WORD>(kTrayTable[m_value]);
        if (std::find(bins.begin(), bins.end(), wanted) == bins.end()) return false;
        m_bin = static_cast<SHORT>(wanted);
        return true;
    }
    // Refused while driver setting 2076 is 1, the same value that also refuses Scale.
    bool CheckAvailable() override { return DriverSetting(m_devMode, kSetting2076) != 1; }
    bool Apply() override {
        m_devMode->dmDefaultSource = m_bin;
        return true;
    }
    void SetFieldBit() override {
        m_devMode->dmFields |= DM_DEFAULTSOURCE;
        // Trays 1 to 3 do not take media 260: it becomes media 263.
        if (m_devMode->dmMediaType == kMediaTable[kMediaReplacedIndex] && InRange(m_value, 1, 3)) {
            // The nested MediaType runs the same steps ApplyParam would. A failure records nothing
            // and leaves the media as it was, and the object needs no printer name because
            // MediaType never asks the printer.
            MediaType media(nullptr, m_devMode, kMediaForcedIndex);
            if (media.CheckValue() && media.CheckAvailable() && media.Apply()) media.SetFieldBit();
        }
    }

private:
    SHORT m_bin = 0;
};

class Collate final : public ParamT<int> {
public:
    using ParamT::ParamT;
    bool CheckValue() override { return m_value == 0 || m_value == 1; }
    bool CheckAvailable() override {
        // Turning collation on needs setting 2208 to be 0. Turning it off is refused when setting
        // 836 is 3 or any of settings 1152, 1092 or 2096 is nonzero.
        if (m_value == 1) return DriverSetting(m_devMode, kSetting2208) == 0;
        return !(DriverSetting(m_devMode, kSetting836) == 3 ||
                 DriverSetting(m_devMode, kSetting1152) != 0 ||
                 DriverSetting(m_devMode, kSetting1092) != 0 ||
                 DriverSetting(m_devMode, kSetting2096) != 0);
    }
    bool Apply() override {
        m_devMode->dmCollate = m_value == 1 ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        return true;
    }
    void SetFieldBit() override { m_devMode->dmFields |= DM_COLLATE; }
};

}  // namespace

std::unique_ptr<PrintParam> MakeIntParam(UINT id, PRINTER_INFO_2W& info, UINT raw) {
    DEVMODEW* dm = info.pDevMode;
    // A UINT above INT_MAX turns negative here and then fails every range or table check; for
    // example, 0xFFFFFFFF becomes -1.
    const int value = static_cast<int>(raw);
    switch (id) {
        case KELVOPARAM_ORIENTATION:
            return std::make_unique<Orientation>(nullptr, dm, value);
        case KELVOPARAM_SCALE:
            return std::make_unique<Scale>(nullptr, dm, value);
        case KELVOPARAM_COPIES:
            return std::make_unique<Copies>(nullptr, dm, value);
        case KELVOPARAM_PAPERSIZE_BY_NUMBER:
            return std::make_unique<PaperSizeByNumber>(nullptr, dm, value);
        case KELVOPARAM_PAPERLENGTH:
            return std::make_unique<PaperLength>(nullptr, dm, value);
        case KELVOPARAM_PAPERWIDTH:
            return std::make_unique<PaperWidth>(nullptr, dm, value);
        case KELVOPARAM_DUPLEX:
            return std::make_unique<Duplex>(nullptr, dm, value);
        case KELVOPARAM_DEFAULTSOURCE:
            // Only the bin setting gets the printer name, because it is the only integer setting
            // that asks the printer.
            return std::make_unique<DefaultSource>(info.pPrinterName, dm, value);
        case KELVOPARAM_MEDIATYPE:
            return std::make_unique<MediaType>(nullptr, dm, value);
        case KELVOPARAM_COLLATE:
            return std::make_unique<Collate>(nullptr, dm, value);
        // KELVOPARAM_PAPERSIZE_BY_STRING and unknown ids give null, which the caller records as a
        // bad value.
        default:
            return nullptr;
    }
}

std::unique_ptr<PrintParam> MakeStringParam(PRINTER_INFO_2W& info, const WCHAR* formName) {
    // formName may be null, in which case CheckValue fails.
    return std::make_unique<PaperSizeByString>(info.pPrinterName, info.pDevMode, formName);
}

// Each failing step records its own code: bad value, not available or not applied. SetFieldBit
// cannot fail and runs only after Apply succeeds.
bool ApplyParam(PrintParam& param) {
    if (!param.CheckValue()) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_BAD_VALUE);
        return false;
    }
    if (!param.CheckAvailable()) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NOT_AVAILABLE);
        return false;
    }
    if (!param.Apply()) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NOT_APPLIED);
        return false;
    }
    param.SetFieldBit();
    return true;
}

}  // namespace printopts
