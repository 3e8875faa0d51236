// The new-document chain's windows over their models: the card dialogs that
// choose the kind of mail piece and its split, the steps before the imports,
// the guidance page and the paper, tray and finish dialog. Each ends with
// IDOK, IDCANCEL or the id of its back button.
#pragma once

#include "dialogs/documentdialog.h"
#include "dialogs/newdocument.h"

class IMessageBox;

namespace dialogs {

// Two cards with a caption (and a description) each, a heading and the
// buttons; Model is CSelMailTypeModel or CCardChoiceModel.
template <class Model>
class CardDialog : public DocumentDialog {
public:
    explicit CardDialog(Model& model) : m_model(model) {}
    // Loads the model's template and lays the heading and cards out.
    bool Create(wxWindow* parent);
    // A click on card 0 or 1.
    void ClickCard(int card);

private:
    void LayOut();
    void OnButton(int id);

    Model& m_model;
};

class CSelMailTypeDialog final : public CardDialog<CSelMailTypeModel> {
public:
    using CardDialog::CardDialog;
};
class CSelMailFormType final : public CardDialog<CCardChoiceModel> {
public:
    using CardDialog::CardDialog;
};
class CSelMailSpecifyDialog final : public CardDialog<CCardChoiceModel> {
public:
    using CardDialog::CardDialog;
};
class CSelPageSpecifyDialog final : public CardDialog<CCardChoiceModel> {
public:
    using CardDialog::CardDialog;
};

// A heading and a picture above a line of text; the back button ends with
// its id.
struct StepDialogLayout {
    UINT templateId;
    UINT heading;
    UINT picture;  // 0: none
    UINT bitmap;
    int backButton;  // 0: none
};
inline constexpr StepDialogLayout kConfirmEncLayout{529, 1211, 1108, 517,
                                                    IDC_CONFIRM_ENCLOSURE_BACK};
inline constexpr StepDialogLayout kDetailVmLayout{515, 40024, 1128, 519, IDC_DETAIL_VM_BACK};
inline constexpr StepDialogLayout kMailFormGuidanceLayout{538, 1126, 0, 0, 0};

class StepDialog : public DocumentDialog {
public:
    explicit StepDialog(const StepDialogLayout& layout) : m_layout(layout) {}
    bool Create(wxWindow* parent);

private:
    const StepDialogLayout& m_layout;
};

class CConfirmEncDialog final : public StepDialog {
public:
    CConfirmEncDialog() : StepDialog(kConfirmEncLayout) {}
};
class CDetailVmDialog final : public StepDialog {
public:
    CDetailVmDialog() : StepDialog(kDetailVmLayout) {}
};
class CMailFormGuidanceDlg final : public StepDialog {
public:
    CMailFormGuidanceDlg() : StepDialog(kMailFormGuidanceLayout) {}
};

inline constexpr UINT IDD_NEW_DOCUMENT = 328;
// The finish pictures 0 to 2 and their caption.
inline constexpr std::array<UINT, kFinishCount> kFinishPictures = {40022, 1126, 1127};
inline constexpr UINT IDC_FINISH_CAPTION = 1149;

class CNewDialog final : public DocumentDialog {
public:
    CNewDialog(CNewDialogModel& model, bool japaneseUI, IMessageBox& messages)
        : m_model(model), m_bJapaneseUI(japaneseUI), m_messages(messages) {}
    bool Create(wxWindow* parent);
    void ClickFinish(int finish);

private:
    void ShowModel();
    void CloseFinishGap(int captionTop);
    void OnOk();

    CNewDialogModel& m_model;
    bool m_bJapaneseUI;
    IMessageBox& m_messages;
};

}  // namespace dialogs
