/*
 * Builds the tray-setting model from a tray source backed by the document, then checks and stores
 * the user's choices. Initialise must run first: it reads printer options, fills the media list,
 * reads the stored trays and fills the envelope and sheet tray lists, and OnOk later reads those
 * lists' selections. DocumentTraySource answers each query with zero or false when it has no
 * document. When the chosen trays compete, OnOk returns ERR_TRAY_CONFLICT and leaves the stored
 * trays and media untouched; otherwise it stores them and returns kOkAccepted.
 */
#include "dialogs/traysettings.h"

#include <algorithm>

#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"

namespace dialogs {

namespace {

// True only when the read succeeds and the value equals one; a failed read yields false whatever
// value holds.
bool CompositionIsOne(ITraySource& source, const std::u16string& printer, PrinterComposition kind) {
    int value = 0;
    return source.ReadComposition(printer, kind, value) && value == 1;
}

// Envelopes on a fixed tray that a sheet uses, or on automatic while the
// sheets take every fixed tray.
bool TraysCompete(int envelopeTray, const std::array<int, kEnclosureSheetRows>& sheets) {
    const auto uses = [&sheets](int tray) {
        return std::find(sheets.begin(), sheets.end(), tray) != sheets.end();
    };
    // A fixed envelope tray competes with any sheet row that TraysConflict pairs with it. On
    // automatic it competes only when the rows together use each of trays 1 to 4: rows holding 1,
    // 2, 3 and 4 compete, rows holding only 1, 2 and 3 do not.
    if (envelopeTray != INPUTTRAY_AUTO) {
        return std::any_of(sheets.begin(), sheets.end(),
                           [envelopeTray](int tray) { return TraysConflict(envelopeTray, tray); });
    }
    return uses(1) && uses(2) && uses(3) && uses(4);
}

}  // namespace

std::u16string DocumentTraySource::PdfDriverName() const {
    return fennoc::LoadAppString(IDS_PDF_DRIVER);
}

bool DocumentTraySource::ReadComposition(const std::u16string& printer, PrinterComposition kind,
                                         int& value) {
    // Fails without a document, and also when the document's printing settings return FALSE.
    return m_pDocument != nullptr &&
           m_pDocument->Printing().GetPrinterComposition(printer, kind, value) != FALSE;
}

int DocumentTraySource::EnvelopeTray() {
    return m_pDocument != nullptr ? m_pDocument->GetEnvelopeInputTray() : 0;
}

int DocumentTraySource::EnclosurePageTray(int page) {
    return m_pDocument != nullptr ? m_pDocument->GetEnclosurePageTray(page) : 0;
}

bool DocumentTraySource::EnclosuresTwoSided() const {
    return m_pDocument != nullptr && m_pDocument->Pages().m_bDuplex != FALSE;
}

int DocumentTraySource::DocumentEnclosureTray() const {
    return m_pDocument != nullptr ? m_pDocument->State().m_nEnclosureTray : 0;
}

// ReadTrays must come before FillTrayLists, which selects the values it read. Rows from
// m_nEnclosureSheetLimit on are disabled, and with a single enclosure tray only row 0 is shown.
// Media starts at index 0 and moves to index m_nMediaType once the trays are filled.
void CTraySettingModel::Initialise(ITraySource& source) {
    ReadPrinterOptions(source);
    FillMediaList(media, sixthMedia);
    media.SelectIndex(0);
    ReadTrays(source);
    FillTrayLists();
    for (int row = 0; row < kEnclosureSheetRows; ++row) {
        auto& list = sheetTrays[static_cast<std::size_t>(row)];
        list.enabled = row < m_nEnclosureSheetLimit;
        list.shown = row == 0 || !m_bSingleEnclosureTray;
    }
    media.SelectIndex(m_nMediaType);
}

void CTraySettingModel::ReadPrinterOptions(ITraySource& source) {
    // Only a named printer whose driver isn't the PDF driver is asked for options; otherwise tray
    // 4 and sixth media both stay off.
    const bool controllerPrinter =
        !m_strPrinterName.empty() && m_strDriverName != source.PdfDriverName();
    tray4Option =
        controllerPrinter && CompositionIsOne(source, m_strPrinterName, PRINTERCOMPOSITION_BYTE2);
    sixthMedia =
        controllerPrinter && CompositionIsOne(source, m_strPrinterName, PRINTERCOMPOSITION_BYTE8);
}

void CTraySettingModel::ReadTrays(ITraySource& source) {
    // Without a document the stored trays keep their current values.
    if (!source.HasDocument()) return;
    m_nEnvelopeTray = source.EnvelopeTray();
    // With two-sided enclosures each sheet takes two pages, so row r reads page 1 + 2r (pages 1,
    // 3, 5, ...); one-sided reads pages 1, 2, 3, ...
    const int step = source.EnclosuresTwoSided() ? 2 : 1;
    for (int row = 0; row < kEnclosureSheetRows; ++row) {
        const int stored = source.EnclosurePageTray(1 + row * step);
        // A negative stored tray falls back to the document's enclosure tray; anything above
        // INPUTTRAY_TRAY4 is capped at it.
        m_nSheetTray[static_cast<std::size_t>(row)] =
            stored >= 0 ? std::min(stored, static_cast<int>(INPUTTRAY_TRAY4))
                        : source.DocumentEnclosureTray();
    }
}

void CTraySettingModel::FillTrayLists() {
    FillTrayList(envelopeTrays, kEveryTray, tray4Option);
    envelopeTrays.SelectValue(m_nEnvelopeTray);
    for (std::size_t row = 0; row < sheetTrays.size(); ++row) {
        FillTrayList(sheetTrays[row], kEveryTray, tray4Option);
        sheetTrays[row].SelectValue(m_nSheetTray[row]);
    }
}

int CTraySettingModel::OnOk() {
    const int envelopeTray = envelopeTrays.SelectedValueOr(m_nEnvelopeTray);
    std::array<int, kEnclosureSheetRows> sheets{};
    for (std::size_t row = 0; row < sheets.size(); ++row) {
        // With a single enclosure tray every row copies row 0's choice, since only row 0 is shown.
        const std::size_t from = m_bSingleEnclosureTray ? 0 : row;
        sheets[row] = sheetTrays[from].SelectedValueOr(m_nSheetTray[from]);
    }
    // On conflict the model keeps its previous trays and media.
    if (TraysCompete(envelopeTray, sheets)) return ERR_TRAY_CONFLICT;
    m_nEnvelopeTray = envelopeTray;
    m_nSheetTray = sheets;
    m_nMediaType = media.SelectedValueOr(MEDIATYPE_0);
    return kOkAccepted;
}

}  // namespace dialogs
