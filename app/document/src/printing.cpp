// The print job: the print settings dialog, the printing attribute and the
// job under the progress dialog.
#include "document/printing.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <utility>

#include "docjobs.h"
#include "document/addresslist.h"
#include "document/appresources.h"
#include "document/csvload.h"
#include "document/fennocdoc.h"
#include "document/markset.h"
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
    constexpr int kCodes[] = {0, 1, 2, 3, 4, 6};
    // Out-of-range media and media 0 give code 0; media 5 gives 6.
    return media >= 0 && media <= 5 ? kCodes[media] : 0;
}

}  // namespace

CPrinting::CPrinting(DocServices services, CDocChanges& changes, PrintSources sources)
    : m_services(services), m_changes(changes), m_source(sources) {}

BOOL CPrinting::PrintDocument(const PrintSettingsCallback& callback) {
    PRINTER_INFO_MINIMUM* targets = nullptr;
    DWORD count = 0;
    docjobs::TheInvoker().ZT7_EnumTargetPrinters(&targets, &count);
    // The target list comes back allocated, and this unique_ptr frees it with std::free on every
    // return.
    const std::unique_ptr<PRINTER_INFO_MINIMUM, decltype(&std::free)> targetList(targets,
                                                                                 &std::free);
    // The record holds containers: value-initialised, never cleared bytewise.
    auto attribute = std::make_unique<PrintAttribute>();
    const std::u16string& name = m_source.title;
    // At most 259 characters are copied; the rest of the array keeps the zeros from
    // value-initialisation.
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 259), attribute->documentName);

    // The profile and the printer as read on first use.
    const bool optionFlag = GetPrinterState().optionFlag;
    PRINTERINFO printer;
    FillPrinterInfo(printer, targets, count);
    const DocumentState& state = m_source.state;
    int docPattern = state.m_nDocPattern;
    // The dialog callback receives these copies by pointer and may change them.
    int variablePattern = docjobs::TheInvoker().ZT7_GetVariablePattern();
    const BOOL blankSide =
        m_source.pages.HasBlankPageForPattern(static_cast<VARIABLEPATTERNTYPE>(variablePattern));
    std::vector<GraphicsRecordPtr> records;
    // Only the address-list pattern carries marks and address rows to the job; records holds the
    // marks' graphics records until this method returns.
    if (state.m_nDocPattern == DOCPATTERNTYPE_ADDRESS_LIST) FillOverlay(*attribute, records);
    attribute->perforation = state.m_nPerforation;

    const PRINTSETTINGSINFO info{static_cast<int>(count), optionFlag ? 1 : 0, 0,
                                 EnvelopeTrayName()};
    BOOL result = FALSE;
    if (callback(&printer, info, attribute.get(), &docPattern, &variablePattern, blankSide) ==
        TRUE) {
        // The print sets are filled after the callback because they split the mails by the job
        // count the dialog wrote into the attribute.
        FillPrintSets(attribute.get());
        FillTrays(*attribute);
        // On failure the platform's last error is posted and the result stays FALSE.
        if (m_services.progress->Run(&docjobs::PrintTask, attribute.get(), true, false, nullptr)) {
            result = TRUE;
            if (GetCancelFlag() != 0) PrintDocument(callback);
        } else {
            CFennocDoc::PostLastPlatformError();
        }
    }
    // Runs on every path, whether the dialog was cancelled or not: outside the address-list
    // pattern the loaded address rows go, and the chosen mails are dropped so the next print
    // starts from all mails.
    if (state.m_nDocPattern != DOCPATTERNTYPE_ADDRESS_LIST) m_source.addresses.ClearRows();
    ClearPrintMailList();
    CZT7Invoker::ZT7_DeletePrintingData();
    return result;
}

void CPrinting::FillPrinterInfo(PRINTERINFO& printer, const PRINTER_INFO_MINIMUM* targets,
                                DWORD count) const {
    const APPPROFILEINFO& profile = m_appProfile;
    // Starts from the profile's names and the cached status and port. The first target whose name
    // equals the profile's printer replaces status and port; with no match the cached ones stay.
    printer = {profile.printerName, m_printer.status, m_printer.port, profile.driverName};
    for (DWORD i = 0; i < count; ++i) {
        if (profile.printerName == targets[i].printerName) {
            printer.status = static_cast<int>(targets[i].status);
            printer.port = targets[i].portName;
            break;
        }
    }
}

std::u16string CPrinting::EnvelopeTrayName() {
    const INPUTTRAY tray = docjobs::TheInvoker().ZT7_GetMailInputTray(MAILPAGETYPE_ENVELOPE);
    // Trays 0 to 3 map straight to their names, and tray 4's name depends on the fourth feeder.
    // Any other value, negative ones included, gives an empty name.
    if (tray >= 0 && tray < 4) return fennoc::LoadAppString(kTrayNames[tray]);
    if (tray != 4) return {};
    return fennoc::LoadAppString(GetPrinterState().fourthFeeder ? kFourthFeederName
                                                                : kTrayFourName);
}

