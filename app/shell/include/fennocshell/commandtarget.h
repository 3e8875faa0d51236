// What answers the frame's commands: one operation per command, or per
// group of commands that differ only by id. The main frame implements it;
// the command table names the operation of each command, and the frame binds
// each command's events to it.
#pragma once

class wxCommandEvent;

namespace shell {

class ICommandTarget {
public:
    // File, print and import commands.
    virtual void OnFileNew(wxCommandEvent& event) = 0;
    virtual void OnFileOpen(wxCommandEvent& event) = 0;
    virtual void OnFileSave(wxCommandEvent& event) = 0;
    virtual void OnFileSaveAs(wxCommandEvent& event) = 0;
    virtual void OnFilePrint(wxCommandEvent& event) = 0;
    virtual void OnPrinterProperties(wxCommandEvent& event) = 0;
    virtual void OnTraySettings(wxCommandEvent& event) = 0;
    virtual void OnImportVariableMail(wxCommandEvent& event) = 0;
    virtual void OnImportEnclosure(wxCommandEvent& event) = 0;
    virtual void OnImportEnvelope(wxCommandEvent& event) = 0;
    virtual void OnImportAddressList(wxCommandEvent& event) = 0;
    virtual void OnImportFormImage(wxCommandEvent& event) = 0;
    virtual void OnCreateEnvelopeImage(wxCommandEvent& event) = 0;

    // The navigation pane, the zoom and the page list's tray commands.
    virtual void OnViewNavigationPane(wxCommandEvent& event) = 0;
    virtual void OnZoomCommand(wxCommandEvent& event) = 0;
    virtual void OnTrayCommand(wxCommandEvent& event) = 0;

    // The layout panel: the two lengths and the margin.
    virtual void OnLengthCommand(wxCommandEvent& event) = 0;
    virtual void OnMarginToggle(wxCommandEvent& event) = 0;
    virtual void OnMarginGallery(wxCommandEvent& event) = 0;

    // Tools, mail navigation, splits, edit modes and page commands.
    virtual void OnToolCommand(wxCommandEvent& event) = 0;
    virtual void OnToolGallery(wxCommandEvent& event) = 0;
    virtual void OnToolButton(wxCommandEvent& event) = 0;
    virtual void OnSelectTool(wxCommandEvent& event) = 0;
    virtual void OnMailNumberEdit(wxCommandEvent& event) = 0;
    virtual void OnPreviousMail(wxCommandEvent& event) = 0;
    virtual void OnNextMail(wxCommandEvent& event) = 0;
    virtual void OnSplitByPageCount(wxCommandEvent& event) = 0;
    virtual void OnRestartKeywordSplit(wxCommandEvent& event) = 0;
    virtual void OnRotateRight(wxCommandEvent& event) = 0;
    virtual void OnRotateLeft(wxCommandEvent& event) = 0;
    virtual void OnEditModeCommand(wxCommandEvent& event) = 0;
    virtual void OnAddPages(wxCommandEvent& event) = 0;
    virtual void OnDeletePages(wxCommandEvent& event) = 0;
    virtual void OnMovePages(wxCommandEvent& event) = 0;

    // The context category: an attribute of the selected marks, and the
    // bold, italic and underline buttons.
    virtual void OnContextCommand(wxCommandEvent& event) = 0;
    virtual void OnStyleCommand(wxCommandEvent& event) = 0;

protected:
    ~ICommandTarget() = default;
};

// The operation of a command; null for one the frame does not bind.
using CommandFn = void (ICommandTarget::*)(wxCommandEvent&);

}  // namespace shell
