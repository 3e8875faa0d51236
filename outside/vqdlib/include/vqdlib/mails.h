// Mails, their pages and the content references that tie a page (or a form
// image) to a page of a PDF source. Mails and pages are counted from 0 unless
// stated; an index out of range fails with E_INVALIDARG.
#pragma once

#include "vqdlib/fwd.h"
#include "vqdlib/types.h"

// The ordered mails of a document, and an input tray per enclosure page
// number (from 1).
struct IMailList : IUnknown {
    virtual HRESULT GetMail(LONG index, IMail** mail) = 0;
    // Appends an empty mail and gives it.
    virtual HRESULT AddMail(IMail** mail) = 0;
    virtual HRESULT DeleteMail(LONG index) = 0;
    virtual HRESULT DeleteAllMails() = 0;
    // Takes the mail at from out and puts it back at to.
    virtual HRESULT MoveMail(LONG from, LONG to) = 0;
    // The index of a mail of this list; VQD_E_NOTFOUND for a mail that is no
    // longer in it.
    virtual HRESULT IndexOfMail(IMail* mail, LONG* index) = 0;
    virtual HRESULT GetCount(LONG* count) = 0;
    // The tray entry of an enclosure page number; an entry whose number is 0
    // when no tray is stored for it.
    virtual HRESULT GetEnclosureTray(LONG pageNumber, ITrayEntry** entry) = 0;
    // pageNumber from 1; the tray is stored unchanged.
    virtual HRESULT SetEnclosureTray(LONG pageNumber, INPUTTRAY tray) = 0;
    // Drops the tray entries of page numbers above maxPage.
    virtual HRESULT DeleteTraysAbove(LONG maxPage) = 0;
    // The pages of all mails; when duplex is VARIANT_TRUE each mail counts as
    // an even number of pages (a blank back side after an odd last page).
    virtual HRESULT GetTotalPageCount(VARIANT_BOOL duplex, LONG* count) = 0;

protected:
    ~IMailList() = default;
};
inline constexpr IID IID_IMailList{
    0x18df35f7, 0xc1aa, 0x4f7d, {0x86, 0xbc, 0xcf, 0x86, 0xce, 0x4f, 0xbe, 0xae}};
TOLVANE_DECLARE_IID(IMailList, IID_IMailList);

// One tray entry: the enclosure page number (0 when no tray is stored) and
// its tray.
struct ITrayEntry : IUnknown {
    virtual HRESULT GetNumber(LONG* number) = 0;
    virtual HRESULT GetTray(INPUTTRAY* tray) = 0;

protected:
    ~ITrayEntry() = default;
};
inline constexpr IID IID_ITrayEntry{
    0x760e9a09, 0x3de0, 0x4174, {0xb5, 0xa3, 0x57, 0xae, 0xd9, 0xd1, 0x0f, 0xc2}};
TOLVANE_DECLARE_IID(ITrayEntry, IID_ITrayEntry);

// One mail: an ordered list of pages.
struct IMail : IUnknown {
    virtual HRESULT GetPage(LONG index, IPageBase** page) = 0;
    // Appends a copy of a page (of any mail of the same document) with a new
    // id and its own copies of the content references.
    virtual HRESULT InsertPageCopy(IPageBase* page, IPageBase** copy) = 0;
    // Appends a new page of a kind, without content.
    virtual HRESULT AddPage(MAILPAGETYPE kind, IPageBase** page) = 0;
    // Takes the page at from out and puts it back at to.
    virtual HRESULT MovePage(LONG from, LONG to) = 0;
    virtual HRESULT DeletePageById(ULONG id) = 0;
    // Deletes the page of a 1-based page number.
    virtual HRESULT DeletePageNumber(LONG number) = 0;
    // The 0-based index of the page with an id; VQD_E_NOTFOUND when none.
    virtual HRESULT IndexOfPage(ULONG id, LONG* index) = 0;
    virtual HRESULT GetPageCount(LONG* count) = 0;
    // Delete every page of kind MAILPAGETYPE_ENCLOSURE / MAILPAGETYPE_ENVELOPE.
    virtual HRESULT DeleteEnclosurePages() = 0;
    virtual HRESULT DeleteEnvelopePages() = 0;

protected:
    ~IMail() = default;
};
inline constexpr IID IID_IMail{
    0x81bc9c14, 0x6d04, 0x48ab, {0x91, 0x17, 0x43, 0x9a, 0x1b, 0x15, 0x71, 0x31}};
