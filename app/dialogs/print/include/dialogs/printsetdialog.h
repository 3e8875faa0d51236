// The print settings window and its details window over their models. The
// document's print routine calls the settings window through the callback
// made here.
#pragma once

#include <wx/dialog.h>

#include "dialogs/printdetail.h"
#include "dialogs/printsettings.h"
#include "document/docservices.h"
#include "document/fennocdoc.h"
#include "langres/langres.h"

class CNumberEdit;
class CsvLoad;
class wxChoice;
class wxKeyEvent;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

namespace dialogs {

class CPrintSetDialog;

// The window in which the user marks the address area of the pages; the
// caller supplies it. Open shows it over the (disabled) settings window; when
// it closes it enables the settings window again and, when it built an
// address list, calls RunSelectPrintMailDialog.
class IAddressAreaWindow {
public:
    virtual void Open(CPrintSetDialog& dialog) = 0;

protected:
    ~IAddressAreaWindow() = default;
};

// What the print windows work on; owned by the caller.
struct PrintSetServices {
    PrintSetDocument* document = nullptr;
    const CsvLoad* addresses = nullptr;  // the document's address list
    IMessageBox* messages = nullptr;
    IWaitCursor* waitCursor = nullptr;          // null: no busy cursor
    IAddressAreaWindow* addressArea = nullptr;  // null: the selection button opens nothing
    PrinterStatusQuery statusQuery = QuerySpoolerStatus;
};

class CPrintSetDialog : public wxDialog {
public:
    static constexpr UINT kTemplate = 347;

    CPrintSetDialog(wxWindow* parent, PrintSetServices services, const PRINTERINFO& printer);
    ~CPrintSetDialog() override;
    CPrintSetDialog(const CPrintSetDialog&) = delete;
    CPrintSetDialog& operator=(const CPrintSetDialog&) = delete;

    PrintSetModel& Model() noexcept { return m_model; }
    // The mail selection, and the address-area window again when the user
    // leaves the selection without OK on a document without address list.
    void RunSelectPrintMailDialog();
    void OpenAddressAreaWindow();

private:
    void ShowPrinter();
    void FillPrintModes();
    void BindControls();
    // The controls into the model and back.
    void ReadControls();
    void WriteControls();
    void OnOk();
    void OnDetails();
    void OnSelectMails();
    // The copy count, left, put into its range.
    void HoldCopiesInRange();
    void OnCopiesKey(wxKeyEvent& event);
    void StepCopies(int delta);
    void FollowCopies();
    bool RunConfirmation();

    PrintSetServices m_services;
    PrintSetModel m_model;
    CNumberEdit* m_copies = nullptr;
    wxSpinButton* m_copySpin = nullptr;
    wxChoice* m_printMode = nullptr;
    wxTextCtrl* m_range = nullptr;
};

class CDetailDialog : public wxDialog {
public:
    static constexpr UINT kTemplate = 296;
    // The window ids of controls 60004 to 60006 and of the first setting's
    // title.
    static constexpr int kDetailTwoTitle = langres::WindowId(60004);
    static constexpr int kDetailTwoOff = langres::WindowId(60005);
    static constexpr int kDetailTwoOn = langres::WindowId(60006);
    static constexpr int kDetailOneTitle = 32001;

    CDetailDialog(wxWindow* parent, const PrintDetailModel& model);

    const PrintDetailModel& Model() const noexcept { return m_model; }

private:
    void FillCombos();
    void WriteRadios();
    void OnSelect1084();
    void OnOk();

    PrintDetailModel m_model;
};

// The settings callback the document's print routine takes: runs the
// settings window for the printer and, on OK, fills the print attributes.
// Any other ending empties the print-mail list an earlier OK had filled.
PrintSettingsCallback MakePrintSettingsCallback(wxWindow* parent, const PrintSetServices& services);

}  // namespace dialogs
