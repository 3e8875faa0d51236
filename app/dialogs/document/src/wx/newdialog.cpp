/*
 * Runs the new-document dialog: it fills the lists and previews from the model, passes each choice
 * change to the model, and asks the model to check the choices on OK. Paper changes also call
 * ShowModel to redraw every list and preview; tray, media and duplex changes only update the
 * model. The finish pictures are clickable choices, with the one at m_nFinish framed, and when the
 * model hides them the dialog shrinks to close their space.
 */
#include <wx/stattext.h>

#include "dialogs/newdocumentdialogs.h"
#include "document/docservices.h"

namespace dialogs {

namespace {

// Control and bitmap ids used only in this dialog; the finish bitmaps follow IDB_FIRST_FINISH, one
// per finish.
constexpr UINT IDC_ENVELOPE_PAPER = 1006;
constexpr UINT IDC_ENCLOSURE_PAPER = 1009;
constexpr UINT IDC_ENVELOPE_TRAY = 1003;
constexpr UINT IDC_ENCLOSURE_TRAY = 1008;
constexpr UINT IDC_MEDIA = 1101;
constexpr UINT IDC_DUPLEX = 1102;
constexpr UINT IDC_ENVELOPE_DUPLEX = 1007;
constexpr UINT IDC_ENVELOPE_PREVIEW = 1103;
constexpr UINT IDC_ENCLOSURE_PREVIEW = 1104;
constexpr UINT IDB_FIRST_FINISH = 540;
// The gap, in DIPs, kept between the caption's top and the buttons.
constexpr int kButtonsBelowGroups = 12;

}  // namespace

bool CNewDialog::Create(wxWindow* parent) {
    if (!LoadTemplate(parent, IDD_NEW_DOCUMENT)) return false;
    // Initialise runs before ShowModel and the bindings, so the handlers see a filled model.
    m_model.Initialise(m_bJapaneseUI);
    ShowModel();
    BindList(IDC_ENVELOPE_PAPER, [this](int entry) {
        m_model.OnEnvelopePaperChanged(entry);
        ShowModel();
    });
    BindList(IDC_ENCLOSURE_PAPER, [this](int entry) {
        m_model.OnEnclosurePaperChanged(entry);
        ShowModel();
    });
    BindList(IDC_ENVELOPE_TRAY, [this](int entry) { m_model.OnEnvelopeTrayChanged(entry); });
    BindList(IDC_ENCLOSURE_TRAY, [this](int entry) { m_model.OnEnclosureTrayChanged(entry); });
    BindList(IDC_MEDIA, [this](int entry) { m_model.OnMediaChanged(entry); });
    BindList(IDC_DUPLEX, [this](int entry) { m_model.OnDuplexChanged(entry); });
    BindPicture(IDC_ENVELOPE_PREVIEW, [this](wxDC& dc) {
        PaintPicture(dc, IDC_ENVELOPE_PREVIEW, m_model.EnvelopePreviewBitmap(), false);
    });
    BindPicture(IDC_ENCLOSURE_PREVIEW, [this](wxDC& dc) {
        PaintPicture(dc, IDC_ENCLOSURE_PREVIEW, m_model.EnclosurePreviewBitmap(), false);
    });
    for (int finish = 0; finish < kFinishCount; ++finish) {
        const UINT id = kFinishPictures.at(finish);
        BindPicture(
            id,
            [this, id, finish](wxDC& dc) {
                // A finish's bitmap id is IDB_FIRST_FINISH plus its index, so finish 2 draws
                // bitmap 542, framed when it equals m_nFinish.
                PaintPicture(dc, id, IDB_FIRST_FINISH + finish, m_model.m_nFinish == finish);
            },
            [this, finish] { ClickFinish(finish); });
        if (wxWindow* picture = FindWindow(langres::WindowId(id)))
            picture->Show(m_model.finishShown);
    }
    if (wxWindow* caption = FindWindow(langres::WindowId(IDC_FINISH_CAPTION))) {
        caption->Show(m_model.finishShown);
        // The gap is closed only when the finish row is hidden.
        if (!m_model.finishShown) CloseFinishGap(caption->GetPosition().y);
    }
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    return true;
}

// Without the finish pictures the buttons move up to where their caption
// stood.
void CNewDialog::CloseFinishGap(int captionTop) {
    wxWindow* ok = FindWindow(wxID_OK);
    wxWindow* cancel = FindWindow(wxID_CANCEL);
    if (ok == nullptr || cancel == nullptr) return;
    // With OK at 300, the caption at 200 and a 12-pixel margin, the gap is 88: both buttons move
    // up 88 and the client area shrinks by 88. A gap of zero or less leaves the layout alone.
    const int gap = ok->GetPosition().y - captionTop - FromDIP(kButtonsBelowGroups);
    if (gap <= 0) return;
    for (wxWindow* button : {ok, cancel}) button->Move(button->GetPosition() - wxPoint(0, gap));
    const wxSize client = GetClientSize();
    SetClientSize(client.x, client.y - gap);
}

void CNewDialog::ShowModel() {
    ShowList(IDC_ENVELOPE_PAPER, m_model.envelopePapers);
    ShowList(IDC_ENCLOSURE_PAPER, m_model.enclosurePapers);
    ShowList(IDC_ENVELOPE_TRAY, m_model.envelopeTrays);
    ShowList(IDC_ENCLOSURE_TRAY, m_model.enclosureTrays);
    ShowList(IDC_MEDIA, m_model.media);
    ShowList(IDC_DUPLEX, m_model.duplex);
    ShowList(IDC_ENVELOPE_DUPLEX, m_model.envelopeDuplex);
    for (UINT id : {IDC_ENVELOPE_PREVIEW, IDC_ENCLOSURE_PREVIEW}) {
        if (wxWindow* picture = FindWindow(langres::WindowId(id))) picture->Refresh();
    }
}

void CNewDialog::ClickFinish(int finish) {
    // A click the model refuses repaints nothing.
    if (!m_model.OnFinishClicked(finish)) return;
    for (UINT id : kFinishPictures) {
        if (wxWindow* picture = FindWindow(langres::WindowId(id))) picture->Refresh();
    }
    Update();
}

void CNewDialog::OnOk() {
    const int verdict = m_model.OnOk();
    // Any verdict other than kOkAccepted is shown as an error and the dialog stays open.
    if (verdict != kOkAccepted) {
        m_messages.ShowErrorMessage(0, verdict);
        return;
    }
    Finish(IDOK);
}

}  // namespace dialogs
