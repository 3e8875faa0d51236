// The thumbnail view's logic: it owns the navigation list, turns the list's
// notifications into the selection kind the commands and the ribbon rely on,
// shows the selected page in the main view, and carries the page commands:
// the input tray of enclosure pages, moving, adding and deleting pages of a
// common-enclosure document, and adding and deleting the head and tail pages
// of a variable-mail document. Its window forwards commands and hints here.
#pragma once

#include <array>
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
    // The list repainted; reset: its cache and rows restarted first.
    virtual void RepaintList(bool reset) = 0;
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

class ThumbnailCommands final : public INavigationParent {
public:
    ThumbnailCommands(IProgressRunner& progress, IThumbnailUi& ui, int dpi = 96);

    void SetDocument(CFennocDoc* doc);
    NavigationList& List() { return m_list; }
    const NavigationList& List() const { return m_list; }

    // A document hint; what the list's window then does with its cache.
    NavUpdate OnUpdate(UPDATEHINT hint);
    // A right press on the view or the list.
    void OnRightPress() override { m_nSelectionKind = kSelectionNone; }
    // A command: true when the view handles it.
    bool OnCommand(UINT id);
    bool IsCommandEnabled(UINT id);
    TrayCommandState GetTrayCommandState(int tray, bool compositionFlag0,
                                         bool compositionFlag1) const;
    // The Delete key while the view is visible.
    void OnDeleteKey();

    void RefreshPageList(BOOL reset);
    void RefreshTrayChecks();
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
    void OnNavigationNotify(const NMNAVIGATION& note) override;
    void OnSelChange(const NAVSELINFO& selection);
    void OnPageDrop(const NAVDROPINFO& drop);
    void DeletePages();
    void AddPages();
    int SheetOf(const SELPAGEINFO& entry) const;
    int FirstMailEntries() const;
    std::vector<UINT> SelectedPageIds(bool withEnvelope) const;
    // The file dialog and the test that the file can be read (the error
    // shown when it cannot).
    enum class FileChoice { Chosen, Cancelled, Refused };
    FileChoice ChooseReadableFile(std::u16string& path);
    void SelectAfterDelete(int group, int position);

    CFennocDoc* m_doc = nullptr;
    IProgressRunner& m_progress;
    IThumbnailUi& m_ui;
    NavigationList m_list;
};
