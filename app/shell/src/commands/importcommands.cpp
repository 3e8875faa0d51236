// The envelope and address-list imports.
#include "fennocshell/commands/framecommands.h"
#include "piececore/errors.h"
#include "win32/text.h"

namespace commands {

// False when the file has no pages, when the replacement fails, or when it leaves the document
// without envelopes; callers rebuild mails only on true.
bool FrameCommands::ReplaceEnvelopePages(const std::u16string& path) {
    if (m_doc.CountImportPages(path) <= 0) return false;
    return m_doc.MailRun().ReplaceEnvelopes(path) != FALSE && m_doc.HasEnvelopes();
}

void FrameCommands::OnImportEnvelope() {
    // Only a cancelled file chooser sets the flag; a refused replace question returns with it
    // cleared.
    m_content.importCancelled = false;
    if (m_doc.HasEnvelopes() && !m_frame.AskOkCancel(ASK_REPLACE_ENVELOPES)) return;
    std::u16string path;
    if (!m_frame.ChooseImportFile(FILTER_ENVELOPE, path)) {
        m_content.importCancelled = true;
        return;
    }
    m_content.envelopeImportPath = path;
    if (!m_frame.CanOpenExclusively(path, false)) {
        m_frame.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
        return;
    }
    constexpr int kEnvelopeMailZoom = 50;
    // The importing state is set only when the zoom differs from 50 and no envelopes exist yet,
    // and it is cleared below on every path that got this far.
    m_frame.SetEnvelopeImporting(m_frame.ZoomPercent() != kEnvelopeMailZoom &&
                                 !m_doc.HasEnvelopes());
    // Mail navigation is shown only when the envelopes were replaced, enclosures exist and the
    // rebuild returns nonzero.
    if (ReplaceEnvelopePages(path) && m_doc.HasEnclosures() &&
        m_doc.MailRun().RebuildMails() != 0) {
        m_frame.ShowMailNavigation(false, true, false);
    }
    m_frame.SetEnvelopeImporting(false);
}

void FrameCommands::OnImportAddressList() {
    if (m_doc.Addresses().IsFromCsv() && !m_frame.AskOkCancel(ASK_REPLACE_ADDRESS_LIST)) return;
    m_content.importCancelled = false;
    std::u16string path;
    STRING_CODE encoding = STRING_CODE_ANSI;
    if (!m_frame.ChooseAddressFile(path, encoding)) {
        m_content.importCancelled = true;
        return;
    }
    m_content.addressEncoding = encoding;
    if (m_doc.Addresses().Import(path, encoding) == FALSE) return;
    // The list has one more column than separators: 2 separators give 3 columns, and marks whose
    // aux value exceeds 3 are removed.
    KeepMarksOfColumns(m_doc.Addresses().GetList().GetSeparatorCount() + 1);
    m_frame.ShowMailNavigation(false, false, false);
    if (m_doc.GetEditMode() == EDITMODE_MAIL_NAVIGATION) m_doc.SetEditMode(EDITMODE_PAGE);
}

void FrameCommands::KeepMarksOfColumns(int columns) {
    CMarkSet& marks = m_doc.MarkSet();
    // Refusing to keep the marks clears the view selection first, then removes every mark.
    if (!marks.GetMarks().empty() && !m_frame.AskOkCancel(ASK_KEEP_MARKS)) {
        m_frame.DeleteViewSelection();
        marks.RemoveAll();
    }
    // Marks are gathered first and removed afterwards, so the set is not changed while it is
    // iterated.
    std::vector<CDrawObj*> outside;
    for (const auto& mark : marks.GetMarks()) {
        if (mark->GetAuxValue() > columns) outside.push_back(mark.get());
    }
    for (CDrawObj* mark : outside) marks.Remove(mark);
}

void FrameCommands::OnCreateEnvelopeImage() {
    m_frame.EndInsertTool();
    const ScopedWaitCursor wait = m_doc.WaitCursor();
    const std::u16string folder = m_frame.TemporaryFolder();
    const std::u16string file = folder + kEnvelopeImageName;
    // A file left from an earlier job is removed before the new one is printed.
    if (m_frame.FileExists(file)) m_frame.DeleteFile(file);
    // A failed job leaves the envelope pages as they are.
    if (!m_doc.Printing().PrintEnvelopeImage(
            m_doc.State().m_nEnvOrientation, folder,
            static_cast<PERFORATION>(m_doc.State().m_nPaperFinish))) {
        CFennocDoc::PostLastPlatformError();
        return;
    }
    if (!ReplaceEnvelopePages(file)) return;
    // The image file is deleted only after its pages replaced the envelopes; a failed replace
    // leaves it in the temporary folder.
    m_frame.DeleteFile(file);
    if (m_doc.HasEnclosures() && m_doc.MailRun().RebuildMails() != 0) {
        m_doc.MarkSet().ClearSelection();
        m_frame.ShowMailNavigation(false, true, false);
    }
}

// The extension is what follows the last dot, but only when that dot comes after the last slash or
// backslash; the compare ignores case, so a.ABC matches abc and dir.x\file has no extension.
bool HasExtension(const std::u16string& path, std::u16string_view extension) {
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) {
        return false;
    }
    return win32::CompareNoCase(std::u16string_view(path).substr(dot + 1), extension) == 0;
}

