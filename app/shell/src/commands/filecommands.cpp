// The package and printer commands.
#include <string_view>
#include <vector>

#include "fennocshell/commands/framecommands.h"

namespace commands {

// True lets a command go on: a document that is not set up or not modified needs no save, and
// otherwise the answer of the document's own SaveModified decides.
bool SaveModified(CFennocDoc& document) {
    if (document.State().m_bSetUp == FALSE || document.IsModified() == FALSE) return true;
    return document.SaveModified() != FALSE;
}

// Returns false only when no file was chosen or the modified document was not saved; a file found
// in use shows its error and still returns true.
bool FrameCommands::OnFileOpen() {
    std::u16string path;
    if (!m_frame.PromptPackageFileName(path, true)) return false;
    if (!SaveModified(m_doc)) return false;
    // A path is remembered only once it passed the test, so that a package
    // held elsewhere is tested again on the next attempt.
    if (path != m_doc.GetRememberedPackagePath()) {
        if (!m_frame.CanOpenExclusively(path, true)) {
            m_frame.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
            return true;
        }
        m_doc.RememberPackagePath(path);
    }
    // In both branches the remembered path is now the chosen one, so this opens what the user
    // picked.
    OpenPackageFile(m_doc.GetRememberedPackagePath());
    return true;
}

void FrameCommands::OnFileSave() {
    m_doc.DoFileSave();
}

void FrameCommands::OnFileSaveAs() {
    m_doc.DoSave(m_doc.GetPathName(), TRUE);
}

bool FrameCommands::OpenPackageFile(const std::u16string& path) {
    m_doc.SetModifiedFlag(FALSE);
    if (m_frame.OpenDocumentFile(path)) return true;
    // The package library still holds the package open before (or the one
    // that failed to load): an empty package lets go of its file.
    m_doc.CreateEmptyPackage();
    // Drops what the failed package left in mail groups and addresses, and shows the empty start.
    ClearOpenedContent();
    return false;
}

void FrameCommands::ClearOpenedContent() {
    m_doc.MailRun().ClearMailGroups();
    m_doc.Addresses().Clear();
    // The empty package's page mode.
    m_doc.SetEditMode(EDITMODE_PAGE);
    m_frame.ShowEmptyStart();
}

void FrameCommands::OnPrinterProperties() {
    // Repeats until the dialog is cancelled or a choice is committed; the printer list and profile
    // are read afresh on each round, so a refused driver question reopens the dialog with current
    // data.
    for (;;) {
        const CPrinting::TargetPrinters printers = m_doc.Printing().EnumTargetPrinters();
        const DWORD count = printers.count;
        const APPPROFILEINFO& profile = m_doc.Printing().GetAppProfile();
        dialogs::PrinterChoiceModel::Choice choice{profile.printerName, profile.driverName,
                                                   profile.lengthUnit, profile.maxEnclosurePages};
        // Minus one stands for no entry of the list; it stays so unless the dialog sets it.
        int index = -1;
        if (!m_frame.RunPrinterChoice(printers.list.get(), count, choice,
                                      m_doc.Printing().GetEnclosureSheetCount(), index)) {
            return;
        }
        if (CommitPrinterChoice(printers.list.get(), count, choice, index)) return;
    }
}

bool FrameCommands::CommitPrinterChoice(const PRINTER_INFO_MINIMUM* printers, DWORD count,
                                        const dialogs::PrinterChoiceModel::Choice& choice,
                                        int index) {
    // Only a driver name beginning with kQrDriverPrefix asks the question below.
    const bool qrDriver = std::u16string_view(choice.driverName).starts_with(kQrDriverPrefix);
    // Cancelling the question chooses again before anything is kept.
    if (qrDriver && !m_frame.AskOkCancel(ASK_QR_DRIVER)) return false;
    // Only an index inside the enumerated list passes its entry on: with count 3, an index of 3 or
    // -1 gives null printer info.
    const bool listed = index >= 0 && static_cast<DWORD>(index) < count;
    m_doc.Printing().ChoosePrinter(
        {choice.printerName, choice.driverName, choice.unit, choice.maxEnclosureSheets},
        listed ? &printers[index] : nullptr);
    return true;
}

// Four enclosure paper codes have a name string in the frame's library; any other code gives an
// empty text.
std::u16string FrameCommands::EnclosurePaperText() {
    switch (static_cast<int>(m_doc.State().m_enclosurePaper.code)) {
        case 9:
            return m_frame.LoadString(IDS_PAPER_A4);
        case 13:
            return m_frame.LoadString(IDS_PAPER_B5);
        case 1:
            return m_frame.LoadString(IDS_PAPER_LETTER);
        case 5:
            return m_frame.LoadString(IDS_PAPER_LEGAL);
        default:
            return {};
    }
}

void FrameCommands::OnTraySettings() {
    dialogs::CTraySettingModel model;
    const APPPROFILEINFO& profile = m_doc.Printing().GetAppProfile();
    model.m_strPrinterName = profile.printerName;
    model.m_strDriverName = profile.driverName;
    // The dialog's single-tray flag follows whether the printer state marks a QR-series driver.
    model.m_bSingleEnclosureTray = m_doc.Printing().GetPrinterState().qrSeriesDriver;
    model.m_nEnclosureSheetLimit = profile.maxEnclosurePages;
    model.m_nMediaType = m_doc.State().m_nMediaType;
    model.m_strPaperText = EnclosurePaperText();
    if (!m_frame.RunTraySettings(model)) return;
    std::vector<INPUTTRAY> sheetTrays;
    // One tray is read for each enclosure sheet row, in row order, and passed on with the envelope
    // tray and the media type.
    for (int sheet = 0; sheet < dialogs::kEnclosureSheetRows; ++sheet) {
        sheetTrays.push_back(static_cast<INPUTTRAY>(model.m_nSheetTray.at(sheet)));
    }
    m_doc.ApplyTraySettings(static_cast<INPUTTRAY>(model.m_nEnvelopeTray), sheetTrays,
                            static_cast<MEDIATYPE>(model.m_nMediaType));
}

}  // namespace commands
