// The application profile, the printer in use with its option composition,
// and the enclosure pages and sheets a mail may have.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "docjobs.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "document/printing.h"
#include "document/resourceids.h"
#include "win32/text.h"

namespace {

// The decimal number a text starts with; 0 when it starts with none.
int LeadingNumber(const WCHAR* text) {
    int value = 0;
    return win32::Scan(text, u"%d", &value) == 1 ? value : 0;
}

}  // namespace

const APPPROFILEINFO& CPrinting::GetAppProfile() {
    // Loaded once; later calls return the cached profile, so changes made to m_appProfile persist
    // in memory.
    if (m_appProfileLoaded) return m_appProfile;
    APPPROFILEINFO profile;
    // Both tables are indexed by the key's value, so slot i must hold key i. Slots 4 and 5 take
    // the two names and the rest take numbers; a null slot skips that kind.
    int* const numbers[] = {&profile.lengthUnit,
                            &profile.envelopeTray,
                            &profile.enclosureTray,
                            &profile.enclosureMedia,
                            nullptr,
                            nullptr,
                            &profile.maxEnclosurePages};
    std::u16string* const names[] = {
        nullptr, nullptr, nullptr, nullptr, &profile.printerName, &profile.driverName, nullptr};
    for (int key = APPPROFILE_LENGTHUNIT; key <= APPPROFILE_MAX_ENCLOSURE_NUM; ++key) {
        // The platform returns an allocated string, which is freed with std::free at the end of
        // each iteration.
        const std::unique_ptr<WCHAR, decltype(&std::free)> text(
            docjobs::TheInvoker().ZT7_Get_AppProfileString(static_cast<APPPROFILE>(key)),
            &std::free);
        // A key missing from the file reads as empty: its default stays.
        if (text == nullptr || text.get()[0] == u'\0') continue;
        if (numbers[key] != nullptr) *numbers[key] = LeadingNumber(text.get());
        if (names[key] != nullptr) *names[key] = text.get();
    }
    // The profile is stored and marked loaded before the printer state is read, because
    // ReadPrinterState works from m_appProfile.
    m_appProfile = profile;
    m_appProfileLoaded = true;
    ReadPrinterState();
    return m_appProfile;
}

void CPrinting::SaveProfile() {
    const APPPROFILEINFO profile = GetAppProfile();
    // Values follow key order, the same order as the load's tables.
    std::u16string values[] = {win32::Format(u"%d", profile.lengthUnit),
                               win32::Format(u"%d", profile.envelopeTray),
                               win32::Format(u"%d", profile.enclosureTray),
                               win32::Format(u"%d", profile.enclosureMedia),
                               profile.printerName,
                               profile.driverName,
                               win32::Format(u"%d", profile.maxEnclosurePages)};
    CZT7Invoker& invoker = docjobs::TheInvoker();
    for (int key = APPPROFILE_LENGTHUNIT; key <= APPPROFILE_MAX_ENCLOSURE_NUM; ++key) {
        // The first write refused is reported; the file is not asked again.
        if (!invoker.ZT7_Set_AppProfileString(static_cast<APPPROFILE>(key), values[key].data())) {
            return;
        }
    }
}

BOOL CPrinting::GetPrinterComposition(const std::u16string& printer, PrinterComposition kind,
                                      int& value) {
    // An empty printer name never queries the platform.
    if (printer.empty()) return FALSE;
    // The composition is cached per printer name; only a change of name queries the platform
    // again.
    if (printer != m_strCompositionPrinter) {
        void* buffer = nullptr;
        unsigned int size = 0;
        const bool read =
            docjobs::TheInvoker().ZT7_GetPrinterComposition(printer.c_str(), &buffer, &size);
        // Owns the buffer from here, so a failed query still frees it.
        std::unique_ptr<void, decltype(&std::free)> composition(buffer, &std::free);
        // A failed query keeps the composition of the printer before.
        if (!read) return FALSE;
        m_strCompositionPrinter = printer;
        m_pComposition = std::move(composition);
        m_nCompositionSize = size;
    }
    // A successful query may still leave no buffer, and then every kind reads as missing.
    if (m_pComposition == nullptr) return FALSE;
    return docjobs::TheInvoker().ZT7_GetPrinterCompositionDetail(m_pComposition.get(),
                                                                 m_nCompositionSize, kind, value)
               ? TRUE
               : FALSE;
}

