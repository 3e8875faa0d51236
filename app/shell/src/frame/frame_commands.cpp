// The frame's file, printer and import commands, the new-document chain and
// the layout-length and margin commands: the command objects on the frame's
// document, which the command table's operations run, and the frame's
// windows behind their interfaces. The commands read and write the frame's
// record itself.
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "app/appstrings.h"
#include "dialogs/envimagedialog.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/printsettings.h"
#include "dialogs/propertiesdialog.h"
#include "dialogs/traysettingdialog.h"
#include "dialogs/vqdfiledialog.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "fennocshell/pagenumberdlg.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/formimagepreview.h"
#include "frame/mainframe.h"
#include "langres/langres.h"
#include "views/mainview.h"
#include "views/pagedialogs.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/msgbox.h"
#include "win32/text.h"

namespace {

using shell::flow::FlowCaller;
using shell::flow::FlowEntry;

using namespace commands;

// Loaded whole as the address file chooser's filter, without going through FilterEntries.
constexpr UINT IDS_ADDRESS_FILTER = 1207;
constexpr UINT IDS_ENCODING_LABEL = 40014;
// The file filters' entries by kind: description and pattern are the
// string's fields 1 and 2 (newline-separated).
constexpr UINT IDS_FILTER_VARIABLE_MAIL = 1125;
constexpr UINT IDS_FILTER_FORM_IMAGE = 40002;
constexpr UINT IDS_FILTER_ENVELOPE = 40006;
// The address list's encodings and their names.
constexpr std::pair<STRING_CODE, UINT> kEncodings[] = {{STRING_CODE_ANSI, 149},
                                                       {STRING_CODE_UTF16LE, 150},
                                                       {STRING_CODE_UTF16BE, 183},
                                                       {STRING_CODE_UTF8, 182}};

// Maps a filter kind to the string ids of its entries. The enclosure and envelope kinds add an
// all-files entry after their own, and an unknown kind gives an empty list, hence an empty filter.
std::vector<UINT> FilterEntries(int kind) {
    switch (kind) {
        case commands::FILTER_VARIABLE_MAIL:
            return {IDS_FILTER_VARIABLE_MAIL};
        case commands::FILTER_FORM_IMAGE:
            return {IDS_FILTER_FORM_IMAGE};
        case commands::FILTER_ENCLOSURE:
            return {IDS_FILTER_DOCUMENT, IDS_FILTER_ALL_FILES};
        case commands::FILTER_ENVELOPE:
            return {IDS_FILTER_ENVELOPE, IDS_FILTER_ALL_FILES};
        default:
            return {};
    }
}

// The file dialog's filter of a kind: "description|pattern" per entry.
wxString ImportFilter(int kind) {
    return langres::FileFilter(FilterEntries(kind));
}

// An existing file chosen with the filter of kind; false when cancelled.
bool ChooseExistingFile(wxWindow* parent, int kind, std::u16string& path) {
    return views::ChooseImportFile(parent, ImportFilter(kind), path);
}

// The encoding box under the address list's file chooser.
class EncodingChoice final : public wxPanel {
public:
    // Lists kEncodings' names in table order, so a selection index maps straight back to the same
    // row's code; the first row, ANSI, is preselected.
    explicit EncodingChoice(wxWindow* parent) : wxPanel(parent) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, langres::WxString(IDS_ENCODING_LABEL)), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        m_choice = new wxChoice(this, wxID_ANY);
        for (const auto& [code, name] : kEncodings) m_choice->Append(langres::WxString(name));
        m_choice->SetSelection(0);
        row->Add(m_choice, 0, wxALIGN_CENTER_VERTICAL);
        SetSizerAndFit(row);
    }
    STRING_CODE Encoding() const {
        // A selection of wxNOT_FOUND (-1) is clamped to 0, so an empty selection reads as ANSI
        // instead of indexing before the table.
        const int chosen = std::max(m_choice->GetSelection(), 0);
        return kEncodings[static_cast<std::size_t>(chosen)].first;
    }

