// The settings step of the new-document flow: the paper, trays, media and
// finish dialog pre-filled, and its answer applied to the document.
#include "document/fennocdoc.h"
#include "fennocshell/flow/newdocflow.h"
#include "piececore/units.h"

namespace shell::flow {

namespace {

constexpr int kLandscapeFinish = 1;
constexpr int kPerforatedFinish = 2;

// A paper of the settings dialog (millimetres) in 96-DPI pixels.
PAPERSIZE ToPixel96(const PAPERSIZE& paper) {
    return {paper.code, MMTOPIXEL96(paper.width, false), MMTOPIXEL96(paper.height, false)};
}

}  // namespace

CNewDocumentFlow::Step CNewDocumentFlow::SettingsStep() {
    PrefillSettings();
    if (m_frame.RunNewDialog(m_settings) != IDOK) return SettingsCancelled();
    return SettingsAccepted();
}

void CNewDocumentFlow::PrefillSettings() {
    const int finish = Remembered(kPaperFinish);
    m_settings.m_nFinish = finish == 0 ? 0 : finish == 1 ? kLandscapeFinish : kPerforatedFinish;
    m_settings.m_bLandscape = finish != 0;
    // The printer's options: tray 4 under its option name, the sixth media.
    const PrinterState& printer = m_doc.Printing().GetPrinterState();
    m_settings.m_bTray4Option = printer.fourthFeeder;
    m_settings.m_bMediaOption = printer.mediaOption;
    if (m_bSettingsChosen) {
        m_settings.m_enclosureTray = m_doc.GetEnclosureInputTray();
        m_settings.m_envelopeTray = m_doc.State().m_nEnvelopeTray;
        m_settings.m_media = m_doc.State().m_nMediaType;
    } else {
        m_settings.m_enclosureTray = INPUTTRAY_AUTO;
        m_settings.m_envelopeTray = INPUTTRAY_TRAY4;
        m_settings.m_media = 0;
    }
    m_settings.m_enclosurePaper = {PAPERSIZETYPE_A4, 210.0, 297.0};
    m_settings.m_bNoPageLimit = m_pattern == DOCPATTERNTYPE_VARIABLE_MAIL;
    if (!m_settings.m_bNoPageLimit) {
        m_settings.m_nMaxEnclosurePages = m_doc.Printing().GetAppProfile().maxEnclosurePages;
        m_settings.m_nEnclosurePages =
            static_cast<int>(m_doc.Pages().GetPageList(PAGELIST_ENCLOSURE).size());
    }
}

CNewDocumentFlow::Step CNewDocumentFlow::SettingsCancelled() {
    if (m_pattern != DOCPATTERNTYPE_VARIABLE_MAIL) return Step::Form;
    if (m_caller == FlowCaller::KeywordWindow) return Step::Window;
    const int mailKind = Remembered(kMailKind);
    AbandonNewDocument();
    Remembered(kMailKind) = mailKind;
    return Step::VariableMail;
}

CNewDocumentFlow::Step CNewDocumentFlow::SettingsAccepted() {
    Remembered(kPaperFinish) = m_settings.m_nClickedFinish;
    m_bSettingsChosen = true;
    m_doc.ApplyNewDocumentSettings({
        static_cast<INPUTTRAY>(m_settings.m_envelopeTray),
        static_cast<ORIENTATION>(m_settings.m_bLandscape ? 1 : 0),
        static_cast<PERFORATION>(m_settings.m_nFinish),
        ToPixel96(m_settings.m_envelopePaper),
        ToPixel96(m_settings.m_enclosurePaper),
        static_cast<INPUTTRAY>(m_settings.m_enclosureTray),
        static_cast<MEDIATYPE>(m_settings.m_media),
        static_cast<DUPLEXTYPE>(m_settings.m_duplex),
        m_pattern,
        m_settings.m_nClickedFinish,
    });
    // The frame showed the ribbon of the first two patterns as the document
    // was created; the address list's follows its guidance.
    switch (m_pattern) {
        case DOCPATTERNTYPE_VARIABLE_MAIL:
            m_doc.MailRun().ClearMailGroups();
            return m_caller == FlowCaller::KeywordWindow ? Step::Window : Step::Split;
        case DOCPATTERNTYPE_ENVELOPE_PAGES:
            m_frame.ShowMailNavigation(false, true, false);
            return Step::End;
        default:
            m_frame.RunMailFormGuidance();
            m_frame.ShowAddressListLayout();
            return Step::End;
    }
}

}  // namespace shell::flow