void FrameCommands::OnImportVariableMail() {
    // Starts over, from the replace question, each time the chosen file gave no pages or its mails
    // could not be imported or replaced.
    while (!ImportVariableMailOnce()) {
    }
}

bool FrameCommands::ImportVariableMailOnce() {
    m_content.importCancelled = false;
    // Taken before the import, so the message below is shown only when older mails existed.
    const bool replacing = m_doc.HasVariableMail();
    if (replacing && !m_frame.AskOkCancel(ASK_REPLACE_VARIABLE_MAIL)) return true;
    std::u16string path;
    if (!m_frame.ChooseImportFile(FILTER_VARIABLE_MAIL, path)) {
        m_content.importCancelled = true;
        return true;
    }
    m_content.variableMailImportPath = path;
    if (!m_frame.CanOpenExclusively(path, false)) {
        m_frame.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
        return true;
    }
    if (!HasExtension(path, m_frame.LoadString(IDS_VARIABLE_MAIL_EXTENSION))) {
        m_frame.Messages().ShowErrorMessage(0, ERR_UNSUPPORTED_FILE);
        return true;
    }
    if (!ReplaceVariableMails(path, replacing)) return false;
    if (replacing && m_doc.HasVariableMail()) m_frame.ShowMessage(MSG_VARIABLE_MAIL_REPLACED);
    return true;
}

// The old mails go only once the new ones are in.
bool FrameCommands::ReplaceVariableMails(const std::u16string& path, bool replacing) {
    if (m_doc.CountImportPages(path) <= 0) return false;
    if (!replacing) return m_doc.MailRun().ImportVariableMail(path) != FALSE;
    if (m_doc.MailRun().ReplaceVariableMails(path) == FALSE) return false;
    // Only a replacement resets the edit mode to page and hides mail navigation; a first import
    // leaves both as they are.
    m_doc.SetEditMode(EDITMODE_PAGE);
    m_frame.HideMailNavigation();
    return true;
}

void FrameCommands::OnImportEnclosure() {
    m_content.importCancelled = false;
    if (m_doc.HasEnclosures() && !m_frame.AskOkCancel(ASK_REPLACE_ENCLOSURES)) return;
    std::u16string path;
    if (!m_frame.ChooseImportFile(FILTER_ENCLOSURE, path)) {
        m_content.importCancelled = true;
        return;
    }
    // Mails are rebuilt only when envelopes are there as well as the new enclosures.
    if (!ReplaceEnclosurePages(path) || !m_doc.HasEnvelopes()) return;
    if (m_doc.MailRun().RebuildMails() != 0) m_frame.ShowMailNavigation(false, true, false);
}

bool FrameCommands::ReplaceEnclosurePages(const std::u16string& path) {
    const int limit = m_doc.Printing().GetMaxEnclosurePages();
    const int pages = m_doc.CountImportPages(path);
    if (pages <= 0) return false;
    // More pages than the printer's enclosure limit stop the import: with a limit of 4, a 5-page
    // file shows the error and replaces nothing.
    if (pages > limit) {
        m_frame.Messages().ShowErrorMessage(0, ERR_TOO_MANY_ENCLOSURES);
        return false;
    }
    // The path is recorded once the page count passes, even when the file then turns out to be in
    // use.
    m_content.importPath = path;
    if (!m_frame.CanOpenExclusively(path, false)) {
        m_frame.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
        return false;
    }
    return m_doc.MailRun().ReplaceEnclosures(path, limit) != FALSE && m_doc.HasEnclosures();
}

}  // namespace commands