const PrinterState& CPrinting::GetPrinterState() {
    GetAppProfile();
    return m_printer;
}

void CPrinting::ReadPrinterState() {
    const APPPROFILEINFO& profile = m_appProfile;
    ReadPrinterOptions(
        m_printer, profile, fennoc::LoadAppString(IDS_PDF_DRIVER),
        [&](int kind) -> std::optional<int> {
            int value = 0;
            if (!GetPrinterComposition(profile.printerName, static_cast<PrinterComposition>(kind),
                                       value)) {
                return std::nullopt;
            }
            return value;
        });
}

void CPrinting::ChoosePrinter(const PrinterChoice& choice, const PRINTER_INFO_MINIMUM* entry) {
    // Loading first keeps a later first load from overwriting the fields set here.
    GetAppProfile();
    m_appProfile.lengthUnit = choice.lengthUnit;
    m_appProfile.printerName = choice.printerName;
    m_appProfile.maxEnclosurePages = choice.maxEnclosurePages;
    // Status, port and driver come from the entry only when a printer is named and its entry is
    // given; otherwise the old ones stay.
    if (!choice.printerName.empty() && entry != nullptr) {
        m_printer.status = static_cast<int>(entry->status);
        m_printer.port = entry->portName;
        m_appProfile.driverName = entry->driverName;
    }
    // The option flags are read again for the new printer. The QR-series flag is then set from the
    // choice's driver name rather than the profile's.
    ReadPrinterState();
    m_printer.qrSeriesDriver = choice.driverName.starts_with(kQrDriverPrefix);
    // Kept at once: an application ended without its window closed (from
    // its terminal, or by the session) still starts on the printer chosen.
    SaveProfile();
    // Listeners are told once the profile is both changed and saved.
    m_changes.Publish(HINT_PROFILE_CHANGED);
}

CPrinting::TargetPrinters CPrinting::EnumTargetPrinters() const {
    PRINTER_INFO_MINIMUM* list = nullptr;
    DWORD count = 0;
    docjobs::TheInvoker().ZT7_EnumTargetPrinters(&list, &count);
    TargetPrinters printers;
    printers.list.reset(list);
    // A null list gives a count of 0, whatever count the platform reported.
    printers.count = list != nullptr ? count : 0;
    return printers;
}

int CPrinting::GetMaxEnclosurePages() {
    const int pages = GetAppProfile().maxEnclosurePages;
    // With duplex the limit counts sides: 3 sheets give 6 pages.
    return docjobs::TheInvoker().ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE) != 0 ? pages * 2 : pages;
}

// The document's flag is set with the platform's duplex: the window's
// updates ask this while the platform may be busy drawing a page.
int CPrinting::MaxEnclosurePagesKept() {
    const int pages = GetAppProfile().maxEnclosurePages;
    return m_source.pages.m_bDuplex == TRUE ? pages * 2 : pages;
}

int CPrinting::EnclosurePagesPerMail() const {
    const DocumentState& state = m_source.state;
    // A document that is not set up has no enclosure pages.
    if (state.m_bSetUp == FALSE) return 0;
    if (state.m_bVariableMail == FALSE) {
        return static_cast<int>(m_source.pages.GetPageList(PAGELIST_ENCLOSURE).size());
    }
    int pages = 0;
    // With variable mail the largest group decides, less one page per group: groups of 3, 5 and 2
    // give 4, and no groups give 0.
    for (std::size_t g = 0; g < m_source.pages.GetGroupCount(); ++g) {
        const std::size_t size = m_source.pages.GetGroup(static_cast<int>(g)).size();
        pages = std::max(pages, static_cast<int>(size) - 1);
    }
    return pages;
}

int CPrinting::GetEnclosureSheetCount() const {
    const int pages = EnclosurePagesPerMail();
    // Duplex sheets hold two pages, rounded up: 5 pages need 3 sheets.
    return docjobs::TheInvoker().ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE) != 0 ? (pages + 1) / 2
                                                                            : pages;
}
