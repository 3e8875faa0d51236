// The application's document: its view of the open package (page lists and
// mail groups, settings, marks and region frames), kept in step with the
// package through the invoker. It lives from the application's start to its
// end; the package behind it is replaced by each open and new document.
// UI thread only.
#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "asyncbridge/invoker.h"
#include "document/addresslist.h"
#include "document/docchanges.h"
#include "document/docservices.h"
#include "document/drawobj.h"
#include "document/editmode.h"
#include "document/mailrun.h"
#include "document/markset.h"
#include "document/pagesequence.h"
#include "document/printing.h"
#include "document/toolview.h"

// The string ids the document shows.
constexpr UINT IDS_NEW_DOCUMENT_TITLE = 142;
constexpr UINT IDS_SAVE_CHANGES = 10504;

// Messages of the application's error table the document raises.
constexpr int ERR_EXCHANGE_FILE = 144;
constexpr int ERR_TOO_MANY_ENCLOSURES = 1202;
constexpr int ERR_FILE_NOT_FOUND = 10000;
// A file of a kind this command does not take, or a package whose envelope
// paper the interface does not offer.
constexpr int ERR_UNSUPPORTED_FILE = 10003;
constexpr int ERR_FILE_IN_USE = 10009;

// Where an imported form image goes: its area, the part of the page cut
// out, the offset of pasting type 2 on the whole sheet and the rectangle it
// is pasted into (display pixels).
struct FormImagePlacement {
    REGIONTYPE region;
    DBLRECT cut;
    POINT_2D offset;
    PASTINGTYPE pasting;
    DBLRECT paste;
};

// The platform's version and copyright, as the about box shows them.
struct PlatformVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
    std::u16string copyright;
};

// The settings the new-document flow chose for a new package.
struct NEWDOCSETTINGS {
    INPUTTRAY envelopeTray;
    ORIENTATION orientation;
    PERFORATION perforation;
    PAPERSIZE envelopePaper;
    PAPERSIZE enclosurePaper;
    INPUTTRAY enclosureTray;
    MEDIATYPE enclosureMedia;
    DUPLEXTYPE enclosureDuplex;
    DOCPATTERNTYPE docPattern;
    int paperFinish = 0;  // the finish button the user clicked
};

namespace docjobs {
class OpenJob;
}

// What the document keeps of the package besides its lists, marks and mails, as
// the views and the frame read it (CFennocDoc::State).
struct DocumentState {
    int m_nMarginSide = 0;  // 0: the margin is on the left, 2: on top
    // The page rectangle last marked in an area window (press point, then
    // release point).
    RECT m_rcSpecifyArea{};
    MARGIN m_margin{};
    // Kept for the frame and the views; zeroed by the reset.
    double m_dSpineWidth = 0;
    struct LayoutBlock {
        double referenceLengths[2];
        double length;
        int paperCode;
    };
    LayoutBlock m_layoutBlock{};
    BOOL m_bSetUp = FALSE;
    BOOL m_bVariableMail = FALSE;
    DOCPATTERNTYPE m_nDocPattern{};
    PAPERSIZE m_envelopePaper{};
    PAPERSIZE m_enclosurePaper{};
    ORIENTATION m_nEnvOrientation{};
    PERFORATION m_nPerforation{};
    INPUTTRAY m_nEnvelopeTray = static_cast<INPUTTRAY>(4);
    INPUTTRAY m_nEnclosureTray{};
    MEDIATYPE m_nMediaType{};
    int m_nPaperFinish = 0;  // as the new-document flow chose it
    // The package that was open when the new-document flow started over,
    // which the package file dialog may open although it is in use.
    std::u16string m_strPackagePath;
};