private:
    wxChoice* m_choice = nullptr;
};

}  // namespace

// The frame's side of the commands' interfaces, and the command objects on
// the frame's document.
class CMainFrame::FileCommands {
public:
    // Members are built in declaration order: the frame and document references, then the three
    // sides, then the command objects that take them. Each command object therefore receives an
    // interface that already exists.
    FileCommands(CMainFrame& frame, CFennocDoc& document)
        : m_frame(frame),
          m_doc(document),
          m_commandSide(*this),
          m_flowSide(*this),
          m_lengthSide(*this),
          m_commands(document, frame.m_content, m_commandSide),
          m_flow(m_flowSide, document),
          m_lengths(m_lengthSide) {}

    // Commands() compares this with the current document to decide whether the whole bundle must
    // be rebuilt.
    CFennocDoc& Document() const { return m_doc; }

    commands::FrameCommands& Commands() { return m_commands; }
    shell::flow::CNewDocumentFlow& Flow() { return m_flow; }
    shell::flow::CLayoutLengthCommands& Lengths() { return m_lengths; }

private:
    class CommandSide;
    class FlowSide;
    class LengthSide;
    // The frame's windows shared by both interfaces.
    bool AskOkCancel(UINT textId) {
        // True only for IDOK; any other answer counts as a refusal.
        return ShowMessageById(textId, &m_frame, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    }
    // The frame's one switch of the mail navigation: hidden, the address
    // pane shows only a loaded list.
    bool ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane) {
        return m_frame.ShowMailNavigation(askToMerge, show, hideAddressPane);
    }
    // The panes and the document's categories hidden (the status bar follows
    // the document's reset).
    void HideDocumentView() {
        m_frame.ShowPane(m_frame.m_wndNavigationPane, false);
        m_frame.ShowPane(m_frame.m_wndAddressPane, false);
        CFennocRibbonBar& ribbon = *m_frame.m_wndRibbonBar;
        for (std::size_t category = shell::CATEGORY_VARIABLE_MAIL;
             category <= shell::CATEGORY_MAIL_NAVIGATION; ++category) {
            ribbon.ShowCategory(category, false);
        }
        ribbon.ShowContextCategory(false);
        // ShowContextCategory lays the bar out only when the context category exists, so this call
        // still applies the loop's changes when it does not.
        ribbon.RecalcLayout();
        m_frame.m_bCommandsEnabled = TRUE;
    }

    CMainFrame& m_frame;
    CFennocDoc& m_doc;

    class CommandSide final : public commands::ICommandFrame {
    public:
        explicit CommandSide(FileCommands& owner) : m_owner(owner), m_frame(owner.m_frame) {}

        bool AskOkCancel(UINT textId) override { return m_owner.AskOkCancel(textId); }
        void ShowMessage(UINT textId) override { ShowMessageById(textId, &m_frame, MB_OK); }
        IMessageBox& Messages() override { return m_frame.m_messages; }
        std::u16string LoadString(UINT id) override { return langres::String(id); }

