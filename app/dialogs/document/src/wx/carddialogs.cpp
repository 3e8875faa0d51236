/*
 * Builds two kinds of wx dialog from resource templates: CardDialog, whose model offers two
 * clickable picture cards, and StepDialog, with a heading, an optional picture and an optional
 * back button. CardDialog::Create loads the template, sets bold fonts, binds each card's painting
 * and clicking, lays the controls out, then routes buttons to the model. The model's layout and
 * FramedCard are read again on every paint, so a click only has to update the model and repaint
 * the cards.
 */
#include <wx/stattext.h>

#include "dialogs/newdocumentdialogs.h"

namespace dialogs {

namespace {

void UseBoldFont(wxStaticText* label, const wxFont& font) {
    if (label == nullptr) return;
    label->SetFont(font);
}

// A label inside its card, centred across it at top.
void CentreInCard(wxWindow* label, int top) {
    if (label == nullptr) return;
    // The label's parent is dereferenced without a check; the label is centred within the parent's
    // client width.
    const int cardWidth = label->GetParent()->GetClientSize().x;
    label->Move(CentredLeft(cardWidth, label->GetSize().x), top);
}

}  // namespace

template <class Model>
bool CardDialog<Model>::Create(wxWindow* parent) {
    const CardDialogLayout& layout = m_model.Layout();
    if (!LoadTemplate(parent, layout.templateId)) return false;
    const wxFont bold = BoldFont();
    // this->template is needed because Control is a member template reached through a dependent
    // base.
    UseBoldFont(this->template Control<wxStaticText>(layout.heading), bold);
    for (int card = 0; card < 2; ++card) {
        // Both the caption and the description of each card get the bold font and a white
        // background.
        for (UINT label : {layout.captions.at(card), layout.descriptions.at(card)}) {
            if (label == 0) continue;  // no description
            auto* text = this->template Control<wxStaticText>(label);
            UseBoldFont(text, bold);
            if (text != nullptr) text->SetBackgroundColour(*wxWHITE);
        }
        // The lambdas capture card by value, so each picture keeps its own index.
        BindPicture(
            layout.cards.at(card),
            [this, card](wxDC& dc) {
                // The layout is looked up when painting rather than captured.
                const CardDialogLayout& shown = m_model.Layout();
                PaintPicture(dc, shown.cards.at(card), shown.bitmaps.at(card),
                             m_model.FramedCard() == card);
            },
            [this, card] { ClickCard(card); });
    }
    // LayOut reads the controls' sizes, so it runs once the fonts are set.
    LayOut();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnButton(event.GetId()); });
    return true;
}

// Heading and cards centred across the dialog, keeping their tops; the
// captions at their offset from the card's top and the descriptions above
// its bottom.
template <class Model>
void CardDialog<Model>::LayOut() {
    const CardDialogLayout& layout = m_model.Layout();
    const int width = GetClientSize().x;
    // Only horizontal placement changes; each window keeps its top.
    if (wxWindow* heading = FindWindow(langres::WindowId(layout.heading))) {
        heading->Move(CentredLeft(width, heading->GetSize().x), heading->GetPosition().y);
    }
    for (int card = 0; card < 2; ++card) {
        wxWindow* picture = FindWindow(langres::WindowId(layout.cards.at(card)));
        if (picture == nullptr) continue;
        picture->Move(CardLeft(width, picture->GetSize().x, card), picture->GetPosition().y);
        CentreInCard(FindWindow(langres::WindowId(layout.captions.at(card))),
                     FromDIP(layout.captionOffset));
        if (layout.descriptions.at(card) != 0) {
            CentreInCard(FindWindow(langres::WindowId(layout.descriptions.at(card))),
                         picture->GetClientSize().y - FromDIP(kDescriptionAboveCardBottom));
        }
    }
}

template <class Model>
void CardDialog<Model>::ClickCard(int card) {
    // The model decides which card is framed; every card is then repainted, and Update paints at
    // once instead of waiting for idle time.
    m_model.OnCardClicked(card);
    const CardDialogLayout& layout = m_model.Layout();
    for (UINT id : layout.cards) {
        if (wxWindow* picture = FindWindow(langres::WindowId(id))) picture->Refresh();
    }
    Update();
}

template <class Model>
void CardDialog<Model>::OnButton(int id) {
    if (id == wxID_OK) {
        Finish(IDOK);
        return;
    }
    if (id == wxID_CANCEL) {
        Finish(IDCANCEL);
        return;
    }
    const int result = m_model.OnCommand(id);
    // A zero result from the model keeps the dialog open; any other value ends it with that value.
    if (result != 0) Finish(result);
}

// The member definitions live only in this file, so each model used with CardDialog needs an
// instantiation here.
template class CardDialog<CSelMailTypeModel>;
template class CardDialog<CCardChoiceModel>;

bool StepDialog::Create(wxWindow* parent) {
    if (!LoadTemplate(parent, m_layout.templateId)) return false;
    const int width = GetClientSize().x;
    if (auto* heading = Control<wxStaticText>(m_layout.heading)) {
        heading->SetFont(BoldFont());
        heading->Move(CentredLeft(width, heading->GetSize().x), heading->GetPosition().y);
    }
    if (m_layout.picture != 0) {
        if (wxWindow* picture = FindWindow(langres::WindowId(m_layout.picture))) {
            picture->Move(CentredLeft(width, picture->GetSize().x), picture->GetPosition().y);
        }
        BindPicture(m_layout.picture, [this](wxDC& dc) {
            PaintPicture(dc, m_layout.picture, m_layout.bitmap, false);
        });
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (event.GetId() == wxID_OK) {
            Finish(IDOK);
        } else if (event.GetId() == m_layout.backButton && m_layout.backButton != 0) {
            Finish(m_layout.backButton);
        } else {
            // Skip lets other handlers, such as the Cancel handler LoadTemplate binds, see the
            // event.
            event.Skip();
        }
    });
    return true;
}

}  // namespace dialogs
