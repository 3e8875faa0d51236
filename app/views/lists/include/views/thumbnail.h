// The thumbnail view's logic: it owns the navigation list, passes it the
// mouse and turns what the list answers into the selection kind the commands
// and the ribbon rely on, shows the selected page in the main view, and
// carries the page commands: the input tray of enclosure pages, moving,
// adding and deleting pages of a common-enclosure document, and adding and
// deleting the head and tail pages of a variable-mail document. One way
// round: the commands change the document, and the document's hint, passed
// here by the window, sets the rows, the selection and the page shown.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/docservices.h"
#include "views/navlist.h"
#include "views/pagecommandids.h"

class CFennocDoc;

// Texts and errors of the commands.
constexpr UINT IDS_REPLACE_VM_PAGES = 113;
constexpr UINT IDS_DELETE_PAGES = 10501;
constexpr int ERR_VM_PAGE_COUNTS = 112;
constexpr int ERR_NO_VM_PAGES = 159;
constexpr int ERR_DELETE_ALL_PAGES = 1203;
constexpr int ERR_DELETE_NOT_ENCLOSURE = 1210;
constexpr int ERR_ENVELOPE_TRAY = 10013;

// The selection kinds.
constexpr int kSelectionEnvelope = 0;
constexpr int kSelectionEnclosures = 1;
constexpr int kSelectionNone = 2;

// What GetVmPageSelection finds in the selection.
constexpr int kVmSelectionHead = 1;
constexpr int kVmSelectionTail = 2;
constexpr int kVmSelectionBoth = 3;
constexpr int kVmSelectionOther = 4;

// The windows the commands use.
class IThumbnailUi {
public:
    // The error boxes.
    virtual IMessageBox& Messages() = 0;
    // OK and Cancel; true for OK. Information icon, or the warning icon.
    virtual bool AskOkCancel(UINT textId, bool warning) = 0;
    // The page-number dialogs (upper limit given); true for OK.
    virtual bool AskMoveTo(int limit, int& number) = 0;
    virtual bool AskAddTo(int limit, int& number) = 0;
    // The variable-mail dialogs, choice 0 head and 1 tail, preset by the
    // caller; true for OK.
    virtual bool AskVmAdd(int& choice) = 0;
    virtual bool AskVmDelete(int& choice) = 0;
    // The file-open dialog of the add commands; false when cancelled.
    virtual bool ChooseImportFile(std::u16string& path) = 0;
    // Displayed page number of the current mail in the main view, when the
    // document has one.
    virtual void ShowPage(bool envelopePage, int number) = 0;
    // After pages were deleted: the frame's commands enabled, the ribbon's
    // context categories hidden and the ribbon redrawn.
    virtual void ResetRibbon() = 0;

protected:
    ~IThumbnailUi() = default;
};

// A tray command's state.
struct TrayCommandState {
    bool enabled = true;
    bool checked = false;
    UINT textId = 0;  // 0: the command's own text
};

class ThumbnailCommands final {
public:
    explicit ThumbnailCommands(IThumbnailUi& ui, int dpi = 96);

    void SetDocument(CFennocDoc* doc);
    NavigationList& List() { return m_list; }
    const NavigationList& List() const { return m_list; }

    // A document hint: the list, the tray checks, the selection and the page
    // shown follow the document; what the list's window then does with its
    // cache and rows.
    NavUpdate OnUpdate(UPDATEHINT hint);
    // The list's mouse: a press, release or right press that sets the
    // selection shows its page; a drop moves the dropped pages.
    void OnListPress(POINT client, UINT keys);
    void OnListRelease(POINT client, UINT keys);
    void OnListRightPress(POINT client);
    void OnListDrop();
    // A right press on the view, or on the list before it selects.
    void OnRightPress() { m_nSelectionKind = kSelectionNone; }
    // The pages the navigation shows; the list starts again from the first
    // enclosure page: what its window then does.
    NavUpdate SetNavigationKind(int kind);
    // A command: true when the view handles it.
    bool OnCommand(UINT id);
    bool IsCommandEnabled(UINT id);
    TrayCommandState GetTrayCommandState(int tray, bool compositionFlag0,
                                         bool compositionFlag1) const;
    // The Delete key while the view is visible.
    void OnDeleteKey();

    int GetVmPageSelection() const;

    void OnTrayCommand(int tray);
    void OnSelectAll();
    void MoveSelectedPages();
    void AddPagesFromFile();
    void AddVariableMailPages();
    void DeleteSelectedPages();
    void DeleteVariableMailPages();

    std::array<int, 5> m_bTrayChecked{};
    int m_nSelectionKind = kSelectionNone;
    int m_nNavigationKind = 0;

private:
    // Where the selection goes when the document's mails change next: the
    // enclosure entry at a position of a mail, after a delete.
    struct EntryPlace {
        int group = 0;
        int position = 0;
    };

    // The selection's kind, tray checks and page after the list set it;
    // a right press shows no page of a selection of several.
    void OnSelChange(bool rightPress);
    void OnPageDrop(const NAVDROPINFO& drop);
    void RefreshTrayChecks();
    void ShowSelectedPage(bool rightPress = false);
    // After the mails changed: the selection at the place it had, or at the
    // place a delete asked for.
    void SelectAfterMailsChanged();
    // Runs the document's delete; the selection goes to place.
    void DeleteThenSelect(const EntryPlace& place, const std::function<void()>& remove);
    void DeletePages();
    void AddPages();
    int SheetOf(const SELPAGEINFO& entry) const;
    int FirstMailEntries() const;
    std::vector<UINT> SelectedPageIds(bool withEnvelope) const;
    // The file dialog and the test that the file can be read (the error
    // shown when it cannot).
    enum class FileChoice { Chosen, Cancelled, Refused };
    FileChoice ChooseReadableFile(std::u16string& path);

    CFennocDoc* m_doc = nullptr;
    IThumbnailUi& m_ui;
    NavigationList m_list;
    std::optional<EntryPlace> m_selectAfterDelete;
};