        bool PromptPackageFileName(std::u16string& path, bool open) override {
            return m_frame.DoPromptFileName(path, open);
        }
        bool ChooseImportFile(int filterKind, std::u16string& path) override {
            return ChooseExistingFile(&m_frame, filterKind, path);
        }
        bool ChooseAddressFile(std::u16string& path, STRING_CODE& encoding) override {
            // The chooser creates the extra control under its dialog. The second callback reads
            // the encoding only when that control is an EncodingChoice; otherwise encoding keeps
            // the value it came in with.
            const views::ImportFileExtra encodingBox{
                [](wxWindow* parent) -> wxWindow* { return new EncodingChoice(parent); },
                [&encoding](wxWindow& control) {
                    if (const auto* box = dynamic_cast<EncodingChoice*>(&control)) {
                        encoding = box->Encoding();
                    }
                }};
            return views::ChooseImportFile(&m_frame, langres::WxString(IDS_ADDRESS_FILTER), path,
                                           &encodingBox);
        }
        // denyReaders is ignored: the same read-share test answers both kinds of request.
        bool CanOpenExclusively(const std::u16string& path, bool /*denyReaders*/) override {
            // The document's own package is held by this program; another
            // holder keeps others from reading and writing alike.
            return m_owner.m_doc.HoldsPackageFile(path) ||
                   win32::GetReadShare(path) == win32::ReadShare::Readable;
        }
        std::u16string TemporaryFolder() override {
            const std::string local = win32::LocationPath(win32::Location::LocalAppData);
            return local.empty() ? std::u16string() : win32::FromLinuxPath(local + "/Temp/");
        }
        bool FileExists(const std::u16string& path) override {
            // A directory counts as absent, as does any path whose attributes cannot be read.
            const DWORD attributes = GetFileAttributesW(path.c_str());
            return attributes != INVALID_FILE_ATTRIBUTES &&
                   (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        }
        void DeleteFile(const std::u16string& path) override { DeleteFileW(path.c_str()); }

        bool OpenDocumentFile(const std::u16string& path) override {
            return m_owner.m_doc.OnOpenDocument(path) != FALSE;
        }
        void ShowEmptyStart() override {
            // The view is hidden before the abandon path runs; AbandonNewDocument then resets the
            // document and shows the start category.
            m_owner.HideDocumentView();
            m_owner.m_flow.AbandonNewDocument();
        }

        bool RunPrinterChoice(const PRINTER_INFO_MINIMUM* printers, DWORD count,
                              dialogs::PrinterChoiceModel::Choice& choice, int minEnclosureSheets,
                              int& printerIndex) override {
            dialogs::CPropertiesDialog dialog(&m_frame, printers, count, choice, minEnclosureSheets,
                                              m_frame.m_messages);
            // choice and printerIndex are written only on OK; a cancel leaves both as they were
            // passed in.
            if (dialog.ShowModal() != wxID_OK) return false;
            choice = dialog.Model().GetResult();
            printerIndex = dialog.Model().GetPrinterIndex();
            return true;
        }
        bool RunTraySettings(dialogs::CTraySettingModel& model) override {
            dialogs::DocumentTraySource source(&m_owner.m_doc);
            dialogs::CTraySettingDialog dialog(model, source, m_frame.m_messages);
            // A failed Create returns false without showing anything, the same answer as a cancel.
            if (!dialog.Create(&m_frame)) return false;
            return dialog.ShowModal() == IDOK;
        }
        PrintSettingsCallback PrintSettings() override {
            // The returned callback captures the frame and document by reference, so it must not
            // be called after either is gone. Each call builds fresh services and a fresh callback
            // from MakePrintSettingsCallback, then forwards its arguments unchanged.
            CMainFrame& frame = m_frame;
            CFennocDoc& document = m_owner.m_doc;
            return [&frame, &document](PRINTERINFO* printer, const PRINTSETTINGSINFO& info,
                                       PrintAttribute* attribute, int* docPattern,
                                       int* variablePattern, BOOL blankSide) -> BOOL {
                dialogs::DocumentPrintSet source(document);
                dialogs::PrintSetServices services;
                services.document = &source;
                services.addresses = &document.Addresses().GetList();
                services.messages = &frame.m_messages;
                services.waitCursor = &frame;
                services.addressArea = frame.GetAddressAreaWindow();
                return dialogs::MakePrintSettingsCallback(&frame, services)(
                    printer, info, attribute, docPattern, variablePattern, blankSide);
            };
        }
        bool RunEnvelopeImage(dialogs::CSelectEnvBackGroundImageModel& model) override {
            // The preview is constructed before the dialog, so it is destroyed after it. It is
            // attached only once Create succeeds, so its message handler always has a dialog to
            // repaint; until then it draws a blank page.
            shell::FormImagePreview preview(m_owner.m_doc);
            dialogs::CSelectEnvBackGroundImageDlg dialog(model, preview);
            if (!dialog.Create(&m_frame)) return false;
            preview.Attach(dialog);
            return dialog.ShowModal() == IDOK;
        }
        void EnterEditMode(EDITMODE mode) override { m_frame.SetEditMode(mode); }
        void EndInsertTool() override {
            // Puts the shared draw-tool state back on the select tool, which ends any insertion in
            // progress.
            views::ProcessDrawTools().State().currentTool = kSelectToolId;
        }

        int ZoomPercent() const override { return m_frame.m_nZoomPercent; }
        void SetEnvelopeImporting(bool importing) override {
            m_frame.m_bEnvelopeImporting = importing ? TRUE : FALSE;
        }
        void ShowMailNavigation(bool askToMerge, bool navigation, bool hideAddressPane) override {
            m_owner.ShowMailNavigation(askToMerge, navigation, hideAddressPane);
        }
        void HideAddressPane() override { m_frame.ShowPane(m_frame.m_wndAddressPane, false); }
        // Hides the navigation with no merge question and without forcing the address pane hidden.
        void HideMailNavigation() override { m_owner.ShowMailNavigation(false, false, false); }
        // Clears only the mark set's selection; the marked items themselves stay in the document.
        void DeleteViewSelection() override { m_owner.m_doc.MarkSet().ClearSelection(); }

    private:
        FileCommands& m_owner;
        CMainFrame& m_frame;
    };

