// The document's settings from outside the package file: a new package's
// settings and the edit mode.
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"

// Pushes each setting to the platform through the invoker first, then copies it into the
// document's members. It clears the marks and restarts the mail run, and leaves the document
// modified, given the new-document title and an empty path. It always returns TRUE.
BOOL CFennocDoc::ApplyNewDocumentSettings(const NEWDOCSETTINGS& settings) {
    m_services.views->AttachSideViews();
    Hint(HINT_BEGIN_LAYOUT);
    m_bSetUp = TRUE;
    CZT7Invoker& invoker = Invoker();
    invoker.ZT7_SetMailInputTray(MAILPAGETYPE_ENVELOPE, settings.envelopeTray);
    invoker.ZT7_SetEnvOrientation(settings.orientation);
    invoker.ZT7_SetPerforation(settings.perforation);
    invoker.ZT7_SetPageSize(MAILPAGETYPE_ENVELOPE, settings.envelopePaper);
    invoker.ZT7_SetPageSize(MAILPAGETYPE_ENCLOSURE, settings.enclosurePaper);
    invoker.ZT7_SetMailInputTray(MAILPAGETYPE_ENCLOSURE, settings.enclosureTray);
    invoker.ZT7_SetMediaType(MAILPAGETYPE_ENCLOSURE, settings.enclosureMedia);
    invoker.ZT7_SetDuplex(MAILPAGETYPE_ENCLOSURE, settings.enclosureDuplex);
    invoker.ZT7_SetDocPattern(settings.docPattern);

    m_nDocPattern = settings.docPattern;
    // Variable mail is on only for the variable-mail pattern. Any nonzero enclosure duplex value
    // turns m_bDuplex on, while m_nDuplexType keeps the value itself.
    m_bVariableMail = settings.docPattern == DOCPATTERNTYPE_VARIABLE_MAIL ? TRUE : FALSE;
    m_bDuplex = settings.enclosureDuplex != 0 ? TRUE : FALSE;
    m_enclosurePaper = settings.enclosurePaper;
    m_envelopePaper = settings.envelopePaper;
    m_nDuplexType = settings.enclosureDuplex;
    m_nEnvOrientation = settings.orientation;
    // Taken at once, as an open of the saved package would read them.
    m_nEnvelopeTray = settings.envelopeTray;
    m_nEnclosureTray = settings.enclosureTray;
    m_nMediaType = settings.enclosureMedia;
    m_nPaperFinish = settings.paperFinish;
    // A perforation outside PERFORATION_0 to PERFORATION_2 is still sent to the platform above,
    // but m_nPerforation keeps its earlier value.
    if (settings.perforation >= PERFORATION_0 && settings.perforation <= PERFORATION_2) {
        m_nPerforation = settings.perforation;
    }

    m_markSet.Clear();
    m_mailRun.Restart();
    Hint(HINT_PAPER_CHANGED);
    SetModifiedFlag();
    SetTitles(fennoc::LoadAppString(IDS_NEW_DOCUMENT_TITLE));
    m_strPathName.clear();
    const CUpdateInfo created;
    Hint(HINT_DOCUMENT_CREATED, &created);
    return TRUE;
}

void CFennocDoc::SetEditMode(EDITMODE mode) {
    // Setting the mode already in force sends no hint.
    if (mode == m_nEditMode) return;
    m_nEditMode = mode;
    Hint(HINT_EDIT_MODE_CHANGED);
}
