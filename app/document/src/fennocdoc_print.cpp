// Printing the document: the print settings dialog, the printing attribute
// and the print job.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <utility>

#include "docjobs.h"
#include "document/appresources.h"
#include "document/csvload.h"
#include "document/fennocdoc.h"
#include "piececore/errors.h"
#include "piececore/units.h"

namespace {

// The envelope trays' names: trays 0 to 3, then tray 4 with and without
// the fourth feeder.
constexpr UINT kTrayNames[] = {485, 487, 488, 489};
constexpr UINT kFourthFeederName = 491;
constexpr UINT kTrayFourName = 486;

// Media 1 to 5 print as codes 1, 2, 3, 4 and 6.
int MediaCode(MEDIATYPE media) {
    // Indexed by media; a media below 0 or above 5 prints as 0.
    constexpr int kCodes[] = {0, 1, 2, 3, 4, 6};
    return media >= 0 && media <= 5 ? kCodes[media] : 0;
}

}  // namespace

BOOL CFennocDoc::PrintDocument(const PrintSettingsCallback& callback) {
    PRINTER_INFO_MINIMUM* targets = nullptr;
    DWORD count = 0;
    Invoker().ZT7_EnumTargetPrinters(&targets, &count);
    // The target list is freed with std::free when PrintDocument returns, on every path.
    const std::unique_ptr<PRINTER_INFO_MINIMUM, decltype(&std::free)> targetList(targets,
                                                                                 &std::free);
    // The record holds containers: value-initialised, never cleared bytewise.
    auto attribute = std::make_unique<PrintAttribute>();
    // At most 259 title characters are copied; the rest of documentName keeps its
    // value-initialised zeros.
    const std::size_t title = std::min<std::size_t>(m_strTitle.size(), 259);
    std::copy_n(m_strTitle.begin(), title, attribute->documentName);

    // The profile and the printer as read on first use.
    const bool optionFlag = GetPrinterState().optionFlag;
    PRINTERINFO printer;
    FillPrinterInfo(printer, targets, count);
    int docPattern = m_nDocPattern;
    int variablePattern = Invoker().ZT7_GetVariablePattern();
    const BOOL blankSide =
        HasBlankPageForPattern(static_cast<VARIABLEPATTERNTYPE>(variablePattern));
    // records holds the written records until PrintDocument returns, beside the overlay copies
    // placed in the attribute.
    std::vector<GraphicsRecordPtr> records;
    if (m_nDocPattern == DOCPATTERNTYPE_ADDRESS_LIST) FillOverlay(*attribute, records);
    attribute->perforation = m_nPerforation;

    const PRINTSETTINGSINFO info{static_cast<int>(count), optionFlag ? 1 : 0, 0,
                                 EnvelopeTrayName()};
    BOOL result = FALSE;
    // Only a TRUE answer from the settings callback fills the sets and trays and runs the print
    // task.
    if (callback(&printer, info, attribute.get(), &docPattern, &variablePattern, blankSide) ==
        TRUE) {
        FillPrintSets(attribute.get());
        FillTrays(*attribute);
        if (m_services.progress->Run(&docjobs::PrintTask, attribute.get(), true, false, nullptr)) {
            result = TRUE;
            // A cancel flag set after a successful run reopens the settings through a nested call,
            // whose result is not used; this call still returns TRUE.
            if (GetCancelFlag() != 0) PrintDocument(callback);
        } else {
            PostLastPlatformError();
        }
    }
    // These clean-up steps run on every path, including a declined dialog and a failed task.
    if (m_nDocPattern != DOCPATTERNTYPE_ADDRESS_LIST) m_addresses.Clear();
    ClearPrintMailList();
    CZT7Invoker::ZT7_DeletePrintingData();
    return result;
}

// Starts from the profile's printer and driver with the stored status and port; the first target
// whose name matches the profile's overrides status and port.
void CFennocDoc::FillPrinterInfo(PRINTERINFO& printer, const PRINTER_INFO_MINIMUM* targets,
                                 DWORD count) const {
    const APPPROFILEINFO& profile = m_appProfile;
    printer = {profile.printerName, m_printer.status, m_printer.port, profile.driverName};
    for (DWORD i = 0; i < count; ++i) {
        if (profile.printerName == targets[i].printerName) {
            printer.status = static_cast<int>(targets[i].status);
            printer.port = targets[i].portName;
            break;
        }
    }
}

std::u16string CFennocDoc::EnvelopeTrayName() {
    const INPUTTRAY tray = Invoker().ZT7_GetMailInputTray(MAILPAGETYPE_ENVELOPE);
    // Trays 0 to 3 take their names from the table, tray 4 from the fourth-feeder setting, and any
    // other tray gives an empty name.
    if (tray >= 0 && tray < 4) return fennoc::LoadAppString(kTrayNames[tray]);
    if (tray != 4) return {};
    return fennoc::LoadAppString(GetPrinterState().fourthFeeder ? kFourthFeederName
                                                                : kTrayFourName);
}