    class FlowSide final : public shell::flow::INewDocumentFrame {
    public:
        // The new-document flow's window side: its dialogs run modally over the frame, and its
        // import calls go through the same command object that the ribbon commands use.
        explicit FlowSide(FileCommands& owner) : m_owner(owner), m_frame(owner.m_frame) {}

        int RunMailTypeDialog(dialogs::CSelMailTypeModel& model) override {
            dialogs::CSelMailTypeDialog dialog(model);
            return RunDialog(dialog);
        }
        int RunConfirmEnclosureDialog() override {
            dialogs::CConfirmEncDialog dialog;
            return RunDialog(dialog);
        }
        int RunDetailVmDialog() override {
            dialogs::CDetailVmDialog dialog;
            return RunDialog(dialog);
        }
        int RunMailFormDialog(dialogs::CCardChoiceModel& model) override {
            dialogs::CSelMailFormType dialog(model);
            return RunDialog(dialog);
        }
        int RunMailSpecifyDialog(dialogs::CCardChoiceModel& model) override {
            dialogs::CSelMailSpecifyDialog dialog(model);
            return RunDialog(dialog);
        }
        int RunPageSpecifyDialog(dialogs::CCardChoiceModel& model) override {
            dialogs::CSelPageSpecifyDialog dialog(model);
            return RunDialog(dialog);
        }
        int RunNewDialog(dialogs::CNewDialogModel& model) override {
            // Its refusals show over the dialog.
            CMessageBoxes boxes(nullptr);
            dialogs::CNewDialog dialog(model, fennoc::IsJapaneseUI(), boxes);
            boxes.SetOwner(&dialog);
            return RunDialog(dialog);
        }
        void RunMailFormGuidance() override { CMainFrame::ShowMailFormGuidance(&m_frame); }
        std::optional<int> RunPageCountDialog(int limit, int totalPages) override {
            return AskPagesPerMail(&m_frame, limit, totalPages);
        }

