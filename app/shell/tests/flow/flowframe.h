// A scripted main frame for the new-document flow: each dialog takes the
// next answer of the script (a result and, for a card dialog, the card the
// user clicks first) and every call the flow makes is logged by name, with
// the document's creation (its pattern, which the ribbon shows) and reset
// (the status bar's labels) as the frame hears of them, so a test reads the
// road the flow took as one list.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "document/fennocdoc.h"
#include "fennocshell/flow/newdocflow.h"
#include "win32/msgbox.h"

namespace flow_test {

using shell::FrameContent;
using shell::flow::FlowCaller;

// One scripted reply. dialog must match the name the frame asks for. For Settings, click goes to
// OnFinishClicked, and for PageCount it is the count returned when the result is IDOK.
struct Answer {
    std::string dialog;
    int result = IDOK;
    int click = -1;  // a card clicked before the result, -1 none
};

// What one of the frame's imports does.
enum class Import { Pages, Cancelled, Nothing };

// Also observes the document, so its creation and closing land in the same log as the dialogs.
class ScriptedFrame final : public shell::flow::INewDocumentFrame, private IDocObserver {
public:
    // The document must outlive the frame. The subscription is made once m_doc and m_nextId are
    // set, as members are initialised in declaration order.
    explicit ScriptedFrame(CFennocDoc& doc) : m_doc(doc), m_subscription(doc.Subscribe(*this)) {}

    int RunMailTypeDialog(dialogs::CSelMailTypeModel& dialog) override {
        // Records the choice the dialog opened with, before a scripted click changes it.
        shown.mailType = dialog.m_nChoice;
        const Answer answer = Next("MailType");
        if (answer.click >= 0) dialog.OnCardClicked(answer.click);
        // This result goes through the dialog's own OnCommand, so its handling runs and its return
        // value is what the flow gets.
        if (answer.result == dialogs::IDC_OPEN_PACKAGE_AND_CLOSE) {
            return dialog.OnCommand(dialogs::IDC_OPEN_PACKAGE_AND_CLOSE);
        }
        return answer.result;
    }
    int RunConfirmEnclosureDialog() override { return Next("ConfirmEnclosure").result; }
    int RunDetailVmDialog() override {
        shown.mailKindAtDetail = content.flowValues[shell::flow::kMailKind];
        return Next("DetailVm").result;
    }
    int RunMailFormDialog(dialogs::CCardChoiceModel& dialog) override {
        shown.mailForm = dialog.m_nChoice;
        return Card("MailForm", dialog);
    }
    int RunMailSpecifyDialog(dialogs::CCardChoiceModel& dialog) override {
        shown.mailSpecify = dialog.m_nChoice;
        return Card("MailSpecify", dialog);
    }
    int RunPageSpecifyDialog(dialogs::CCardChoiceModel& dialog) override {
        shown.pageSpecify = dialog.m_nChoice;
        // A card index of 0 or more from FramedCard counts as framed.
        shown.pageSpecifyFramed = dialog.FramedCard() >= 0;
        return Card("PageSpecify", dialog);
    }
    int RunNewDialog(dialogs::CNewDialogModel& dialog) override {
        // A copy of the model as shown, taken before the finish click.
        shown.settings = dialog;
        const Answer answer = Next("Settings");
        if (answer.click >= 0) dialog.OnFinishClicked(answer.click);
        return answer.result;
    }
    void RunMailFormGuidance() override { log.emplace_back("Guidance"); }
    std::optional<int> RunPageCountDialog(int limit, int totalPages) override {
        shown.pageLimit = limit;
        shown.totalPages = totalPages;
        const Answer answer = Next("PageCount");
        // Any result other than IDOK means no count.
        if (answer.result != IDOK) return std::nullopt;
        return answer.click;
    }

    bool OpenPackage() override {
        log.emplace_back("open");
        return packageChosen;
    }
    void ImportVariableMail() override {
        log.emplace_back("import vm");
        // Four pages go into PAGELIST_ALL when this call's outcome is Pages, which is also the
        // outcome when nothing is queued.
        if (Outcome(vmImports) == Import::Pages) AddPages(PAGELIST_ALL, 4);
    }
    void ImportAddressList() override {
        log.emplace_back("import addresses");
        // One header cell and one row are added, and the list is marked as taken from CSV.
        if (Outcome(addressImports) == Import::Pages) {
            m_doc.Addresses().ListForTests().SetHeaderCell(1, u"name");
            m_doc.Addresses().ListForTests().AppendRow();
            m_doc.Addresses().SetFromCsvForTests(true);
        }
    }
    void ImportEnvelopes() override {
        log.emplace_back("import envelopes");
        if (Outcome(envelopeImports) == Import::Pages) AddPages(PAGELIST_ENVELOPE, 2);
    }
    bool ImportCancelled() const override { return importCancelled; }
    void SetImportCancelled(bool cancelled) override { importCancelled = cancelled; }
    void SetImportPath(const std::u16string& path) override { importPath = path; }
    bool AskOkCancel(UINT textId) override {
        // Logged as "ask <textId>". replaceAnswer is the reply.
        log.push_back("ask " + std::to_string(textId));
        return replaceAnswer;
    }
    std::optional<std::u16string> ChooseImportDocument(UINT) override {
        log.emplace_back("choose file");
        if (chosenFiles.empty()) return std::nullopt;
        const std::u16string file = chosenFiles.front();
        // The last file stays queued, so later asks get it again. An empty queue means the file
        // dialog was cancelled.
        if (chosenFiles.size() > 1) chosenFiles.pop_front();
        return file;
    }
    IMessageBox& Messages() override { return m_errors; }
    // As the frame's: only a set-up document with changes is asked about.
    bool SaveModified() override {
        // Without a set-up, modified document nothing is logged and the answer is true.
        if (m_doc.State().m_bSetUp == FALSE || m_doc.IsModified() == FALSE) return true;
        log.emplace_back("save?");
        return saveAnswer;
    }

