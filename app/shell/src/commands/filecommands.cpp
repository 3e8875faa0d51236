// The package and printer commands.
#include <cstdlib>
#include <memory>
#include <string_view>

#include "asyncbridge/invoker.h"
#include "fennocshell/commands/framecommands.h"

namespace commands {

void FrameCommands::OnFileOpen() {
    std::u16string path;
    if (!m_frame.PromptPackageFileName(path, true)) return;
    if (m_doc.m_bSetUp == TRUE && m_doc.IsModified() == TRUE && m_doc.SaveModified() == FALSE) {
        return;
    }
    // A path is remembered only once it passed the test, so that a package
    // held elsewhere is tested again on the next attempt.
    if (path != m_content.packagePath) {
        if (!m_frame.CanOpenExclusively(path, true)) {
            m_frame.ShowError(ERR_FILE_IN_USE);
            return;
        }
        m_content.packagePath = path;
    }
    m_content.openCommandActive = true;
    m_doc.SetModifiedFlag(FALSE);
    const bool opened = m_frame.OpenDocumentFile(m_content.packagePath);
    m_content.openCommandActive = false;
    if (!opened) ClearOpenedContent();
}

void FrameCommands::ClearOpenedContent() {
    m_doc.ClearGroups();
    m_content.noAddressList = true;
    m_addresses.Clear();
    m_content.noFormImage = true;
    if (!m_content.noVariableMail) m_content.editMode = 0;
    m_content.noVariableMail = true;
    m_content.noEnclosure = true;
    m_content.noEnvelope = true;
    m_frame.ShowEmptyStart();
}

void FrameCommands::OnPrinterProperties() {
    for (;;) {
        PRINTER_INFO_MINIMUM* list = nullptr;
        DWORD count = 0;
        CZT7Invoker::GetInstanse()->ZT7_EnumTargetPrinters(&list, &count);
        const std::unique_ptr<PRINTER_INFO_MINIMUM, decltype(&std::free)> printers(list,
                                                                                   &std::free);
        if (printers == nullptr) count = 0;
        const APPPROFILEINFO& profile = m_content.profile;
        dialogs::PrinterChoiceModel::Choice choice{profile.printerName, profile.driverName,
                                                   profile.lengthUnit, profile.maxEnclosurePages};
        int index = -1;
        if (!m_frame.RunPrinterChoice(printers.get(), count, choice, m_doc.GetEnclosureSheetCount(),
                                      index)) {
            return;
        }
        if (CommitPrinterChoice(printers.get(), count, choice, index)) return;
    }
}

bool FrameCommands::CommitPrinterChoice(const PRINTER_INFO_MINIMUM* printers, DWORD count,
                                        const dialogs::PrinterChoiceModel::Choice& choice,
                                        int index) {
    const bool qrDriver = std::u16string_view(choice.driverName).starts_with(kQrDriverPrefix);
    // Cancelling the question chooses again before anything is kept.
    if (qrDriver && !m_frame.AskOkCancel(ASK_QR_DRIVER)) return false;
    APPPROFILEINFO& profile = m_content.profile;
    profile.lengthUnit = choice.unit;
    profile.printerName = choice.printerName;
    profile.maxEnclosurePages = choice.maxEnclosureSheets;
    if (!profile.printerName.empty()) {
        if (index >= 0 && static_cast<DWORD>(index) < count) {
            const PRINTER_INFO_MINIMUM& entry = printers[index];
            m_content.printerStatus = entry.status;
            m_content.printerPort = entry.portName;
            profile.driverName = entry.driverName;
        }
        m_frame.UpdatePrinterButtonText();
    }
    m_content.qrSeriesDriver = qrDriver;
    m_content.unit = profile.lengthUnit != 0 ? u"inch" : u"mm";
    m_frame.ApplyUnit();
    return true;
}

}  // namespace commands