        // Opening goes through the command object, so the flow shares the File Open command's
        // prompts and checks.
        bool OpenPackage() override { return m_owner.m_commands.OnFileOpen(); }
        void ImportVariableMail() override {
            RunCommand(&commands::FrameCommands::OnImportVariableMail);
        }
        void ImportAddressList() override {
            RunCommand(&commands::FrameCommands::OnImportAddressList);
        }
        void ImportEnvelopes() override { RunCommand(&commands::FrameCommands::OnImportEnvelope); }
        bool ImportCancelled() const override { return m_frame.m_content.importCancelled; }
        void SetImportCancelled(bool cancelled) override {
            m_frame.m_content.importCancelled = cancelled;
        }
        void SetImportPath(const std::u16string& path) override {
            m_frame.m_content.importPath = path;
        }
        bool AskOkCancel(UINT textId) override { return m_owner.AskOkCancel(textId); }
        // The title id is ignored. The chooser always uses the enclosure filter, and a cancel
        // gives nullopt.
        std::optional<std::u16string> ChooseImportDocument(UINT /*titleId*/) override {
            std::u16string path;
            if (!ChooseExistingFile(&m_frame, commands::FILTER_ENCLOSURE, path)) {
                return std::nullopt;
            }
            return path;
        }
        IMessageBox& Messages() override { return m_frame.m_messages; }
        // Saving goes through the frame's document, not through the flow's own copy of the
        // document reference.
        bool SaveModified() override { return commands::SaveModified(m_owner.m_doc); }

        shell::FrameContent& Content() override { return m_frame.m_content; }
        // The reference points into the document, so it stays valid only while the document does.
        const std::u16string& PackagePath() const override {
            return m_owner.m_doc.GetRememberedPackagePath();
        }
        void SetPackageDialogUsed(bool used) override { m_frame.m_bPackageDialogUsed = used; }
        void SetEditMode(EDITMODE mode) override {
            // The document's mode is set first so that ShowEditMode shows the new value.
            m_owner.m_doc.SetEditMode(mode);
            m_frame.ShowEditMode();
        }

        void HideDocumentView() override { m_owner.HideDocumentView(); }
        // Unlike HideDocumentView, this leaves the panes and the context category as they are. It
        // shows the start category and makes it active.
        void ShowStartCategory() override {
            CFennocRibbonBar& ribbon = *m_frame.m_wndRibbonBar;
            ribbon.ShowCategory(shell::CATEGORY_START, true);
            for (std::size_t category = shell::CATEGORY_VARIABLE_MAIL;
                 category <= shell::CATEGORY_MAIL_NAVIGATION; ++category) {
                ribbon.ShowCategory(category, false);
            }
            ribbon.SetActivePage(shell::CATEGORY_START);
            ribbon.RecalcLayout();
            m_frame.m_bCommandsEnabled = TRUE;
        }
        bool RestoreRibbon() override {
            // Returns whether the ribbon was minimised, so AbandonNewDocument can minimise it
            // again at its end. A ribbon already showing its panels is left alone and gives false.
            CFennocRibbonBar& ribbon = *m_frame.m_wndRibbonBar;
            if (!ribbon.IsMinimized()) return false;
            ribbon.ShowPanels(true);
            return true;
        }
        void MinimiseRibbon() override { m_frame.m_wndRibbonBar->ShowPanels(false); }
        void ShowAddressListLayout() override {
            m_frame.ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST);
            m_frame.SetEditModeFront();
        }
        bool ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane) override {
            return m_frame.ShowMailNavigation(askToMerge, show, hideAddressPane);
        }
        void OpenKeywordWindow(FlowCaller caller) override {
            // The caller goes out as an int. The keyword window's callback hands back kind and
            // entry ints, which are cast back to FlowCaller and FlowEntry to run the new-document
            // flow again from that point. The lambda holds the frame by reference.
            CMainFrame& frame = m_frame;
            frame.OpenKeywordWindow(static_cast<int>(caller), [&frame](int kind, int entry) {
                frame.RunNewDocumentFlow(static_cast<FlowCaller>(kind),
                                         static_cast<FlowEntry>(entry));
            });
        }

