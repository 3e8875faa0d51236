// The new-document flow: the chain of dialogs that chooses the kind of mail
// piece, imports its documents, applies its paper, trays and finish and
// splits it into mails, with every back and cancel path. The main frame
// shows the dialogs and runs its imports through INewDocumentFrame; the flow
// decides what follows each answer and makes the document's calls.
#pragma once

#include <optional>
#include <string>

#include "dialogs/newdocument.h"
#include "document/docservices.h"
#include "document/editmode.h"
#include "document/pagesequence.h"
#include "fennocshell/framecontent.h"

class CFennocDoc;

namespace shell::flow {

// Where a run comes from: start-up or file new, the page-split restart, the
// keyword window.
enum class FlowCaller : int { NewDocument = 0, SplitRestart = 1, KeywordWindow = 3 };
// Where a run starts: over with a new package, at the settings dialog, at
// the keyword-position dialog.
enum class FlowEntry : int { StartOver = 0, Settings = 4, KeywordPosition = 6 };

// The remembered choices: indexes into FrameContent::flowValues.
enum FlowValue : int {
    kPaperFinish = 0,
    kMailKind = 1,
    kFormData = 2,
    kMailDivide = 3,
    kSpecifyKeyword = 4,
};

// The strings of the enclosure import.
inline constexpr UINT IDS_REPLACE_ENCLOSURES = 40003;
// Enclosure pages a new document's import takes at most.
inline constexpr int kNewDocumentEnclosureLimit = 12;

// What the flow asks of the main frame.
class INewDocumentFrame {
public:
    // The dialogs, run modally on the members the flow set; each returns
    // IDOK, IDCANCEL or its back result.
    virtual int RunMailTypeDialog(dialogs::CSelMailTypeModel& dialog) = 0;
    virtual int RunConfirmEnclosureDialog() = 0;
    virtual int RunDetailVmDialog() = 0;
    virtual int RunMailFormDialog(dialogs::CCardChoiceModel& dialog) = 0;
    virtual int RunMailSpecifyDialog(dialogs::CCardChoiceModel& dialog) = 0;
    virtual int RunPageSpecifyDialog(dialogs::CCardChoiceModel& dialog) = 0;
    virtual int RunNewDialog(dialogs::CNewDialogModel& dialog) = 0;
    virtual void RunMailFormGuidance() = 0;
    // The page-count dialog, 1 to limit enclosure pages per mail: the count
    // entered, none when cancelled.
    virtual std::optional<int> RunPageCountDialog(int limit, int totalPages) = 0;

    // The frame's commands and imports; an import that the user cancelled
    // sets the import-cancelled flag. The open is false when the user
    // turned back before it (its file dialog or save question cancelled).
    virtual bool OpenPackage() = 0;
    virtual void ImportVariableMail() = 0;
    virtual void ImportAddressList() = 0;
    virtual void ImportEnvelopes() = 0;
    virtual bool ImportCancelled() const = 0;
    virtual void SetImportCancelled(bool cancelled) = 0;
    virtual void SetImportPath(const std::u16string& path) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool AskOkCancel(UINT textId) = 0;
    // The file-open dialog of the document imports; none when cancelled.
    virtual std::optional<std::u16string> ChooseImportDocument(UINT titleId) = 0;
    virtual IMessageBox& Messages() = 0;
    // The save prompt of the package open: false to stay.
    virtual bool SaveModified() = 0;

    // The frame's state the flow reads and changes.
    virtual FrameContent& Content() = 0;
    virtual const std::u16string& PackagePath() const = 0;
    virtual void SetPackageDialogUsed(bool used) = 0;
    virtual void SetEditMode(EDITMODE mode) = 0;

    // What the frame shows.
    // The panes and the document categories hidden, the ribbon switch ended.
    virtual void HideDocumentView() = 0;
    // The start category shown and active, the others hidden.
    virtual void ShowStartCategory() = 0;
    // True when the ribbon was minimised and is shown now.
    virtual bool RestoreRibbon() = 0;
    virtual void MinimiseRibbon() = 0;
    // The address-list pattern's ribbon, then front-panel editing.
    virtual void ShowAddressListLayout() = 0;
    // The mail navigation; false when the user declined to merge the mails.
    virtual bool ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane) = 0;
    // The keyword window over the disabled frame; it calls the flow back.
    virtual void OpenKeywordWindow(FlowCaller caller) = 0;

protected:
    ~INewDocumentFrame() = default;
};

class CNewDocumentFlow {
public:
    CNewDocumentFlow(INewDocumentFrame& frame, CFennocDoc& document)
        : m_frame(frame), m_doc(document) {}

    // One run; each starts with fresh dialogs, which keep their members for
    // the whole run.
    void Run(FlowCaller caller, FlowEntry entry);
    // The cancel path: the new document dropped and the start state back.
    void AbandonNewDocument();
    // The enclosure import step; sets the frame's import-cancelled flag when
    // the user cancels the file choice. False when no file was taken (the
    // choice cancelled, the file in use, the import failed, the old pages
    // kept): the step is shown again.
    bool ImportEnclosureForNewDocument();

private:
    enum class Step {
        MailType,
        VariableMail,
        Enclosure,
        Form,
        Settings,
        Split,
        Keyword,
        Window,
        End
    };

    bool StartOver();
    void DeleteDocumentContent();
    Step RunStep(Step step);
    Step MailTypeStep();
    Step VariableMailStep();
    Step EnclosureStep();
    Step FormStep();
    Step AddressListChosen();
    Step EnvelopesChosen();
    Step SettingsStep();
    void PrefillSettings();
    Step SettingsCancelled();
    Step SettingsAccepted();
    Step SplitStep();
    Step SplitByPageCount();
    Step KeywordStep();
    Step KeywordWindow();
    // Abandons; the end of the run.
    Step Abandon();
    int& Remembered(FlowValue value);

    INewDocumentFrame& m_frame;
    CFennocDoc& m_doc;
    FlowCaller m_caller = FlowCaller::NewDocument;
    DOCPATTERNTYPE m_pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    bool m_bSettingsChosen = false;
    dialogs::CSelMailTypeModel m_mailType;
    dialogs::CCardChoiceModel m_mailForm = dialogs::MakeMailFormTypeModel();
    dialogs::CCardChoiceModel m_mailSpecify = dialogs::MakeMailSpecifyModel();
    dialogs::CCardChoiceModel m_pageSpecify = dialogs::MakePageSpecifyModel();
    dialogs::CNewDialogModel m_settings;
};

}  // namespace shell::flow
