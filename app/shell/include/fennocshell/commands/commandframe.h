// What the main frame's file, print and import commands keep and what they
// ask of the frame's windows. The commands are plain code over the document;
// the frame implements ICommandFrame with its dialogs, panes and ribbon.
// UI thread only.
#pragma once

#include <string>

#include "dialogs/envimage.h"
#include "dialogs/printerchoice.h"
#include "dialogs/traysettings.h"
#include "document/docservices.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "fennocshell/framecontent.h"
#include "piececore/addresscsv.h"
#include "piececore/printers.h"

namespace commands {

// Questions, messages and errors of the commands.
inline constexpr UINT ASK_QR_DRIVER = 114;
inline constexpr UINT ASK_REPLACE_VARIABLE_MAIL = 1124;
inline constexpr UINT ASK_REPLACE_ENCLOSURES = 40003;
inline constexpr UINT ASK_REPLACE_ENVELOPES = 40005;
inline constexpr UINT ASK_REPLACE_ADDRESS_LIST = 1208;
inline constexpr UINT ASK_KEEP_MARKS = 146;
inline constexpr UINT MSG_VARIABLE_MAIL_REPLACED = 105;
// The extension (without its dot) variable-mail and form-image files have.
inline constexpr UINT IDS_VARIABLE_MAIL_EXTENSION = 40039;
// The file filters of the imports.
inline constexpr int FILTER_VARIABLE_MAIL = 3;
inline constexpr int FILTER_ENCLOSURE = 5;
inline constexpr int FILTER_ENVELOPE = 6;
inline constexpr int FILTER_FORM_IMAGE = 4;

class ICommandFrame {
public:
    // Message boxes: a question with OK and Cancel (true for OK), a message
    // with OK, the error boxes.
    virtual bool AskOkCancel(UINT textId) = 0;
    virtual void ShowMessage(UINT textId) = 0;
    virtual IMessageBox& Messages() = 0;
    virtual std::u16string LoadString(UINT id) = 0;

    // File choices; false when cancelled.
    virtual bool PromptPackageFileName(std::u16string& path, bool open) = 0;
    virtual bool ChooseImportFile(int filterKind, std::u16string& path) = 0;
    virtual bool ChooseAddressFile(std::u16string& path, STRING_CODE& encoding) = 0;
    // Whether the file opens for reading with readers (denyReaders) or
    // writers denied to others.
    virtual bool CanOpenExclusively(const std::u16string& path, bool denyReaders) = 0;
    // The folder the envelope image is printed into.
    virtual std::u16string TemporaryFolder() = 0;
    virtual bool FileExists(const std::u16string& path) = 0;
    virtual void DeleteFile(const std::u16string& path) = 0;

    // The document's package opened through the document template.
    virtual bool OpenDocumentFile(const std::u16string& path) = 0;
    // After a failed open: status bar, panes and ribbon back to the start
    // state, the document abandoned.
    virtual void ShowEmptyStart() = 0;

    // The printer choice dialog on the target printers: true for OK, with
    // choice and printerIndex (-1: none chosen) set.
    virtual bool RunPrinterChoice(const PRINTER_INFO_MINIMUM* printers, DWORD count,
                                  dialogs::PrinterChoiceModel::Choice& choice,
                                  int minEnclosureSheets, int& printerIndex) = 0;
    // The tray settings dialog on the model the command filled (the frame
    // initialises it from the document); true for OK, the results set.
    virtual bool RunTraySettings(dialogs::CTraySettingModel& model) = 0;
    // The settings callback of the document's print routine: the print
    // settings dialog with its mail selection and confirmation.
    virtual PrintSettingsCallback PrintSettings() = 0;
    // The envelope background image dialog on the model the command filled;
    // true for OK, the area, pasting type and selection set.
    virtual bool RunEnvelopeImage(dialogs::CSelectEnvBackGroundImageModel& model) = 0;

    // The zoom the status bar shows, and the frame's flag that makes the
    // mails' zoom 50 while an envelope import rebuilds them.
    [[nodiscard]] virtual int ZoomPercent() const = 0;
    virtual void SetEnvelopeImporting(bool importing) = 0;

    // Panes and views after an import.
    virtual void ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane) = 0;
    virtual void HideAddressPane() = 0;
    // The navigation pane hidden and the ribbon back to the categories of a
    // document without mails.
    virtual void HideMailNavigation() = 0;
    virtual void DeleteViewSelection() = 0;
    // The edit mode of a panel or the sheet entered, after a form image
    // went to its region.
    virtual void EnterEditMode(EDITMODE mode) = 0;
    // The main view's rectangle tool put away: a click selects again.
    virtual void EndInsertTool() = 0;

protected:
    ~ICommandFrame() = default;
};

}  // namespace commands