    private:
        template <class Dialog>
        int RunDialog(Dialog& dialog) {
            if (!dialog.Create(&m_frame)) return IDCANCEL;
            return dialog.ShowModal();
        }
        // Calls a FrameCommands member through a pointer to member, on the owner's command object.
        void RunCommand(void (commands::FrameCommands::*command)()) {
            (m_owner.m_commands.*command)();
        }

        FileCommands& m_owner;
        CMainFrame& m_frame;
    };

    class LengthSide final : public shell::flow::ILayoutLengthFrame {
    public:
        // Only the frame is kept; this side never reaches the document through the owner.
        explicit LengthSide(FileCommands& owner) : m_frame(owner.m_frame) {}

        std::u16string Unit() const override { return m_frame.Unit(); }
        void ShowLength(shell::flow::LengthEdit edit, const std::u16string& unit,
                        const std::u16string& text) override {
            // A missing edit is skipped, but the ribbon is still laid out again.
            if (auto* box = Edit(edit)) {
                box->SetUnit(unit);
                box->SetTextAll(text);
            }
            m_frame.m_wndRibbonBar->RecalcLayout();
        }
        void SetValidState(shell::flow::LengthEdit edit, bool valid) override {
            // true maps to 1 and false to -1.
            if (auto* box = Edit(edit)) box->SetValidState(valid ? 1 : -1);
        }
        // Reads the margin gallery's selection. A missing gallery or a negative selection gives 0,
        // the first item.
        int GalleryLastSelectedItem() const override {
            const auto* gallery = dynamic_cast<shell::ribbon::CRibbonGallery*>(
                shell::FindElement(&m_frame, static_cast<int>(shell::flow::ID_MARGIN_GALLERY)));
            return gallery != nullptr ? std::max(gallery->Selected(), 0) : 0;
        }
        void DispatchPendingExceptMarginToggle() override {
            m_frame.DispatchQueuedExceptMarginToggle();
        }
        // Returns the current document rather than the bundle's own, so it can be null.
        CFennocDoc* Document() const override { return CFennocDoc::GetDocument(); }

    private:
        shell::ribbon::CMFCRibbonUnitNumEdit* Edit(shell::flow::LengthEdit edit) const {
            // Any edit other than SpineWidth maps to the layout-length edit. The result is null
            // when the element is missing or is not a unit edit.
            const UINT id = edit == shell::flow::LengthEdit::SpineWidth
                                ? shell::flow::ID_SPINE_WIDTH_EDIT
                                : shell::flow::ID_LAYOUT_LENGTH_EDIT;
            return dynamic_cast<shell::ribbon::CMFCRibbonUnitNumEdit*>(
                shell::FindElement(&m_frame, static_cast<int>(id)));
        }

        CMainFrame& m_frame;
    };

    // Declared before the command objects that hold references to them, so they are constructed
    // first and destroyed last.
    CommandSide m_commandSide;
    FlowSide m_flowSide;
    LengthSide m_lengthSide;
    commands::FrameCommands m_commands;
    shell::flow::CNewDocumentFlow m_flow;
    shell::flow::CLayoutLengthCommands m_lengths;
};

// delete needs FileCommands to be a complete type, which it is in this file.
void CMainFrame::DeleteFileCommands(FileCommands* commands) {
    delete commands;
}

// The package dialog is marked as used whether or not a file was chosen. The check's fields are
// filled only when a document exists.
bool CMainFrame::DoPromptFileName(std::u16string& path, bool open) {
    dialogs::LocalPackageFiles files;
    dialogs::PackagePrompts prompts(m_messages);
    dialogs::CVqdFileDialog dialog(this, !open, files, prompts);
    if (const CFennocDoc* document = CFennocDoc::GetDocument(); document != nullptr) {
        dialog.Check().m_bHasDocument = true;
        dialog.Check().m_strDocumentPath = document->GetHeldPackagePath();
        dialog.Check().m_strPreviousPath = document->State().m_strPackagePath;
    }
    const bool chosen = dialog.DoModal(path) == IDOK;
    m_bPackageDialogUsed = true;
    return chosen;
}

