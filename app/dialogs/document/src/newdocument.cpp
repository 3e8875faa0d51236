/*
 * Holds the choices of the new-document flow: the card pages (mail type, page specification), then
 * the new document dialog's paper, tray, duplex and media lists with its OK check. Picking an
 * envelope paper refills the enclosure papers that go with it and selects the first; the preview
 * bitmaps follow the chosen pair. On OK each list's selection is read, falling back to the value
 * held when none is selected. OK refuses competing trays, or more enclosure pages than the limit
 * allows.
 */
#include "dialogs/newdocument.h"

#include "document/fennocdoc.h"
#include "document/resourceids.h"

namespace dialogs {

namespace {

// The duplex entries.
constexpr int kDuplexCount = 3;

// Previews of the envelope and the enclosure.
constexpr UINT IDB_ENVELOPE_233X296 = 40027;
constexpr UINT IDB_ENVELOPE_233X391 = 40044;
constexpr UINT IDB_ENVELOPE_243X296 = 40046;
constexpr UINT IDB_ENCLOSURE = 40028;
constexpr UINT IDB_ENCLOSURE_A4_LONG = 40045;
constexpr UINT IDB_ENCLOSURE_LEGAL = 40047;

// Sizes are in millimetres; any unknown code falls back to the 233 by 296 envelope.
PAPERSIZE PaperOfCode(int code) {
    switch (code) {
        case PAPERSIZETYPE_ENVELOPE_233X391:
            return {PAPERSIZETYPE_ENVELOPE_233X391, 233.0, 391.0};
        case PAPERSIZETYPE_ENVELOPE_243X296:
            return {PAPERSIZETYPE_ENVELOPE_243X296, 243.0, 296.0};
        case PAPERSIZETYPE_LETTER:
            return {PAPERSIZETYPE_LETTER, 215.9, 279.4};
        case PAPERSIZETYPE_LEGAL:
            return {PAPERSIZETYPE_LEGAL, 215.9, 355.6};
        case PAPERSIZETYPE_B5:
            return {PAPERSIZETYPE_B5, 182.0, 257.0};
        case PAPERSIZETYPE_A4:
            return {PAPERSIZETYPE_A4, 210.0, 297.0};
        default:
            return {PAPERSIZETYPE_ENVELOPE_233X296, 233.0, 296.0};
    }
}

void FillDuplexList(ChoiceList& list) {
    list.Clear();
    for (int value = 0; value < kDuplexCount; ++value) {
        list.Append(value, IDS_DUPLEX_FIRST + static_cast<UINT>(value));
    }
}

bool ValidCard(int card) {
    return card == 0 || card == 1;
}

}  // namespace

// Any command other than the back button gives 0.
int BackResult(int command, int backButton) {
    return command == backButton ? backButton : 0;
}

// Returns whether the choice changed. Clicking the chosen card still records the click and shows
// the frame.
bool CCardChoiceModel::OnCardClicked(int card) {
    if (!ValidCard(card)) return false;
    const bool changed = card != m_nChoice;
    m_nChoice = card;
    m_nClicked = card;
    m_bFrameHidden = false;
    return changed;
}

// The page specification starts with its frame hidden until a card is clicked.
CCardChoiceModel MakePageSpecifyModel() {
    CCardChoiceModel model(kPageSpecifyLayout);
    model.m_bFrameHidden = true;
    return model;
}

// Picking a card withdraws an earlier request to open a package file.
bool CSelMailTypeModel::OnCardClicked(int card) {
    if (!ValidCard(card)) return false;
    const bool changed = card != m_nChoice;
    m_nChoice = card;
    m_bOpenFile = false;
    m_nRemember = card;
    return changed;
}

// Both open commands mark the flow to open a package and remember the current card; only the
// closing variant ends the dialog with IDOK.
int CSelMailTypeModel::OnCommand(int command) {
    if (command != IDC_OPEN_PACKAGE && command != IDC_OPEN_PACKAGE_AND_CLOSE) return 0;
    m_bOpenFile = true;
    m_nRemember = m_nChoice;
    return command == IDC_OPEN_PACKAGE_AND_CLOSE ? IDOK : 0;
}

// Each card is centred in its half of the dialog, and any card other than 0 goes right: width 400
// with card 150 gives 25 and 225.
int CardLeft(int dialogWidth, int cardWidth, int card) {
    const int half = dialogWidth / 2;
    return (card == 0 ? 0 : half) + (half - cardWidth) / 2;
}

int CentredLeft(int dialogWidth, int width) {
    return (dialogWidth - width) / 2;
}

// The Japanese interface offers only the 233 by 296 envelope, with the list disabled and the
// finish choices shown. Offered trays, the tray 4 and media options, and the stored trays and
// media must be set first. A stored tray with no offered entry leaves its list unselected, and
// OnOk then keeps it.
void CNewDialogModel::Initialise(bool japaneseUI) {
    envelopePapers.Clear();
    envelopePapers.Append(PAPERSIZETYPE_ENVELOPE_233X296, IDS_ENVELOPE_233X296);
    if (!japaneseUI) {
        envelopePapers.Append(PAPERSIZETYPE_ENVELOPE_233X391, IDS_ENVELOPE_233X391);
        envelopePapers.Append(PAPERSIZETYPE_ENVELOPE_243X296, IDS_ENVELOPE_243X296);
    }
    finishShown = japaneseUI;
    envelopePapers.enabled = !japaneseUI;
    FillDuplexList(duplex);
    FillDuplexList(envelopeDuplex);
    envelopePapers.SelectIndex(0);
    m_envelopePaper = PaperOfCode(PAPERSIZETYPE_ENVELOPE_233X296);
    FillEnclosurePapers();
    FillTrayList(envelopeTrays, m_envelopeTrayOffered, m_bTray4Option);
    envelopeTrays.SelectValue(m_envelopeTray);
    envelopeDuplex.SelectIndex(0);
    envelopeDuplex.enabled = false;
    FillTrayList(enclosureTrays, m_enclosureTrayOffered, m_bTray4Option);
    enclosureTrays.SelectValue(m_enclosureTray);
    FillMediaList(media, m_bMediaOption);
    media.SelectIndex(m_media);
    duplex.SelectIndex(0);
}

// The enclosure papers that go with the envelope paper, the first selected.
void CNewDialogModel::FillEnclosurePapers() {
    enclosurePapers.Clear();
    switch (m_envelopePaper.code) {
        case PAPERSIZETYPE_ENVELOPE_233X391:
            enclosurePapers.Append(PAPERSIZETYPE_A4, IDS_PAPER_A4);
            break;
        case PAPERSIZETYPE_ENVELOPE_243X296:
            enclosurePapers.Append(PAPERSIZETYPE_LEGAL, IDS_PAPER_LEGAL);
            enclosurePapers.Append(PAPERSIZETYPE_LETTER, IDS_PAPER_LETTER);
            break;
        default:
            enclosurePapers.Append(PAPERSIZETYPE_A4, IDS_PAPER_A4);
            enclosurePapers.Append(PAPERSIZETYPE_B5, IDS_PAPER_B5);
            break;
    }
    enclosurePapers.SelectIndex(0);
    // A single enclosure paper leaves the list disabled.
    enclosurePapers.enabled = enclosurePapers.Entries().size() > 1;
}

// An entry outside the list changes nothing. Otherwise the enclosure paper resets to the first
// that goes with the new envelope.
void CNewDialogModel::OnEnvelopePaperChanged(int entry) {
    envelopePapers.SelectIndex(entry);
    if (envelopePapers.Selection() == kNoSelection) return;
    m_envelopePaper = PaperOfCode(envelopePapers.SelectedValueOr(PAPERSIZETYPE_ENVELOPE_233X296));
    FillEnclosurePapers();
    m_enclosurePaper = PaperOfCode(enclosurePapers.SelectedValueOr(PAPERSIZETYPE_A4));
}

void CNewDialogModel::OnEnclosurePaperChanged(int entry) {
    enclosurePapers.SelectIndex(entry);
    if (enclosurePapers.Selection() == kNoSelection) return;
    m_enclosurePaper = PaperOfCode(enclosurePapers.SelectedValueOr(PAPERSIZETYPE_A4));
}

// An entry outside the list keeps the tray already held.
void CNewDialogModel::OnEnvelopeTrayChanged(int entry) {
    envelopeTrays.SelectIndex(entry);
    m_envelopeTray = envelopeTrays.SelectedValueOr(m_envelopeTray);
}

void CNewDialogModel::OnEnclosureTrayChanged(int entry) {
    enclosureTrays.SelectIndex(entry);
    m_enclosureTray = enclosureTrays.SelectedValueOr(m_enclosureTray);
}

// A finish out of range, or the one already chosen, returns false; finish 0 is portrait and any
// other landscape.
bool CNewDialogModel::OnFinishClicked(int finish) {
    if (finish < 0 || finish >= kFinishCount || finish == m_nFinish) return false;
    m_nFinish = finish;
    m_nClickedFinish = finish;
    m_bLandscape = finish != 0;
    return true;
}

UINT CNewDialogModel::EnvelopePreviewBitmap() const {
    switch (m_envelopePaper.code) {
        case PAPERSIZETYPE_ENVELOPE_233X391:
            return IDB_ENVELOPE_233X391;
        case PAPERSIZETYPE_ENVELOPE_243X296:
            return IDB_ENVELOPE_243X296;
        default:
            return IDB_ENVELOPE_233X296;
    }
}

// Only A4 under the 233 by 391 envelope and legal under the 243 by 296 envelope get their own
// previews.
UINT CNewDialogModel::EnclosurePreviewBitmap() const {
    const PAPERSIZETYPE envelope = m_envelopePaper.code;
    const PAPERSIZETYPE enclosure = m_enclosurePaper.code;
    if (envelope == PAPERSIZETYPE_ENVELOPE_233X391 && enclosure == PAPERSIZETYPE_A4) {
        return IDB_ENCLOSURE_A4_LONG;
    }
    if (envelope == PAPERSIZETYPE_ENVELOPE_243X296 && enclosure == PAPERSIZETYPE_LEGAL) {
        return IDB_ENCLOSURE_LEGAL;
    }
    return IDB_ENCLOSURE;
}

// Trays are checked before duplex and media are read, so a conflict leaves those two as they were.
int CNewDialogModel::OnOk() {
    m_enclosureTray = enclosureTrays.SelectedValueOr(m_enclosureTray);
    m_envelopeTray = envelopeTrays.SelectedValueOr(m_envelopeTray);
    if (TraysConflict(m_envelopeTray, m_enclosureTray)) return ERR_TRAY_CONFLICT;
    m_duplex = duplex.SelectedValueOr(m_duplex);
    m_media = media.SelectedValueOr(m_media);
    if (m_bNoPageLimit) return kOkAccepted;
    // Two-sided enclosures double the limit: 5 sheets allow 10 pages. The unsigned comparison also
    // refuses a negative count, which wraps to a huge number.
    const int limit = m_duplex != 0 ? m_nMaxEnclosurePages * 2 : m_nMaxEnclosurePages;
    if (static_cast<unsigned int>(m_nEnclosurePages) > static_cast<unsigned int>(limit)) {
        return ERR_TOO_MANY_ENCLOSURES;
    }
    return kOkAccepted;
}

}  // namespace dialogs
