// A scripted frame for the frame's commands: its dialogs and questions
// answer from queues the test fills, and it records what it was asked to do.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/printsettings.h"
#include "fennocshell/commands/framecommands.h"
#include "win32/msgbox.h"

namespace commands_test {

// What the user does in the print settings dialog; true when it closed with
// OK.
using PrintUser = std::function<bool(dialogs::PrintSetModel&)>;

// The print settings as the frame's callback runs them, the dialog worked by
// user on its model over the document and the address list.
inline PrintSettingsCallback PrintSettingsOf(CFennocDoc& doc, PrintUser user) {
    // The document is captured by reference, so it must outlive the callback. The settings info
    // argument is ignored.
    return [&doc, user = std::move(user)](PRINTERINFO* printer, const PRINTSETTINGSINFO&,
                                          PrintAttribute* attribute, int* docPattern,
                                          int* variablePattern, BOOL blankSide) {
        dialogs::DocumentPrintSet document(doc);
        // The model is built over the printer the routine passes. Its last argument answers 0 for
        // any name.
        dialogs::PrintSetModel model(document, *printer,
                                     [](const std::u16string&) { return DWORD{0}; });
        const bool confirmed = user(model);
        // The user's answer and the model's state are written back through the attribute, pattern
        // and variable-pattern out-parameters.
        return dialogs::FinishPrintSettings(model, confirmed, *attribute, *docPattern,
                                            *variablePattern, blankSide);
    };
}

// Messages() returns the frame itself, so message-box calls made through it land in the same
// records.
class ScriptedFrame final : public commands::ICommandFrame, public IMessageBox {
public:
    // Records each question. The answer comes from the answers queue, or false, meaning cancel,
    // once the queue is empty.
    bool AskOkCancel(UINT textId) override {
        questions.push_back(textId);
        return Next(answers, false);
    }
    void ShowMessage(UINT textId) override { messages.push_back(textId); }
    IMessageBox& Messages() override { return *this; }
    // The category is dropped and only the code is recorded. Warnings are routed here too, so they
    // also appear in errors.
    int ShowErrorMessage(int /*category*/, int code) override {
        errors.push_back(code);
        return IDOK;
    }
    int ShowWarningMessage(int category, int code) override {
        return ShowErrorMessage(category, code);
    }
    Answer AskYesNoCancel(UINT /*textId*/) override { return Answer::Cancel; }
    int ShowText(const std::u16string& /*text*/, UINT /*style*/) override { return IDCANCEL; }
    // Only these two ids have text; any other id loads as empty.
    std::u16string LoadString(UINT id) override {
        if (id == commands::IDS_VARIABLE_MAIL_EXTENSION) return u"pdf";
        return id == IDS_PAPER_A4 ? u"A4" : u"";
    }
    bool PromptPackageFileName(std::u16string& path, bool) override { return Choose(path); }
    bool ChooseImportFile(int, std::u16string& path) override { return Choose(path); }
    // The encoding is set to UTF-8 even when the choice is cancelled.
    bool ChooseAddressFile(std::u16string& path, STRING_CODE& encoding) override {
        encoding = STRING_CODE_UTF8;
        return Choose(path);
    }
    // Records every path tested. Paths in held report that they cannot be opened exclusively.
    bool CanOpenExclusively(const std::u16string& path, bool) override {
        tested.push_back(path);
        return held.count(path) == 0;
    }
    std::u16string TemporaryFolder() override { return u"/tmp/env/"; }
    bool FileExists(const std::u16string& path) override { return files.count(path) != 0; }
    // Erasing the path makes a later FileExists answer false for it.
    void DeleteFile(const std::u16string& path) override {
        files.erase(path);
        deleted.push_back(path);
    }
    bool OpenDocumentFile(const std::u16string& path) override {
        opened.push_back(path);
        return openResult;
    }
    void ShowEmptyStart() override { ++emptyStarts; }
    // Records the count offered and consumes one scripted answer. With none left, the dialog
    // counts as cancelled and choice and index are left untouched.
    bool RunPrinterChoice(const PRINTER_INFO_MINIMUM*, DWORD count,
                          dialogs::PrinterChoiceModel::Choice& choice, int,
                          int& printerIndex) override {
        shownPrinterCounts.push_back(count);
        if (printerDialogs.empty()) return false;
        const PrinterDialog answer = printerDialogs.front();
        printerDialogs.pop_front();
        choice = answer.choice;
        printerIndex = answer.index;
        return true;
    }
    bool RunTraySettings(dialogs::CTraySettingModel& model) override {
        // The model is recorded as given, before the answer is applied. Only the envelope tray,
        // sheet tray and media type are copied from the answer.
        trayDialogs.push_back(model);
        if (!trayAnswer) return false;
        model.m_nEnvelopeTray = trayAnswer->m_nEnvelopeTray;
        model.m_nSheetTray = trayAnswer->m_nSheetTray;
        model.m_nMediaType = trayAnswer->m_nMediaType;
        return true;
    }
    PrintSettingsCallback PrintSettings() override { return printSettings; }
    bool RunEnvelopeImage(dialogs::CSelectEnvBackGroundImageModel& model) override {
        // The inputs are recorded whether or not an answer is scripted.
        imageDialogs.push_back(ImageDialogSeen{model.m_nImageId, model.m_pageSize,
                                               model.m_nEnvelopePaper,
                                               model.m_nEnvelopeOrientation});
        if (!imageAnswer) return false;
        model.m_nRegion = imageAnswer->region;
        model.m_nPastingType = imageAnswer->pasting;
        model.m_selection = imageAnswer->selection;
        return true;
    }
    int ZoomPercent() const override { return zoomPercent; }
    void SetEnvelopeImporting(bool importing) override { envelopeImporting.push_back(importing); }
    void ShowMailNavigation(bool, bool navigation, bool) override {
        mailNavigations.push_back(navigation);
        // Records the last value given to SetEnvelopeImporting at the time of this navigation, or
        // false if it was never set.
        importingAtNavigation.push_back(!envelopeImporting.empty() && envelopeImporting.back());
    }
    void HideAddressPane() override { ++addressPaneHidden; }
    void HideMailNavigation() override { ++mailNavigationHidden; }
    void DeleteViewSelection() override { ++selectionDeletes; }
    void EnterEditMode(EDITMODE mode) override {
        enteredModes.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void EndInsertTool() override { ++insertToolEnds; }

    // Scripts: the file dialogs' answers (empty: cancelled), the questions'
    // answers and the printer dialog's OKs (none left: cancelled).
    std::deque<std::u16string> choices;
    // Answers for AskOkCancel, consumed in order.
    std::deque<bool> answers;
    struct PrinterDialog {
        dialogs::PrinterChoiceModel::Choice choice;
        // The printer index the dialog reports; -1 unless the test sets one.
        int index = -1;
    };
    std::deque<PrinterDialog> printerDialogs;
    // The tray dialog's results; none: cancelled.
    std::optional<dialogs::CTraySettingModel> trayAnswer;
    // The print settings the print routine calls.
    PrintSettingsCallback printSettings;
    // The envelope image dialog's OK with its choices; none: cancelled.
    struct ImageAnswer {
        int region = 2;
        int pasting = 1;
        dialogs::SelectionRect selection{};
    };
    std::optional<ImageAnswer> imageAnswer;
    // Paths reported as not openable exclusively.
    std::set<std::u16string> held;
    // Paths FileExists reports as present; DeleteFile removes them.
    std::set<std::u16string> files;
    bool openResult = true;

    std::vector<UINT> questions;
    std::vector<UINT> messages;
    std::vector<int> errors;
    std::vector<std::u16string> tested;
    std::vector<std::u16string> deleted;
    std::vector<std::u16string> opened;
    std::vector<DWORD> shownPrinterCounts;
    std::vector<dialogs::CTraySettingModel> trayDialogs;
    std::vector<bool> mailNavigations;
    // The envelope-import flag as set, and as it stood at each navigation.
    int zoomPercent = 100;
    std::vector<bool> envelopeImporting;
    std::vector<bool> importingAtNavigation;
    // What the envelope image dialog was given.
    struct ImageDialogSeen {
        UINT imageId;
        DBLSIZE pageSize;
        int paper;
        int orientation;
    };
    std::vector<ImageDialogSeen> imageDialogs;
    // The edit modes entered, in order.
    std::vector<std::string> enteredModes;
    int emptyStarts = 0;
    int addressPaneHidden = 0;
    int mailNavigationHidden = 0;
    int selectionDeletes = 0;
    int insertToolEnds = 0;

private:
    template <typename T>
    static T Next(std::deque<T>& queue, T otherwise) {
        if (queue.empty()) return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
    // An empty scripted choice and an exhausted queue both count as a cancelled file dialog.
    bool Choose(std::u16string& path) {
        path = Next(choices, std::u16string());
        return !path.empty();
    }
};

}  // namespace commands_test