// Rebuilds the bundle when there is none or the current document has changed, so every command
// object refers to the current document. Opening a second document therefore replaces the bundle
// and drops the old flow's state. With no document the result is null, and callers skip the
// command.
CMainFrame::FileCommands* CMainFrame::Commands() {
    CFennocDoc* document = CFennocDoc::GetDocument();
    if (document == nullptr) return nullptr;
    if (m_fileCommands == nullptr || &m_fileCommands->Document() != document) {
        m_fileCommands.reset(new FileCommands(*this, *document));
    }
    return m_fileCommands.get();
}

void CMainFrame::RunNewDocumentFlow(FlowCaller caller, FlowEntry entry) {
    if (FileCommands* commands = Commands()) commands->Flow().Run(caller, entry);
}

// An id with no entry gives an empty path, which returns false, as does having no document. A
// modified document is offered for saving first, and refusing stops the open.
bool CMainFrame::OpenRecentFile(int id) {
    const std::u16string path = m_recentFiles.ForCommand(id);
    FileCommands* commands = Commands();
    if (path.empty() || commands == nullptr) return false;
    CFennocDoc& document = commands->Document();
    if (document.IsModified() && document.SaveModified() == FALSE) return false;
    const bool opened = commands->Commands().OpenPackageFile(path);
    // A file that no longer opens leaves the list; one that opens joined
    // its front.
    if (!opened) m_recentFiles.Remove(static_cast<std::size_t>(id - shell::ID_FILE_MRU_FIRST));
    return opened;
}

// Each accessor goes through Commands(), so it can rebuild the bundle, and it returns null when
// there is no document.
commands::FrameCommands* CMainFrame::Operations::File() {
    FileCommands* commands = m_frame.Commands();
    return commands != nullptr ? &commands->Commands() : nullptr;
}

shell::flow::CNewDocumentFlow* CMainFrame::Operations::NewDocument() {
    FileCommands* commands = m_frame.Commands();
    return commands != nullptr ? &commands->Flow() : nullptr;
}

shell::flow::CLayoutLengthCommands* CMainFrame::Operations::Lengths() {
    FileCommands* commands = m_frame.Commands();
    return commands != nullptr ? &commands->Lengths() : nullptr;
}

// Matches the margin toggle id only for a ribbon button click or a menu event. Other event types
// that carry the same id are not treated as toggles.
bool CMainFrame::IsMarginToggle(const wxEvent& event) {
    return event.GetId() == static_cast<int>(shell::flow::ID_MARGIN_TOGGLE) &&
           (event.GetEventType() == wxEVT_RIBBONBUTTONBAR_CLICKED ||
            event.GetEventType() == wxEVT_MENU);
}

void CMainFrame::DispatchQueuedExceptMarginToggle() {
    // The events are moved out under the lock into unique_ptrs that delete each one after
    // dispatch. Dispatch then runs outside the lock, so handlers can queue new events.
    std::vector<std::unique_ptr<wxEvent>> waiting;
    {
        const wxCriticalSectionLocker lock(m_pendingEventsLock);
        if (m_pendingEvents != nullptr) {
            for (wxList::compatibility_iterator node = m_pendingEvents->GetFirst(); node;
                 node = node->GetNext()) {
                waiting.emplace_back(static_cast<wxEvent*>(node->GetData()));
            }
            // The list is emptied so the app's own pending-event pass does not dispatch the same
            // events a second time.
            m_pendingEvents->Clear();
        }
    }
    // Takes the frame off the app's list of handlers with pending events, because its queue has
    // just been drained.
    if (wxTheApp != nullptr) wxTheApp->RemovePendingEventHandler(this);
    for (const std::unique_ptr<wxEvent>& event : waiting) {
        // Queued margin toggles are dropped without being processed; every other event runs in its
        // original order.
        if (!IsMarginToggle(*event)) ProcessEvent(*event);
    }
}
