// The new-document chain's dialogs as state: the card dialogs that choose the
// kind of mail piece and how it is split, the steps before an import, and the
// paper, tray, media, duplex and finish dialog. The flow sets each dialog's
// members before a run and reads them after; a dialog ends with IDOK,
// IDCANCEL or the id of its back button.
#pragma once

#include <array>

#include "dialogs/choicelist.h"

namespace dialogs {

// Back buttons; each is also the result the dialog ends with.
inline constexpr int IDC_CONFIRM_ENCLOSURE_BACK = 370;
inline constexpr int IDC_DETAIL_VM_BACK = 1120;
inline constexpr int IDC_MAIL_FORM_BACK = 1119;
inline constexpr int IDC_MAIL_SPECIFY_BACK = 1110;
inline constexpr int IDC_PAGE_SPECIFY_BACK = 1114;
// The mail-type dialog's open-a-package commands: 1118 stays, 3 closes.
inline constexpr int IDC_OPEN_PACKAGE = 1118;
inline constexpr int IDC_OPEN_PACKAGE_AND_CLOSE = 3;

// The end of a run on a command: the result to close with, or 0 to stay.
int BackResult(int command, int backButton);

// What a card dialog shows: its template, heading, the two cards with their
// bitmaps, the caption over each card (at the card's top plus the offset),
// the description at each card's bottom (0: none) and its back button (0:
// none).
struct CardDialogLayout {
    UINT templateId;
    UINT heading;
    std::array<UINT, 2> cards;
    std::array<UINT, 2> bitmaps;
    std::array<UINT, 2> captions;
    int captionOffset;
    std::array<UINT, 2> descriptions;
    int backButton;
};
// Descriptions stand this far above their card's bottom.
inline constexpr int kDescriptionAboveCardBottom = 65;

inline constexpr CardDialogLayout kMailTypeLayout{513,          40026, {40020, 40021}, {517, 519},
                                                  {1129, 1130}, 17,    {0, 0},         0};
inline constexpr CardDialogLayout kMailFormLayout{
    514, 40025, {1125, 40019}, {539, 522}, {1134, 1135}, 17, {1136, 1137}, IDC_MAIL_FORM_BACK};
inline constexpr CardDialogLayout kMailSpecifyLayout{
    525, 1111, {1112, 1113}, {536, 537}, {1138, 1139}, 27, {1140, 1141}, IDC_MAIL_SPECIFY_BACK};
inline constexpr CardDialogLayout kPageSpecifyLayout{
    526, 1115, {1117, 1116}, {530, 531}, {1142, 1143}, 43, {0, 0}, IDC_PAGE_SPECIFY_BACK};

// A card dialog of two cards. The flow sets m_nChoice; a click chooses a
// card and remembers it in m_nClicked, which an object keeps across runs.
class CCardChoiceModel {
public:
    explicit CCardChoiceModel(const CardDialogLayout& layout, int initialChoice = 0)
        : m_nChoice(initialChoice), m_pLayout(&layout) {}

    // Card 0 or 1; true when the choice changed (the old card's frame must
    // go). A frame hidden until the first click shows from then on.
    bool OnCardClicked(int card);
    // The result the command closes with, or 0 when it does not close.
    int OnCommand(int command) const { return BackResult(command, m_pLayout->backButton); }
    // The card to frame; -1 while the frame is hidden.
    int FramedCard() const noexcept { return m_bFrameHidden ? -1 : m_nChoice; }
    const CardDialogLayout& Layout() const noexcept { return *m_pLayout; }

    int m_nChoice;
    int m_nClicked = 0;
    // Only the keyword-position dialog starts with its frame hidden; the
    // flow sets it before every run of that dialog.
    bool m_bFrameHidden = false;

private:
    const CardDialogLayout* m_pLayout;
};

// The kind of mail piece: common enclosure (0) or variable mail (1), or an
// existing package opened instead.
class CSelMailTypeModel {
public:
    bool OnCardClicked(int card);
    // IDOK when the command closes the dialog, 0 when it stays.
    int OnCommand(int command);
    int FramedCard() const noexcept { return m_nChoice; }
    static const CardDialogLayout& Layout() noexcept { return kMailTypeLayout; }

    int m_nChoice = 0;
    bool m_bOpenFile = false;
    int m_nRemember = 0;
};

// The chain's choice dialogs: the mail form (address list 0, envelope pages
// 1), the split (keyword 0, page count 1) and the keyword's page (first 0,
// last 1).
inline CCardChoiceModel MakeMailFormTypeModel() {
    return CCardChoiceModel(kMailFormLayout);
}
inline CCardChoiceModel MakeMailSpecifyModel() {
    return CCardChoiceModel(kMailSpecifyLayout, 1);
}
CCardChoiceModel MakePageSpecifyModel();

// Card placement: the left of a card of width w in its half of a dialog of
// width W (card 0 left, card 1 right), and of a control centred in W.
int CardLeft(int dialogWidth, int cardWidth, int card);
int CentredLeft(int dialogWidth, int width);

// The paper, tray, media, duplex and finish dialog.
inline constexpr int kFinishCount = 3;

class CNewDialogModel {
public:
    // Members the flow sets and reads; paper sizes in millimetres.
    PAPERSIZE m_enclosurePaper{PAPERSIZETYPE_A4, 210.0, 297.0};
    int m_enclosureTray = 0;
    PAPERSIZE m_envelopePaper{PAPERSIZETYPE_ENVELOPE_233X296, 233.0, 296.0};
    int m_envelopeTray = INPUTTRAY_TRAY4;
    int m_media = 0;
    int m_duplex = 0;
    bool m_bLandscape = false;
    bool m_bTray4Option = false;
    bool m_bMediaOption = false;
    bool m_bNoPageLimit = false;
    int m_nMaxEnclosurePages = 3;
    int m_nEnclosurePages = 1;
    int m_nFinish = 0;
    int m_nClickedFinish = 0;
    TrayOffer m_envelopeTrayOffered = kEveryTray;
    TrayOffer m_enclosureTrayOffered = kEveryTray;

    // Opening; in the Japanese interface the envelope paper is fixed and the
    // finish pictures are shown.
    void Initialise(bool japaneseUI);

    // Controls: 1006, 1009, 1003, 1008, 1101, 1102 and the disabled 1007.
    ChoiceList envelopePapers;
    ChoiceList enclosurePapers;
    ChoiceList envelopeTrays;
    ChoiceList enclosureTrays;
    ChoiceList media;
    ChoiceList duplex;
    ChoiceList envelopeDuplex;
    bool finishShown = false;

    // What the user's changes do. Entries outside a list change nothing.
    void OnEnvelopePaperChanged(int entry);
    void OnEnclosurePaperChanged(int entry);
    void OnEnvelopeTrayChanged(int entry);
    void OnEnclosureTrayChanged(int entry);
    void OnMediaChanged(int entry) { media.SelectIndex(entry); }
    void OnDuplexChanged(int entry) { duplex.SelectIndex(entry); }
    // A finish picture (0 to 2); true when the finish changed.
    bool OnFinishClicked(int finish);

    // Bitmaps of the two previews.
    UINT EnvelopePreviewBitmap() const;
    UINT EnclosurePreviewBitmap() const;

    // OK: kOkAccepted, ERR_TRAY_CONFLICT or ERR_TOO_MANY_ENCLOSURES (more
    // enclosure pages than a mail may hold). A
    // list left without a selected entry (a tray that is not offered, a
    // media that is not listed) keeps the member's value.
    int OnOk();

private:
    void FillEnclosurePapers();
};

}  // namespace dialogs