void CPrinting::FillOverlay(PrintAttribute& attribute, std::vector<GraphicsRecordPtr>& records) {
    // Factor from display pixels to 96 dpi: at 144 dpi it is 0.667, so a bound x of 300 becomes
    // 200 while a pen width of 2 becomes 3.
    const double toPixel96 = 96.0 / GetDisplayDpi();
    attribute.marks.clear();
    for (const std::unique_ptr<CDrawObj>& mark : m_source.marks.GetMarks()) {
        GraphicsRecordPtr record = mark->WriteAttribute();
        // Marks without a record or without text are dropped from both lists.
        if (record == nullptr || !mark->WritesText()) continue;
        GRAPHICSOBJECTATTRIBUTE overlay = *record;
        const DBLRECT bound = mark->GetBoundRect();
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
    const CsvLoad& addresses = m_source.addresses.GetList();
    for (std::size_t row = 0; row < addresses.GetRowCount(); ++row) {
        // One map per address row, keyed by column number from 1 to the row's cell count.
        std::map<int, const WCHAR*>& texts = attribute.markTexts.emplace_back();
        for (int column = 1; column <= addresses.GetRowCells(); ++column) {
            texts[column] = addresses.GetCellText(row, column);
        }
    }
    attribute.envelopeLandscape = m_source.state.m_nEnvOrientation != 0 ? 1 : 0;
    UINT wholeSheet = 0;
    // Set to 1 only when a form image exists and the whole-sheet region reports a nonzero id; 4
    // otherwise, including when the id query fails.
    attribute.carried1704 =
        docjobs::TheInvoker().ZT7_GetFormImageCount() > 0 &&
                docjobs::TheInvoker().ZT7_GetFormImageId(REGIONTYPE_WHOLE_SHEET, wholeSheet) &&
                wholeSheet != 0
            ? 1
            : 4;
}

int CPrinting::PrintTrayCode(int tray) const {
    // Tray 4 prints as 5 when the fourth feeder is fitted; every other tray, such as 2, prints as
    // itself.
    if (tray == 4 && m_printer.fourthFeeder) return 5;
    return tray;
}

void CPrinting::FillTrays(PrintAttribute& attribute) {
    const DocumentState& state = m_source.state;
    attribute.media = MediaCode(state.m_nMediaType);
    auto trayOf = [&](int page) {
        const int tray = docjobs::TheInvoker().ZT7_GetTrayValueEnclosurePage(page);
        // A page with no tray of its own (negative) uses the document's enclosure tray.
        return PrintTrayCode(tray < 0 ? state.m_nEnclosureTray : tray);
    };
    attribute.firstPageTray = trayOf(1);
    attribute.envelopeTray = PrintTrayCode(state.m_nEnvelopeTray);
    // No page entries are written when the document is not set up, since the page count is then 0.
    const int pages = EnclosurePagesPerMail();
    for (int page = 1; page <= pages; ++page) {
        // A sheet's back takes the tray of its front.
        const bool back = m_source.pages.m_bDuplex == TRUE && page % 2 == 0;
        attribute.pageTrays[page] = trayOf(back ? page - 1 : page);
    }
}

void CPrinting::FillPrintSets(PrintAttribute* attribute) {
    std::vector<int> mails;
    GetPrintMailList(mails);
    // An empty selection means every mail group, numbered from 1.
    if (mails.empty()) {
        mails.resize(m_source.pages.GetGroupCount());
        std::iota(mails.begin(), mails.end(), 1);
    }
    // Mails split evenly over the sets, with the first sets taking one extra each: 7 mails in 3
    // sets give 3, 2 and 2. A job count below 1 is treated as one set.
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
            // Mail numbers are 1-based; a number outside the groups counts 0 pages.
            const bool known =
                mail >= 1 && static_cast<std::size_t>(mail) <= m_source.pages.GetGroupCount();
            counts.push_back(known ? static_cast<int>(m_source.pages.GetGroup(mail - 1).size())
                                   : 0);
        }
        attribute->jobPageTotals[set] = std::accumulate(counts.begin(), counts.end(), 0);
    }
    // Read before PrintDocument clears the list, so it tells whether mails were picked explicitly.
    attribute->mailSelection = m_printMails.empty() ? 0 : 1;
    attribute->duplex = docjobs::TheInvoker().ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE);
    attribute->paper = m_source.state.m_enclosurePaper;
    attribute->envelopePaper = m_source.state.m_envelopePaper;
}

void CPrinting::GetPrintMailList(std::vector<int>& mails) const {
    mails.assign(m_printMails.begin(), m_printMails.end());
}

void CPrinting::ClearPrintMailList() {
    m_printMails.clear();
    // Releases the capacity as well, not only the elements.
    m_printMails.shrink_to_fit();
}

bool CPrinting::PrintEnvelopeImage(ORIENTATION orientation, const std::u16string& folder,
                                   PERFORATION perforation) {
    EnvelopeImageParam param{orientation, folder.c_str(), perforation,
                             m_printers ? &m_printers : nullptr};
    return m_services.progress->Run(&docjobs::EnvelopeImageTask, &param, false, true, nullptr);
}