class CFennocDoc : private CPageSequence,
                   private DocumentState,
                   private IPageSource,
                   private IMailRunHost {
public:
    // Initialises the invoker (which must then be usable) and has it create
    // an empty package.
    explicit CFennocDoc(DocServices services);
    ~CFennocDoc() override;
    CFennocDoc(const CFennocDoc&) = delete;
    CFennocDoc& operator=(const CFennocDoc&) = delete;

    // The document, the last one constructed; null once it is gone.
    static CFennocDoc* GetDocument();

    // Package life cycle.
    BOOL OnOpenDocument(const std::u16string& path);
    BOOL OnSaveDocument(const std::u16string& path);
    void OnCloseDocument();
    // The save prompt: TRUE to go on (saved or discarded), FALSE to stay.
    BOOL SaveModified();
    // Save (replace: the document takes the new name) and Save As a copy,
    // both asking for the name.
    BOOL DoSave(const std::u16string& path, BOOL replace);
    // Saves to the document's file, asking for a name only when it has none.
    BOOL DoFileSave();
    void ResetDocument();
    // What the document holds: variable-mail pages (mail pages without the
    // enclosure and envelope pages of the other patterns), enclosure pages,
    // envelope pages.
    bool HasVariableMail() const;
    bool HasEnclosures() const { return !GetPageList(PAGELIST_ENCLOSURE).empty(); }
    bool HasEnvelopes() const { return !GetPageList(PAGELIST_ENVELOPE).empty(); }
    // The page lists filled from the package (CPageSequence's, with the
    // package as the source).
    using CPageSequence::LoadEnclosurePages;
    using CPageSequence::LoadFormImages;
    using CPageSequence::LoadMailPages;
    void LoadMailPages() { LoadMailPages(*this); }
    void LoadEnclosurePages() { LoadEnclosurePages(*this); }
    void LoadFormImages() { LoadFormImages(*this); }
    static std::u16string GetFileTitle(const std::u16string& path);

    // The marks and region frames with their selection.
    CMarkSet& MarkSet() noexcept { return m_markSet; }
    const CMarkSet& MarkSet() const noexcept { return m_markSet; }
    // The address list with the column and row shown.
    CAddressList& Addresses() noexcept { return m_addresses; }
    const CAddressList& Addresses() const noexcept { return m_addresses; }
    // Printing, the application profile and the printer in use.
    CPrinting& Printing() noexcept { return m_printing; }
    const CPrinting& Printing() const noexcept { return m_printing; }
    // The mails and the page edits of the page lists.
    CMailRun& MailRun() noexcept { return m_mailRun; }
    const CMailRun& MailRun() const noexcept { return m_mailRun; }
    // The observer hears of every change after the frame's views and the
    // observers that subscribed before it, for as long as the returned
    // object lives.
    [[nodiscard]] DocSubscription Subscribe(IDocObserver& observer) {
        return DocSubscription(m_changes, observer);
    }
    // Envelope pages and form layouts drawn in the background for the
    // page-image cache, as jobs of owner (ClearOwnedThreadTask); callback
    // takes the drawn page, and the discarded job. False when nothing was
    // queued (no callback will come).
    bool DrawEnvelopeAsync(HDC dc, UINT pageId, double zoom, ENVELOPCALLBACK callback,
                           ENVELOPCALL_PARAM param, int mail, bool plainTurn, int rotation,
                           const void* owner = nullptr);
    bool DrawFormLayoutAsync(HDC dc, double zoom, ORIENTATION orientation, REGIONTYPE firstRegion,
                             REGIONTYPE drawRegion, FORMLAYOUTCALLBACK callback,
                             FORMLAYOUTCALL_PARAM param, const void* owner = nullptr);
    // An enclosure page (its position in the mail) and the first page of
    // the form image not yet given to an area, drawn likewise; callback
    // takes the drawn page, and the discarded job.
    void DrawEnclosureAsync(HDC dc, double zoom, int page, ENCLOSURECALLBACK callback,
                            ENCLOSURECALL_PARAM param, int mail, int rotation,
                            const void* owner) const;
    void DrawFormImageAsync(HDC dc, double zoom, FORMIMAGECALLBACK callback,
                            FORMIMAGECALL_PARAM param, const void* owner) const;
    // The queued jobs of owner discarded, their discard callbacks run here
    // before the call returns; nothing once the invoker is gone. Waits for a
    // running job of owner unless told not to (its end reaches the owner).
    static void DiscardDrawJobs(const void* owner, bool waitForRunning = true);
    // The form image of an area (front, back, whole sheet); 0 for none.
    // Read once until the form images or the package change, so that a
    // paint asks the platform nothing.
    UINT GetFormImageId(REGIONTYPE region) const;
    // An import task run under the progress dialog over an import record
    // of path, which param's document member names; a failure's error pair
    // posted. resultData gets the end message's data. False when the file
    // was refused (reported already) or the job failed.
    template <typename Param>
    bool RunImportTask(const std::u16string& path, PROGRESSTASK task, Param param,
                       void** resultData) {
        return RunImportRecord(path, task, &param, param.document, resultData);
    }
    // The text of an area of a page (an enclosure page of the first mail,
    // or pdfPage's page page) as the platform reads it; the length read,
    // text malloc'ed for the caller.
    long ReadPageText(unsigned int pdfPage, unsigned int page, RECT area, WCHAR** text) const;
    // The tray of enclosure pages (each its sheet's first page), then
    // HINT_PAGE_TRAY_CHANGED.
    void SetEnclosurePageTrays(std::span<const int> pages, INPUTTRAY tray);

    // The main frame's edit mode.
    EDITMODE GetEditMode() const { return m_nEditMode; }

    // The edit mode: what the frame edits, where a mark goes and which
    // region frame the package keeps. HINT_EDIT_MODE_CHANGED when it changed.
    void SetEditMode(EDITMODE mode);
    // A new package's settings into the package and the document; TRUE.
    BOOL ApplyNewDocumentSettings(const NEWDOCSETTINGS& settings);

    // What the frame's commands and dialogs change, each into the package
    // and the document, ending with its hint.
    // The spine width (96-DPI pixels): HINT_SPINE_WIDTH_CHANGED.
    void SetSpineWidth(double width);
    // The margin: HINT_MARGIN_CHANGED.
    void SetMargin(const MARGIN& margin);
    // The envelope tray, the trays of the first enclosure sheets (the first
    // page of each takes its sheet's tray) and the enclosure media; the
    // package's envelope tray and media once set up (HINT_TRAYS_CHANGED),
    // then HINT_PAGE_TRAY_CHANGED.
    void ApplyTraySettings(INPUTTRAY envelopeTray, const std::vector<INPUTTRAY>& sheetTrays,
                           MEDIATYPE media);
    // The trays the package keeps.
    INPUTTRAY GetEnvelopeInputTray() const;
    INPUTTRAY GetEnclosureInputTray() const;
    // The tray the package keeps for an enclosure page (-2 none, -1 on
    // failure): read once and kept until the document changes the trays or
    // the package, so that a paint does not wait for a page being drawn.
    int GetEnclosurePageTray(int page) const;
    // The pages of every mail together.
    int GetAllPageCount() const;
    // The package prints the enclosure pages on both sides.
    bool PrintsEnclosuresTwoSided() const;
    // What the views and the frame choose: the area marked last and the
    // package open when the new-document flow started over.
    void SetSpecifyArea(RECT area) { m_rcSpecifyArea = area; }
    void SetStartOverPackage(const std::u16string& path) { m_strPackagePath = path; }
    // The pages of a file to import, counted by the platform under the
    // progress dialog; 0 when it has none or the count failed (posted).
    int CountImportPages(const std::u16string& path);
    // A PDF page imported as the form image not yet given to an area; size
    // receives the page's size in twips. FALSE when the file was refused or
    // the job failed (posted).
    BOOL ImportFormImage(const std::u16string& path, DBLSIZE& size);
    // The id of the form image not yet given to an area; 0 for none.
    UINT GetUnassignedFormImageId();
    bool HasFormImages();
    // The form image of an area out of the package.
    void DropFormImage(REGIONTYPE region);
    // An area's form image and region frames taken away; false when the
    // area has no image.
    bool ClearFormImageArea(REGIONTYPE region);
    // The newest form image given to its area; HINT_MAILS_CHANGED when that
    // area is the one edited, whose pages are then drawn again.
    void PlaceFormImage(const FormImagePlacement& placement);
    // An empty package in place of none, for a document not set up; the
    // page lists, mail groups and address list emptied with it.
    void CreateEmptyPackage();
    // The enclosure page trays beyond the pages dropped.
    void DropTraysBeyondLimit();
    // The platform's version and copyright; false without an invoker.
    static bool ReadPlatformVersion(PlatformVersion& version);
    // The window the platform's error messages are posted to (null: none).
    static void SetErrorWindow(HWND window);
    static HWND GetErrorWindow();
    // The platform's last error pair posted to the frame, which shows it
    // when the message arrives.
    static void PostLastPlatformError();

    void SetModifiedFlag(BOOL modified = TRUE) noexcept { m_bModified = modified; }
    BOOL IsModified() const noexcept { return m_bModified; }
    const std::u16string& GetPathName() const noexcept { return m_strPathName; }
    const std::u16string& GetTitle() const noexcept { return m_strTitle; }
    void SetTitle(const std::u16string& title) { m_strTitle = title; }
    // The main window's title (HINT_TITLE_CHANGED).
    const std::u16string& GetWindowText() const noexcept { return m_strWindowText; }
    // The enclosures' duplex the status bar shows (HINT_PAPER_CHANGED).
    DUPLEXTYPE GetDuplexType() const noexcept { return m_nDuplexType; }
    // The package path whose in-use test passed last: an open of it is not
    // tested again.
    const std::u16string& GetRememberedPackagePath() const noexcept { return m_strRememberedPath; }
    void RememberPackagePath(const std::u16string& path) { m_strRememberedPath = path; }
    // The file the package library holds locked for the document's package:
    // the one opened or saved last, also once the document was reset; empty
    // once an empty package took its place.
    const std::u16string& GetHeldPackagePath() const noexcept { return m_strHeldPath; }
    // Whether path names that file (the same file by any name): this program
    // holds it, so it opens and saves again although it is locked.
    bool HoldsPackageFile(const std::u16string& path) const;

    // The busy cursor while the returned object lives.
    [[nodiscard]] ScopedWaitCursor WaitCursor() const {
        return ScopedWaitCursor(m_services.waitCursor);
    }

    // What the views, the dialogs and the frame read of the document: its
    // settings and its page lists, which they change only through methods.
    const DocumentState& State() const noexcept { return *this; }
    const CPageSequence& Pages() const noexcept { return *this; }
    // Tests set the document up in place, and send the hint a real change
    // of what they set would send.
    DocumentState& StateForTests() noexcept { return *this; }
    void PublishForTests(UPDATEHINT hint) { Hint(hint); }
    CPageSequence& PagesForTests() noexcept { return *this; }

private:
    // IPageSource: the invoker's calls of the same names.
    int ZT7_GetMailCount() override;
    int ZT7_GetMailPageCount(int mail) override;
    void* ZT7_CreatePageAttributeObj(UINT pageNumber) override;
    bool ZT7_DeletePageAttributeObj(void* object) override;
    bool ZT7_GetPageAttributeM(void* object, UINT& id, int& value, MAILPAGETYPE& type,
                               int& mail) override;
    int ZT7_GetFormImageCount() override;
    bool ZT7_GetFormImageAttribute(void* object, UINT& id, int& value, REGIONTYPE& region,
                                   int& number) override;
    // IMailRunHost.
    void MailsModified() override { SetModifiedFlag(); }
    int EnclosureLimit() override { return m_printing.GetMaxEnclosurePages(); }
    std::size_t AddressRows() const override { return m_addresses.GetList().GetRowCount(); }

    CZT7Invoker& Invoker() const;
    void Hint(UPDATEHINT hint, const CUpdateInfo* info = nullptr);
    // The enclosure page trays read are read again when next asked.
    void ForgetPageTrays() { m_pageTrays.clear(); }
    // The form image ids read are read again when next asked.
    void ForgetFormImageIds() { m_formImageIds.clear(); }
    // The error box of code, through the message boxes.
    void ShowError(int code);
    // Whether the file can be opened (0) or the error to show.
    int CheckPackageFile(const std::u16string& path);
    // The package the open job read taken into the document and shown: 0,
    // or the document reset and LoadFromPackage's failure.
    int TakeOpenedPackage(const std::u16string& path, docjobs::OpenJob& job);
    // Rebuilds the document from the package just opened, with the mail
    // pages the open read; 0, -1 (a pattern it does not know) or the error
    // code to show.
    int LoadFromPackage(docjobs::OpenJob& job);
    // The page lists, mail groups and address list of the package before
    // emptied, so that an open starts from the new package alone.
    void ForgetPackageContent();
    int LoadPagesOfPattern(docjobs::OpenJob& job, int limit, BOOL& addressesLoaded);
    int BuildMailsIfSplit(docjobs::OpenJob& job, int limit, BOOL addressesLoaded);
    void SetTitles(const std::u16string& title);
    FORMLAYOUTATTRIBUTE ReadFormLayout(REGIONTYPE region);
    // RunImportTask: record is set to the new import record.
    bool RunImportRecord(const std::u16string& path, PROGRESSTASK task, void* param, void*& record,
                         void** resultData);
    // What the address list asks of the document.
    AddressListHooks AddressHooks();

    DocServices m_services;
    CDocChanges m_changes;
    CMarkSet m_markSet{*this, m_changes};
    CMailRun m_mailRun{{*this, *this, *this, m_changes, m_services, *this}};
    EDITMODE m_nEditMode = EDITMODE_PAGE;
    BOOL m_bModified = FALSE;
    std::u16string m_strPathName;
    std::u16string m_strTitle;
    std::u16string m_strWindowText;
    std::u16string m_strRememberedPath;
    std::u16string m_strHeldPath;
    DUPLEXTYPE m_nDuplexType = DUPLEXTYPE_NONE;
    // The enclosure page trays as read from the package, by page number.
    mutable std::map<int, int> m_pageTrays;
    // The form image ids as read from the package, by region.
    mutable std::map<REGIONTYPE, UINT> m_formImageIds;
    // The parts that read the document's title, settings, pages and marks.
    CAddressList m_addresses{m_services, m_changes, *this, *this, AddressHooks()};
    CPrinting m_printing{m_services, m_changes,
                         PrintSources{*this, *this, m_markSet, m_addresses, m_strTitle}};
};