TOLVANE_DECLARE_IID(IMail, IID_IMail);

// A page of a mail. Its id is unique in the document and stable while the
// page exists. Query it for IPageContent to reach its content list.
struct IPageBase : IUnknown {
    virtual HRESULT GetKind(MAILPAGETYPE* kind) = 0;
    virtual HRESULT SetKind(MAILPAGETYPE kind) = 0;
    virtual HRESULT GetId(ULONG* id) = 0;
    // The page takes the parameters of its import into an output page
    // sequence (the size must be finite and not negative); GetImportParam
    // gives them back (E_UNEXPECTED before any). They are not stored in the
    // package file.
    virtual HRESULT TakeImportParam(const PAGEIMPORTPARAM* param) = 0;
    virtual HRESULT GetImportParam(PAGEIMPORTPARAM* param) = 0;

protected:
    ~IPageBase() = default;
};
inline constexpr IID IID_IPageBase{
    0x622b2615, 0xb846, 0x4486, {0x8b, 0xc0, 0xdb, 0xb1, 0x11, 0x7f, 0xc5, 0x28}};
TOLVANE_DECLARE_IID(IPageBase, IID_IPageBase);

// The content side of a page.
struct IPageContent : IUnknown {
    virtual HRESULT GetContents(IContentList** contents) = 0;

protected:
    ~IPageContent() = default;
};
inline constexpr IID IID_IPageContent{
    0x9d911c93, 0xdcbb, 0x4e51, {0xbd, 0xbc, 0x35, 0x2b, 0xbf, 0x71, 0x4f, 0x16}};
TOLVANE_DECLARE_IID(IPageContent, IID_IPageContent);

// The content references of a page or of a form image.
struct IContentList : IUnknown {
    virtual HRESULT GetReference(LONG index, IContentReference** reference) = 0;
    // Appends a reference to page (from 1) of a source of the same document,
    // with a turn angle in degrees and flag 0.
    virtual HRESULT AddReference(IPdfSource* source, USHORT page, double angle,
                                 IContentReference** reference) = 0;
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT RemoveReference(LONG index) = 0;

protected:
    ~IContentList() = default;
};
inline constexpr IID IID_IContentList{
    0x4686be26, 0x1c62, 0x426a, {0xa2, 0xbe, 0x94, 0x06, 0x7f, 0x86, 0x5b, 0x83}};
TOLVANE_DECLARE_IID(IContentList, IID_IContentList);

// A reference to one page of a PDF source. The flag is stored unchanged; the
// platform reads 0 as "enlarge to fit".
struct IContentReference : IUnknown {
    virtual HRESULT GetSource(IPdfSource** source) = 0;
    virtual HRESULT GetPageNumber(USHORT* page) = 0;
    virtual HRESULT SetPageNumber(USHORT page) = 0;
    virtual HRESULT GetAngle(double* angle) = 0;
    virtual HRESULT SetAngle(double angle) = 0;
    virtual HRESULT GetFlag(LONG* flag) = 0;
    virtual HRESULT SetFlag(LONG flag) = 0;

protected:
    ~IContentReference() = default;
};
inline constexpr IID IID_IContentReference{
    0x63b8ce04, 0x68cb, 0x4be0, {0xab, 0x41, 0x6e, 0x70, 0xbf, 0x43, 0x1f, 0x81}};
TOLVANE_DECLARE_IID(IContentReference, IID_IContentReference);
