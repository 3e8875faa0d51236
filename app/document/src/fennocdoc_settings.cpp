// The document's settings from outside the package file: a new package's
// settings, the printer in use and its composition cache, the edit mode and
// the counts derived from them.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"

BOOL CFennocDoc::ApplyNewDocumentSettings(const NEWDOCSETTINGS& settings) {
    m_services.views->AttachSideViews();
    Hint(HINT_BEGIN_LAYOUT);
    m_bSetUp = TRUE;
    CZT7Invoker& invoker = Invoker();
    invoker.ZT7_SetMailInputTray(MAILPAGETYPE_ENVELOPE, settings.envelopeTray);
    invoker.ZT7_SetEnvOrientation(settings.orientation);
    invoker.ZT7_SetPerforation(settings.perforation);
    invoker.ZT7_SetPageSize(MAILPAGETYPE_ENVELOPE, settings.envelopePaper);
    invoker.ZT7_SetPageSize(MAILPAGETYPE_ENCLOSURE, settings.enclosurePaper);
    invoker.ZT7_SetMailInputTray(MAILPAGETYPE_ENCLOSURE, settings.enclosureTray);
    invoker.ZT7_SetMediaType(MAILPAGETYPE_ENCLOSURE, settings.enclosureMedia);
    invoker.ZT7_SetDuplex(MAILPAGETYPE_ENCLOSURE, settings.enclosureDuplex);
    invoker.ZT7_SetDocPattern(settings.docPattern);

    m_nDocPattern = settings.docPattern;
    m_bVariableMail = settings.docPattern == DOCPATTERNTYPE_VARIABLE_MAIL ? TRUE : FALSE;
    m_bDuplex = settings.enclosureDuplex != 0 ? TRUE : FALSE;
    m_enclosurePaper = settings.enclosurePaper;
    m_envelopePaper = settings.envelopePaper;
    m_nDuplexType = settings.enclosureDuplex;
    m_nEnvOrientation = settings.orientation;
    // Taken at once, as an open of the saved package would read them.
    m_nEnvelopeTray = settings.envelopeTray;
    m_nEnclosureTray = settings.enclosureTray;
    m_nMediaType = settings.enclosureMedia;
    m_nPaperFinish = settings.paperFinish;
    if (settings.perforation >= PERFORATION_0 && settings.perforation <= PERFORATION_2) {
        m_nPerforation = settings.perforation;
    }

    m_markSet.Clear();
    m_mailRun.Restart();
    Hint(HINT_PAPER_CHANGED);
    SetModifiedFlag();
    SetTitles(fennoc::LoadAppString(IDS_NEW_DOCUMENT_TITLE));
    m_strPathName.clear();
    const CUpdateInfo created;
    Hint(HINT_DOCUMENT_CREATED, &created);
    return TRUE;
}

BOOL CFennocDoc::GetPrinterComposition(const std::u16string& printer, PrinterComposition kind,
                                       int& value) {
    if (printer.empty()) return FALSE;
    if (printer != m_strCompositionPrinter) {
        void* buffer = nullptr;
        unsigned int size = 0;
        const bool read = Invoker().ZT7_GetPrinterComposition(printer.c_str(), &buffer, &size);
        std::unique_ptr<void, decltype(&std::free)> composition(buffer, &std::free);
        // A failed query keeps the composition of the printer before.
        if (!read) return FALSE;
        m_strCompositionPrinter = printer;
        m_pComposition = std::move(composition);
        m_nCompositionSize = size;
    }
    if (m_pComposition == nullptr) return FALSE;
    return Invoker().ZT7_GetPrinterCompositionDetail(m_pComposition.get(), m_nCompositionSize, kind,
                                                     value)
               ? TRUE
               : FALSE;
}

const PrinterState& CFennocDoc::GetPrinterState() {
    GetAppProfile();
    return m_printer;
}

void CFennocDoc::ReadPrinterState() {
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

void CFennocDoc::ChoosePrinter(const PrinterChoice& choice, const PRINTER_INFO_MINIMUM* entry) {
    GetAppProfile();
    m_appProfile.lengthUnit = choice.lengthUnit;
    m_appProfile.printerName = choice.printerName;
    m_appProfile.maxEnclosurePages = choice.maxEnclosurePages;
    if (!choice.printerName.empty() && entry != nullptr) {
        m_printer.status = static_cast<int>(entry->status);
        m_printer.port = entry->portName;
        m_appProfile.driverName = entry->driverName;
    }
    ReadPrinterState();
    m_printer.qrSeriesDriver = choice.driverName.starts_with(kQrDriverPrefix);
    Hint(HINT_PROFILE_CHANGED);
}

void CFennocDoc::SetEditMode(EDITMODE mode) {
    if (mode == m_nEditMode) return;
    m_nEditMode = mode;
    Hint(HINT_EDIT_MODE_CHANGED);
}

int CFennocDoc::GetMaxEnclosurePages() {
    const int pages = GetAppProfile().maxEnclosurePages;
    return Invoker().ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE) != 0 ? pages * 2 : pages;
}

int CFennocDoc::GetEnclosureSheetCount() {
    if (m_bSetUp == FALSE) return 0;
    int pages = 0;
    if (m_bVariableMail == FALSE) {
        pages = static_cast<int>(GetPageList(PAGELIST_ENCLOSURE).size());
    } else {
        for (std::size_t g = 0; g < GetGroupCount(); ++g) {
            pages = std::max(pages, static_cast<int>(GetGroup(static_cast<int>(g)).size()) - 1);
        }
    }
    return Invoker().ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE) != 0 ? (pages + 1) / 2 : pages;
}

void CFennocDoc::ShowAddressRow(int row) {
    m_nCurrentAddressRow = row;
    Hint(HINT_OBJECT_CHANGED);
}
