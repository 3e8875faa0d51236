// The new-document flow's start over, its abandon path and its enclosure
// import.
#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "fennocshell/flow/newdocflow.h"
#include "win32/files.h"

namespace shell::flow {

namespace {

constexpr REGIONTYPE kFormImageRegions[] = {REGIONTYPE_FRONT, REGIONTYPE_BACK,
                                            REGIONTYPE_WHOLE_SHEET};

}  // namespace

bool CNewDocumentFlow::StartOver() {
    if (m_doc.State().m_bSetUp == 0) {
        m_doc.CreateEmptyPackage();
    } else {
        // A changed document is offered for saving; Cancel leaves it as it
        // was.
        if (!m_frame.SaveModified()) return false;
        m_doc.SetStartOverPackage(m_frame.PackagePath());
        m_doc.MailRun().ClearMailGroups();
        m_doc.DropTraysBeyondLimit();
        DeleteDocumentContent();
    }
    m_frame.HideDocumentView();
    m_doc.ResetDocument();
    m_frame.SetPackageDialogUsed(false);
    return true;
}

void CNewDocumentFlow::DeleteDocumentContent() {
    if (m_doc.State().m_nDocPattern != DOCPATTERNTYPE_VARIABLE_MAIL) {
        if (m_doc.HasEnclosures()) m_doc.MailRun().DeleteAllEnclosures();
        m_doc.MailRun().DeleteAllEnvelopes();
    }
    if (m_doc.State().m_nDocPattern == DOCPATTERNTYPE_ADDRESS_LIST) {
        m_doc.Addresses().Clear();
        for (const REGIONTYPE region : kFormImageRegions) m_doc.ClearFormImageArea(region);
        m_doc.MarkSet().RemoveAll();
    }
    m_doc.MailRun().DeleteAllMails();
    m_frame.SetEditMode(EDITMODE_PAGE);
}

void CNewDocumentFlow::AbandonNewDocument() {
    const bool ribbonWasMinimised = m_frame.RestoreRibbon();
    m_doc.Addresses().Clear();
    if (m_doc.HasVariableMail()) {
        m_doc.MailRun().DeleteAllMails();
        m_frame.SetEditMode(EDITMODE_PAGE);
    }
    if (m_doc.HasEnclosures()) m_doc.MailRun().DeleteAllEnclosures();
    if (m_doc.HasEnvelopes()) m_doc.MailRun().DeleteAllEnvelopes();
    m_frame.SetPackageDialogUsed(false);
    m_frame.HideDocumentView();
    for (int& value : m_frame.Content().flowValues) value = 0;
    m_frame.ShowStartCategory();
    m_doc.ResetDocument();
    if (ribbonWasMinimised) m_frame.MinimiseRibbon();
}

bool CNewDocumentFlow::ImportEnclosureForNewDocument() {
    m_frame.SetImportCancelled(false);
    const bool replace = m_doc.HasEnclosures();
    if (replace && !m_frame.AskOkCancel(IDS_REPLACE_ENCLOSURES)) return true;
    const std::optional<std::u16string> path = m_frame.ChooseImportDocument(ID_FILE_OPEN);
    if (!path) {
        m_frame.SetImportCancelled(true);
        return false;
    }
    m_frame.SetImportPath(*path);
    // The test's descriptor, and its shared lock, are gone when it returns.
    if (win32::GetReadShare(*path) != win32::ReadShare::Readable) {
        m_frame.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
        return false;
    }
    // The old pages go only once the new ones are in; a failed job leaves
    // none of its pages.
    if (m_doc.MailRun().ReplaceEnclosures(*path, kNewDocumentEnclosureLimit) == FALSE) return false;
    if (!m_doc.HasEnclosures() || !m_doc.HasEnvelopes()) return true;
    if (m_doc.MailRun().RebuildMails() != 0) m_frame.ShowMailNavigation(false, true, false);
    return true;
}

}  // namespace shell::flow
