// The main frame's package, printer and import commands and the envelope
// image command, over the document, the frame's content flags and the
// frame's windows. Each command changes the document only once what would
// replace its content is known to be there.
#pragma once

#include <string>

#include "document/fennocdoc.h"
#include "fennocshell/commands/commandframe.h"

namespace commands {

class FrameCommands {
public:
    FrameCommands(CFennocDoc& document, shell::FrameContent& content, ICommandFrame& frame)
        : m_doc(document), m_content(content), m_frame(frame) {}

    // The package file dialog, the save question, the in-use test, then the
    // document's open; a failed open leaves the empty start state. False
    // when the user turned back: the dialog or the save question cancelled.
    bool OnFileOpen();
    // The document saved to its package, or to one the user chooses.
    void OnFileSave();
    void OnFileSaveAs();
    // The document's open of a package the user chose, its changes already
    // saved or given up; a failed open leaves the empty start state.
    bool OpenPackageFile(const std::u16string& path);
    // The printer choice; the choice is committed once the user has
    // accepted it (also the QR driver question).
    void OnPrinterProperties();
    // The variable mails replaced by a chosen file's pages; a file that
    // cannot be imported lets the user choose again.
    void OnImportVariableMail();
    // The enclosure pages replaced by a chosen file's pages, at most as many
    // as a mail may hold.
    void OnImportEnclosure();
    // The envelope tray, the trays of the first six enclosure sheets and the
    // enclosure media into the document (and the package once set up).
    void OnTraySettings();
    // The envelope pages replaced by a chosen file's pages.
    void OnImportEnvelope();
    // The address list replaced by a chosen CSV file.
    void OnImportAddressList();
    // The composed envelope printed into a temporary PDF file that becomes
    // the envelope pages.
    void OnCreateEnvelopeImage();
    // The document's print routine with the frame's print settings.
    BOOL OnFilePrint();
    // A PDF page imported as a form image and given to the envelope area
    // the user chooses; the areas it replaces are cleared only then.
    void OnImportFormImage();

    // The name of the temporary envelope image in its folder.
    static constexpr char16_t kEnvelopeImageName[] = u"tmpEnvImage.pdf";

private:
    // The envelope pages replaced by those of path, the old ones deleted
    // only once the new ones are in. Whether the document then holds the
    // new pages.
    bool ReplaceEnvelopePages(const std::u16string& path);
    // One choice of a variable-mail file; false when the user should choose
    // again.
    bool ImportVariableMailOnce();
    // The enclosure pages of path in place of the old ones, when it has
    // pages within the limit and the job succeeds; whether the document then
    // holds them.
    bool ReplaceEnclosurePages(const std::u16string& path);
    bool ReplaceVariableMails(const std::u16string& path, bool replacing);
    void KeepMarksOfColumns(int columns);
    void ClearOpenedContent();
    std::u16string EnclosurePaperText();
    void AssignFormImage(const dialogs::CSelectEnvBackGroundImageModel& choice);
    void ShowFormImageRegion(REGIONTYPE region, const DBLRECT& paste);
    bool CommitPrinterChoice(const PRINTER_INFO_MINIMUM* printers, DWORD count,
                             const dialogs::PrinterChoiceModel::Choice& choice, int index);

    CFennocDoc& m_doc;
    shell::FrameContent& m_content;
    ICommandFrame& m_frame;
};

// The part of the page cut out: with pasting type 1 held to the area's size
// about the selection's middle.
DBLRECT ComputeCutRect(const dialogs::SelectionRect& selection, REGIONTYPE region,
                       PASTINGTYPE pasting, ORIENTATION orientation, PAPERSIZETYPE paper);
// Where the cut goes in the area: with pasting type 1 centred in its size,
// otherwise scaled to fit (the whole sheet into its paste box, then moved
// by the sheet's margins).
DBLRECT ComputePasteRect(const DBLRECT& cut, REGIONTYPE region, PASTINGTYPE pasting,
                         ORIENTATION orientation, PERFORATION perforation, PAPERSIZETYPE paper);
// The whole sheet's offset for pasting type 2 by how the paper is finished.
POINT_2D WholeSheetOffset(PAPERSIZETYPE paper, int paperFinish);

// The save question before the document's content is replaced, asked only
// of a set-up, modified document; false when the user cancelled or the save
// failed.
bool SaveModified(CFennocDoc& document);
// Whether the extension of path (after the last dot of its file name)
// equals extension, in any case.
bool HasExtension(const std::u16string& path, std::u16string_view extension);

}  // namespace commands