void CFennocDoc::FillOverlay(PrintAttribute& attribute, std::vector<GraphicsRecordPtr>& records) {
    const double toPixel96 = 96.0 / GetDisplayDpi();
    attribute.marks.clear();
    // Marks come from m_markSet; only those that write text and give a record are overlaid.
    for (const std::unique_ptr<CDrawObj>& mark : m_markSet.GetMarks()) {
        GraphicsRecordPtr record = mark->WriteAttribute();
        if (record == nullptr || !mark->WritesText()) continue;
        GRAPHICSOBJECTATTRIBUTE overlay = *record;
        const DBLRECT bound = mark->GetBoundRect();
        // At 144 dpi toPixel96 is 2/3, so bound x 150 prints as 100, while a pen width of 2
        // becomes 3.
        overlay.x = bound.x * toPixel96;
        overlay.y = bound.y * toPixel96;
        overlay.width = bound.width * toPixel96;
        overlay.height = bound.height * toPixel96;
        // The printed outline keeps the screen's rule: the pen's width scaled by
        // the display's resolution.
        overlay.penWidth /= toPixel96;
        attribute.marks.push_back(overlay);
        records.push_back(std::move(record));
    }
    attribute.markTexts.clear();
    const CsvLoad& addresses = m_addresses;
    // One map per address row, keyed by columns 1 to GetRowCells; the maps hold the cells' text
    // pointers, not copies.
    for (std::size_t row = 0; row < addresses.GetRowCount(); ++row) {
        std::map<int, const WCHAR*>& texts = attribute.markTexts.emplace_back();
        for (int column = 1; column <= addresses.GetRowCells(); ++column) {
            texts[column] = addresses.GetCellText(row, column);
        }
    }
    attribute.envelopeLandscape = m_nEnvOrientation != 0 ? 1 : 0;
    UINT wholeSheet = 0;
    // 1 when the package has form images and a nonzero whole-sheet image id, otherwise 4.
    attribute.carried1704 =
        Invoker().ZT7_GetFormImageCount() > 0 &&
                Invoker().ZT7_GetFormImageId(REGIONTYPE_WHOLE_SHEET, wholeSheet) && wholeSheet != 0
            ? 1
            : 4;
}

int CFennocDoc::PrintTrayCode(int tray) const {
    // Tray 4 prints as 5 when the printer has the fourth feeder; every other tray keeps its
    // number.
    if (tray == 4 && m_printer.fourthFeeder) return 5;
    return tray;
}

void CFennocDoc::FillTrays(PrintAttribute& attribute) {
    attribute.media = MediaCode(m_nMediaType);
    auto trayOf = [&](int page) {
        // A negative tray from the package makes the page fall back to the enclosure tray.
        const int tray = Invoker().ZT7_GetTrayValueEnclosurePage(page);
        return PrintTrayCode(tray < 0 ? m_nEnclosureTray : tray);
    };
    attribute.firstPageTray = trayOf(1);
    attribute.envelopeTray = PrintTrayCode(m_nEnvelopeTray);
    int pages = 0;
    // Set up with variable mail, pages is the largest group size less one; set up otherwise, it is
    // the enclosure count; not set up, it stays 0 and no page trays are written.
    if (m_bSetUp == TRUE && m_bVariableMail == TRUE) {
        for (std::size_t g = 0; g < GetGroupCount(); ++g) {
            pages = std::max(pages, static_cast<int>(GetGroup(static_cast<int>(g)).size()) - 1);
        }
    } else if (m_bSetUp == TRUE) {
        pages = static_cast<int>(GetPageList(PAGELIST_ENCLOSURE).size());
    }
    // With duplex on, page 4 takes page 3's tray, while page 3 keeps its own.
    for (int page = 1; page <= pages; ++page) {
        // A sheet's back takes the tray of its front.
        attribute.pageTrays[page] = trayOf(m_bDuplex == TRUE && page % 2 == 0 ? page - 1 : page);
    }
}

// Mails to print default to 1 through the group count. They are dealt in order into jobCount sets
// (at least 1), and the first remainder sets take one more: 7 mails in 3 sets give 3, 2 and 2.
void CFennocDoc::FillPrintSets(PrintAttribute* attribute) {
    std::vector<int> mails;
    GetPrintMailList(mails);
    if (mails.empty()) {
        mails.resize(GetGroupCount());
        std::iota(mails.begin(), mails.end(), 1);
    }
    const int sets = std::max(attribute->jobCount, 1);
    const int perSet = static_cast<int>(mails.size()) / sets;
    const int longer = static_cast<int>(mails.size()) % sets;
    auto next = mails.begin();
    for (int set = 1; set <= sets; ++set) {
        const int take = perSet + (set <= longer ? 1 : 0);
        std::vector<int>& numbers = attribute->jobMailNumbers[set];
        std::vector<int>& counts = attribute->jobMailPageCounts[set];
        numbers.assign(next, next + take);
        next += take;
        for (const int mail : numbers) {
            const bool known = mail >= 1 && static_cast<std::size_t>(mail) <= GetGroupCount();
            // Each mail's page count is its group's size; a number outside 1 to the group count
            // counts 0 pages.
            counts.push_back(known ? static_cast<int>(GetGroup(mail - 1).size()) : 0);
        }
        attribute->jobPageTotals[set] = std::accumulate(counts.begin(), counts.end(), 0);
    }
    // This is 1 only when a print mail list was set, even though the mails above otherwise fall
    // back to every group.
    attribute->mailSelection = m_printMails.empty() ? 0 : 1;
    attribute->duplex = Invoker().ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE);
    attribute->paper = m_enclosurePaper;
    attribute->envelopePaper = m_envelopePaper;
}

void CFennocDoc::GetPrintMailList(std::vector<int>& mails) const {
    mails.assign(m_printMails.begin(), m_printMails.end());
}

void CFennocDoc::ClearPrintMailList() {
    m_printMails.clear();
    m_printMails.shrink_to_fit();
}

void CFennocDoc::SetPrintMailList(std::vector<int> mails) {
    m_printMails = std::move(mails);
}