    FrameContent& Content() override { return content; }
    const std::u16string& PackagePath() const override { return packagePath; }
    void SetPackageDialogUsed(bool used) override { packageDialogUsed = used; }
    void SetEditMode(EDITMODE mode) override { editMode = mode; }

    void HideDocumentView() override { log.emplace_back("hide"); }
    void ShowStartCategory() override { log.emplace_back("start category"); }
    bool RestoreRibbon() override { return ribbonMinimised; }
    void MinimiseRibbon() override { log.emplace_back("minimise"); }
    void ShowAddressListLayout() override { log.emplace_back("address-list layout"); }
    bool ShowMailNavigation(bool merge, bool show, bool keep) override {
        // The three flags are logged as digits, so merge true, show false and keep true log "nav
        // 101".
        log.push_back("nav " + std::to_string(static_cast<int>(merge)) +
                      std::to_string(static_cast<int>(show)) +
                      std::to_string(static_cast<int>(keep)));
        return navigationAnswer;
    }
    void OpenKeywordWindow(FlowCaller caller) override {
        log.push_back("keyword window " + std::to_string(static_cast<int>(caller)));
    }

    // The script, and what was left of it.
    std::deque<Answer> script;
    // One ordered record of the dialog names, frame calls, errors and document events, for a test
    // to compare as a whole.
    std::vector<std::string> log;
    // What the dialogs were shown with, the last time each ran.
    struct Shown {
        int mailType = -1;
        int mailKindAtDetail = -1;
        int mailForm = -1;
        int mailSpecify = -1;
        int pageSpecify = -1;
        bool pageSpecifyFramed = false;
        std::optional<dialogs::CNewDialogModel> settings;
        int pageLimit = -1;
        int totalPages = -1;
    } shown;

    // One outcome per import call, taken from the front.
    std::deque<Import> vmImports;
    std::deque<Import> addressImports;
    std::deque<Import> envelopeImports;
    std::deque<std::u16string> chosenFiles;  // empty: the file dialog is cancelled
    bool packageChosen = true;               // false: the open's file dialog is cancelled
    bool replaceAnswer = true;
    bool saveAnswer = true;
    bool navigationAnswer = true;
    bool ribbonMinimised = false;

    FrameContent content;
    std::u16string packagePath;
    std::u16string importPath;
    bool importCancelled = false;
    bool packageDialogUsed = true;
    std::optional<EDITMODE> editMode;

private:
    // The error boxes, logged as "error category,code".
    class ErrorLog final : public IMessageBox {
    public:
        explicit ErrorLog(std::vector<std::string>& log) : m_log(log) {}
        int ShowErrorMessage(int category, int code) override {
            m_log.push_back("error " + std::to_string(category) + "," + std::to_string(code));
            return IDOK;
        }
        int ShowWarningMessage(int category, int code) override {
            return ShowErrorMessage(category, code);
        }
        IMessageBox::Answer AskYesNoCancel(UINT /*textId*/) override {
            return IMessageBox::Answer::Cancel;
        }
        int ShowText(const std::u16string& /*text*/, UINT /*style*/) override { return IDCANCEL; }

    private:
        std::vector<std::string>& m_log;
    };

    // Binds to log, which is declared earlier and so is built before this member.
    ErrorLog m_errors{log};

    // The next answer; a dialog the script did not expect is cancelled.
    Answer Next(const std::string& dialog) {
        // Logged before the check, so an unexpected dialog also shows in the log.
        log.push_back(dialog);
        if (script.empty() || script.front().dialog != dialog) {
            ADD_FAILURE() << "unexpected dialog " << dialog;
            // Clearing makes every later dialog count as unexpected too. The flow gets IDCANCEL,
            // and click stays -1.
            script.clear();
            return {dialog, IDCANCEL};
        }
        Answer answer = script.front();
        script.pop_front();
        return answer;
    }
    int Card(const std::string& name, dialogs::CCardChoiceModel& dialog) {
        const Answer answer = Next(name);
        if (answer.click >= 0) dialog.OnCardClicked(answer.click);
        return answer.result;
    }
    Import Outcome(std::deque<Import>& outcomes) {
        Import outcome = Import::Pages;
        if (!outcomes.empty()) {
            outcome = outcomes.front();
            outcomes.pop_front();
        }
        // Each import's outcome sets this, so ImportCancelled reports the latest import.
        importCancelled = outcome == Import::Cancelled;
        return outcome;
    }
    void AddPages(PAGELIST list, int count) {
        // Pages added to the envelope list get the envelope type, and all others stay unassigned.
        const int kind =
            list == PAGELIST_ENVELOPE ? MAILPAGETYPE_ENVELOPE : MAILPAGETYPE_UNASSIGNED;
        for (int page = 0; page < count; ++page) {
            // Ids count up from 500 across all calls, so each page is distinct.
            m_doc.PagesForTests().GetPageList(list).push_back(
                PAGEINFO{m_nextId++, 0, {0}, {kind}, 0});
        }
    }

    void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* /*info*/) override {
        // Logs "created <pattern>" and "closed". Other hints are ignored.
        if (hint == HINT_DOCUMENT_CREATED) {
            log.push_back("created " +
                          std::to_string(static_cast<int>(m_doc.State().m_nDocPattern)));
        } else if (hint == HINT_DOCUMENT_CLOSED) {
            log.emplace_back("closed");
        }
    }

    CFennocDoc& m_doc;
    UINT m_nextId = 500;
    DocSubscription m_subscription;
};

}  // namespace flow_test
