/*
 * Runs the new-document wizard as a loop of steps, each showing one dialog and returning the next
 * step, until End. Run resets the dialog models and picks the first step from the entry. A Back
 * button returns to the step before, and a cancel calls AbandonNewDocument. An import that is
 * cancelled or brings nothing repeats its own step. Choices are remembered in the frame's content
 * through Remembered, so they carry over from one run to the next.
 */
#include "fennocshell/flow/newdocflow.h"

#include "document/fennocdoc.h"

namespace shell::flow {

namespace {

constexpr int kEnclosureMail = 0;
constexpr int kChoiceAddressList = 0;
constexpr int kChoiceKeyword = 0;
constexpr int kKeywordOnLastPage = 1;

// Any nonzero remembered value selects choice 1: 5 gives 1, and 0 gives 0.
int CardOf(int remembered) {
    return remembered != 0 ? 1 : 0;
}

}  // namespace

int& CNewDocumentFlow::Remembered(FlowValue value) {
    // A reference, so writing through it stores the value in the frame's content.
    return m_frame.Content().flowValues[value];
}

void CNewDocumentFlow::Run(FlowCaller caller, FlowEntry entry) {
    m_caller = caller;
    m_pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    // True for every entry except StartOver.
    m_bSettingsChosen = entry != FlowEntry::StartOver;
    m_mailType = {};
    m_mailForm = dialogs::MakeMailFormTypeModel();
    m_mailSpecify = dialogs::MakeMailSpecifyModel();
    m_pageSpecify = dialogs::MakePageSpecifyModel();
    m_settings = {};
    Step step = Step::MailType;
    switch (entry) {
        case FlowEntry::StartOver:
            // A failed start-over ends the run before any dialog is shown.
            if (!StartOver()) return;
            break;
        case FlowEntry::Settings:
            step = Step::Settings;
            break;
        case FlowEntry::KeywordPosition:
            step = Step::Keyword;
            break;
    }
    while (step != Step::End) step = RunStep(step);
}

// End, and any value not listed, ends the loop.
CNewDocumentFlow::Step CNewDocumentFlow::RunStep(Step step) {
    switch (step) {
        case Step::MailType:
            return MailTypeStep();
        case Step::VariableMail:
            return VariableMailStep();
        case Step::Enclosure:
            return EnclosureStep();
        case Step::Form:
            return FormStep();
        case Step::Settings:
            return SettingsStep();
        case Step::Split:
            return SplitStep();
        case Step::Keyword:
            return KeywordStep();
        case Step::Window:
            return KeywordWindow();
        case Step::End:
            break;
    }
    return Step::End;
}

CNewDocumentFlow::Step CNewDocumentFlow::Abandon() {
    AbandonNewDocument();
    return Step::End;
}

CNewDocumentFlow::Step CNewDocumentFlow::MailTypeStep() {
    m_mailType.m_nChoice = CardOf(Remembered(kMailKind));
    m_mailType.m_bOpenFile = false;
    if (m_frame.RunMailTypeDialog(m_mailType) != IDOK) return Abandon();
    // The value remembered is m_nRemember, not the choice shown.
    Remembered(kMailKind) = m_mailType.m_nRemember;
    if (m_mailType.m_bOpenFile) {
        // Turned back at the open: the choice of kind is offered again.
        return m_frame.OpenPackage() ? Step::End : Step::MailType;
    }
    // Choice 0 leads to the enclosure path; any other choice leads to variable mail.
    return m_mailType.m_nChoice == kEnclosureMail ? Step::Enclosure : Step::VariableMail;
}

CNewDocumentFlow::Step CNewDocumentFlow::VariableMailStep() {
    const int result = m_frame.RunDetailVmDialog();
    // Back returns to the mail type without abandoning the document.
    if (result == dialogs::IDC_DETAIL_VM_BACK) return Step::MailType;
    if (result != IDOK) return Abandon();
    m_pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    m_frame.ImportVariableMail();
    if (m_frame.ImportCancelled() || !m_doc.HasVariableMail()) return Step::VariableMail;
    return Step::Settings;
}

CNewDocumentFlow::Step CNewDocumentFlow::EnclosureStep() {
    const int result = m_frame.RunConfirmEnclosureDialog();
    if (result == dialogs::IDC_CONFIRM_ENCLOSURE_BACK) {
        // Unlike the variable-mail Back, this one abandons the document before offering the mail
        // type again.
        AbandonNewDocument();
        return Step::MailType;
    }
    if (result != IDOK) return Abandon();
    // A failed import, or one that brings no enclosures, shows the confirmation again.
    if (!ImportEnclosureForNewDocument() || !m_doc.HasEnclosures()) return Step::Enclosure;
    return Step::Form;
}

CNewDocumentFlow::Step CNewDocumentFlow::FormStep() {
    m_mailForm.m_nChoice = CardOf(Remembered(kFormData));
    const int result = m_frame.RunMailFormDialog(m_mailForm);
    if (result == dialogs::IDC_MAIL_FORM_BACK) return Step::Enclosure;
    if (result != IDOK) return Abandon();
    Remembered(kFormData) = m_mailForm.m_nClicked;
    return m_mailForm.m_nChoice == kChoiceAddressList ? AddressListChosen() : EnvelopesChosen();
}

CNewDocumentFlow::Step CNewDocumentFlow::AddressListChosen() {
    m_pattern = DOCPATTERNTYPE_ADDRESS_LIST;
    m_frame.ImportAddressList();
    // Only addresses read from CSV count. Any envelopes are then deleted, leaving the CSV
    // addresses as the only source.
    if (m_frame.ImportCancelled() || !m_doc.Addresses().IsFromCsv()) return Step::Form;
    if (m_doc.HasEnvelopes()) m_doc.MailRun().DeleteAllEnvelopes();
    return Step::Settings;
}

CNewDocumentFlow::Step CNewDocumentFlow::EnvelopesChosen() {
    m_pattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
    m_frame.ImportEnvelopes();
    if (m_frame.ImportCancelled() || !m_doc.HasEnvelopes()) return Step::Form;
    // Likewise, the CSV addresses are dropped in favour of the envelopes.
    if (m_doc.Addresses().IsFromCsv()) m_doc.Addresses().DeleteCsv();
    return Step::Settings;
}

CNewDocumentFlow::Step CNewDocumentFlow::SplitStep() {
    m_mailSpecify.m_nChoice = CardOf(Remembered(kMailDivide));
    const int result = m_frame.RunMailSpecifyDialog(m_mailSpecify);
    if (result == dialogs::IDC_MAIL_SPECIFY_BACK) return Step::Settings;
    if (result != IDOK) return Abandon();
    Remembered(kMailDivide) = m_mailSpecify.m_nClicked;
    return m_mailSpecify.m_nChoice == kChoiceKeyword ? Step::Keyword : SplitByPageCount();
}

CNewDocumentFlow::Step CNewDocumentFlow::SplitByPageCount() {
    // Ends the run when the navigation cannot be shown.
    if (!m_frame.ShowMailNavigation(true, false, false)) return Step::End;
    // The same limit as the split command's.
    const std::optional<int> count = m_frame.RunPageCountDialog(
        m_doc.Printing().GetMaxEnclosurePages(), m_doc.GetAllPageCount());
    if (count) {
        // A nonzero result from the split shows the navigation again with other flags.
        if (m_doc.MailRun().SplitMailsByPageCount(static_cast<unsigned int>(*count)) != 0) {
            m_frame.ShowMailNavigation(false, true, false);
        }
        return Step::End;
    }
    // Cancelling the count returns to the split dialog only inside the new-document flow; other
    // callers end.
    return m_caller != FlowCaller::NewDocument ? Step::End : Step::Split;
}

CNewDocumentFlow::Step CNewDocumentFlow::KeywordStep() {
    m_pageSpecify.m_bFrameHidden = false;
    // Only a remembered value of exactly 1 selects the last page, unlike CardOf.
    m_pageSpecify.m_nChoice = Remembered(kSpecifyKeyword) == kKeywordOnLastPage ? 1 : 0;
    if (m_frame.RunPageSpecifyDialog(m_pageSpecify) != IDOK) {
        return m_caller != FlowCaller::NewDocument ? Step::End : Step::Split;
    }
    Remembered(kSpecifyKeyword) = m_pageSpecify.m_nClicked;
    m_doc.MailRun().SetKeywordPosition(m_pageSpecify.m_nChoice == kKeywordOnLastPage
                                           ? KEYWORDPOSITION_LAST_PAGE
                                           : KEYWORDPOSITION_FIRST_PAGE);
    return Step::Window;
}

CNewDocumentFlow::Step CNewDocumentFlow::KeywordWindow() {
    // The keyword window opens only if the navigation could be shown.
    if (m_frame.ShowMailNavigation(true, false, false)) m_frame.OpenKeywordWindow(m_caller);
    return Step::End;
}

}  // namespace shell::flow
