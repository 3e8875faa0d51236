// What the frame's commands and dialogs change in the document and read of
// its package: trays, spine width, margin, form images, the target printers
// and the platform's version. Each change goes into the package and the
// document together and ends with its hint.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docjobs.h"
#include "document/fennocdoc.h"
#include "importrun.h"
#include "piececore/units.h"

namespace {

// Every component is scaled, position and size alike. For example, a factor of 0.75 turns {128,
// 64, 256, 128} into {96, 48, 192, 96}.
DBLRECT Scaled(const DBLRECT& rect, double factor) {
    return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}

}  // namespace

void CFennocDoc::DrawEnclosureAsync(HDC dc, double zoom, int page, ENCLOSURECALLBACK callback,
                                    ENCLOSURECALL_PARAM param, int mail, int rotation,
                                    const void* owner) const {
    Invoker().ZT7_DrawEnclosureAsync(dc, zoom, page, nullptr, callback, param, callback, mail,
                                     rotation, owner);
}

void CFennocDoc::DrawFormImageAsync(HDC dc, double zoom, FORMIMAGECALLBACK callback,
                                    FORMIMAGECALL_PARAM param, const void* owner) const {
    Invoker().ZT7_DrawFormImageAsync(dc, zoom, 1, nullptr, callback, param, callback, owner);
}

// Without an invoker there are no jobs to drop. waitForRunning picks ClearOwnedThreadTask over
// DiscardOwnedThreadTask for the owner's jobs.
void CFennocDoc::DiscardDrawJobs(const void* owner, bool waitForRunning) {
    CZT7Invoker* invoker = CZT7Invoker::GetInstanse();
    if (invoker == nullptr) return;
    if (waitForRunning) {
        invoker->ClearOwnedThreadTask(owner);
    } else {
        invoker->DiscardOwnedThreadTask(owner);
    }
}

UINT CFennocDoc::GetFormImageId(REGIONTYPE region) const {
    // Ids are cached per region in m_formImageIds until ForgetFormImageIds clears them.
    if (const auto known = m_formImageIds.find(region); known != m_formImageIds.end()) {
        return known->second;
    }
    UINT id = 0;
    const int count = Invoker().ZT7_GetFormImageCount();
    // Without a package, or when the id cannot be read, it is asked again.
    if (count < 0 || (count >= 1 && !Invoker().ZT7_GetFormImageId(region, id))) return 0;
    // With a count of 0 the id stays 0 and is cached, so later calls do not ask the package again
    // until the cache is cleared.
    m_formImageIds.emplace(region, id);
    return id;
}

void CFennocDoc::SetSpineWidth(double width) {
    // The package is written first, then the member, the modified flag and the hint, so views
    // answering the hint read the new width.
    Invoker().ZT7_SetSpineWidth(width);
    m_dSpineWidth = width;
    SetModifiedFlag();
    Hint(HINT_SPINE_WIDTH_CHANGED);
}

void CFennocDoc::SetMargin(const MARGIN& margin) {
    m_margin = margin;
    Invoker().ZT7_SetMargin(m_margin);
    SetModifiedFlag();
    Hint(HINT_MARGIN_CHANGED);
}

void CFennocDoc::ApplyTraySettings(INPUTTRAY envelopeTray, const std::vector<INPUTTRAY>& sheetTrays,
                                   MEDIATYPE media) {
    CZT7Invoker& invoker = Invoker();
    // The first page of each sheet takes the sheet's tray.
    const int pagesPerSheet = m_bDuplex == TRUE ? 2 : 1;
    // The cache is cleared first so that GetEnclosurePageTray reads the new trays from the
    // package.
    ForgetPageTrays();
    // Each sheet's tray goes to its first page. With duplex, sheets 0, 1 and 2 set pages 1, 3 and
    // 5. Without it they set pages 1, 2 and 3.
    for (std::size_t sheet = 0; sheet < sheetTrays.size(); ++sheet) {
        invoker.ZT7_SetEnclosurePageTray(1 + static_cast<int>(sheet) * pagesPerSheet,
                                         sheetTrays[sheet]);
        SetModifiedFlag();
    }
    m_nEnvelopeTray = envelopeTray;
    m_nMediaType = media;
    // The envelope tray and media are always kept in the members. They reach the package, with
    // HINT_TRAYS_CHANGED, only once the document is set up. HINT_PAGE_TRAY_CHANGED is sent in
    // either case.
    if (m_bSetUp == TRUE) {
        invoker.ZT7_SetMailInputTray(MAILPAGETYPE_ENVELOPE, m_nEnvelopeTray);
        invoker.ZT7_SetMediaType(MAILPAGETYPE_ENCLOSURE, m_nMediaType);
        SetModifiedFlag();
        Hint(HINT_TRAYS_CHANGED);
    }
    Hint(HINT_PAGE_TRAY_CHANGED);
}

INPUTTRAY CFennocDoc::GetEnvelopeInputTray() const {
    return Invoker().ZT7_GetMailInputTray(MAILPAGETYPE_ENVELOPE);
}

INPUTTRAY CFennocDoc::GetEnclosureInputTray() const {
    return Invoker().ZT7_GetMailInputTray(MAILPAGETYPE_ENCLOSURE);
}

int CFennocDoc::GetEnclosurePageTray(int page) const {
    if (const auto known = m_pageTrays.find(page); known != m_pageTrays.end()) return known->second;
    const int tray = Invoker().ZT7_GetTrayValueEnclosurePage(page);
    // A failure is reported and asked again.
    if (tray != -1) m_pageTrays.emplace(page, tray);
    return tray;
}

int CFennocDoc::GetAllPageCount() const {
    return Invoker().ZT7_GetMailsAllPageCount();
}

bool CFennocDoc::PrintsEnclosuresTwoSided() const {
    return Invoker().ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE) != 0;
}

int CFennocDoc::CountImportPages(const std::u16string& path) {
    void* data = nullptr;
    if (!RunImportTask(path, &docjobs::ImportPageCountTask, docjobs::PageCountParam{nullptr},
                       &data)) {
        return 0;
    }
    // A failed task or missing result data counts as 0 pages.
    return data != nullptr ? *static_cast<const int*>(data) : 0;
}

BOOL CFennocDoc::ImportFormImage(const std::u16string& path, DBLSIZE& size) {
    // The task reports the image size through the pointer to size in its parameters.
    const docjobs::FormImageParam param{nullptr, REGIONTYPE_OTHER, &size, true};
    const bool imported = RunImportTask(path, &docjobs::ImportFormImageTask, param, nullptr);
    // A paint while the import ran may have read the ids before it.
    ForgetFormImageIds();
    if (!imported) return FALSE;
    LoadFormImages();
    SetModifiedFlag();
    return TRUE;
}

// Gives 0 when there are no form images or the id cannot be read. Unlike GetFormImageId, nothing
// is cached here.
UINT CFennocDoc::GetUnassignedFormImageId() {
    UINT id = 0;
    if (Invoker().ZT7_GetFormImageCount() > 0 &&
        !Invoker().ZT7_GetFormImageId(REGIONTYPE_OTHER, id)) {
        id = 0;
    }
    return id;
}

bool CFennocDoc::HasFormImages() {
    return Invoker().ZT7_GetFormImageCount() > 0;
}

void CFennocDoc::DropFormImage(REGIONTYPE region) {
    // Its page, then its list entry (an entry left behind would still be
    // found as the area's image).
    Invoker().ZT7_DeleteFormImagePDF(region);
    Invoker().ZT7_DeleteImage_2(region);
    ForgetFormImageIds();
}

bool CFennocDoc::ClearFormImageArea(REGIONTYPE region) {
    int references = 0;
    // An unreadable or non-positive reference count returns false and leaves the area untouched.
    // Otherwise the image is dropped and the region's frames are removed from the mark set.
    if (!Invoker().ZT7_GetFormImageReferenceCount(region, references) || references <= 0) {
        return false;
    }
    DropFormImage(region);
    m_markSet.RemoveRegionFrames(region);
    return true;
}

void CFennocDoc::PlaceFormImage(const FormImagePlacement& placement) {
    // The package keeps 96-DPI pixels.
    const double to96 = 96.0 / GetDisplayDpi();
    CZT7Invoker& invoker = Invoker();
    const REGIONTYPE region = placement.region;
    // Clearing took the replaced images out of the list: the new one is
    // last in what is left.
    invoker.ZT7_SetTargetRegion(region, invoker.ZT7_GetFormImageCount() - 1);
    invoker.ZT7_SetCutRect(region, Scaled(placement.cut, to96));
    invoker.ZT7_SetOffset(region, {placement.offset.x * to96, placement.offset.y * to96});
    invoker.ZT7_SetPastingType(region, placement.pasting);
    invoker.ZT7_SetPasteRect(region, Scaled(placement.paste, to96));
    ForgetFormImageIds();
    SetModifiedFlag();
    // Views are told only when the region placed is the one being edited.
    if (EditedRegion(m_nEditMode) == region) Hint(HINT_MAILS_CHANGED);
}

void CFennocDoc::CreateEmptyPackage() {
    // The pages of the document before are not waited for.
    CZT7Invoker::CancelDrawJobs();
    Invoker().ZT7_CreatePackage();
    // The new package has no file behind it, so HoldsPackageFile matches nothing until it is
    // saved.
    m_strHeldPath.clear();
    ForgetPackageContent();
}

void CFennocDoc::DropTraysBeyondLimit() {
    // Cached trays are dropped before the package deletes trays, so no cached tray outlives its
    // page.
    ForgetPageTrays();
    Invoker().ZT7_DeleteEnclosurePageTrayMoreThanMaxPage(0);
}

bool CFennocDoc::ReadPlatformVersion(PlatformVersion& version) {
    CZT7Invoker* invoker = CZT7Invoker::GetInstanse();
    // Returns false only when there is no invoker. The version fields are then left as they were.
    if (invoker == nullptr) return false;
    invoker->ZT7_GetSystemVersion(version.major, version.minor, version.build, version.revision);
    if (WCHAR* text = invoker->ZT7_GetCopyright(); text != nullptr) {
        version.copyright = text;
        std::free(text);
    }
    return true;
}

void CFennocDoc::SetErrorWindow(HWND window) {
    // The window is kept in a static member of CZT7Invoker, so every document shares it.
    CZT7Invoker::m_errorHandleUi = window;
}

HWND CFennocDoc::GetErrorWindow() {
    return CZT7Invoker::m_errorHandleUi;
}

bool CFennocDoc::RunImportRecord(const std::u16string& path, PROGRESSTASK task, void* param,
                                 void*& record, void** resultData) {
    return docjobs::RunImportRecord(*m_services.progress, path, task, param, record, resultData);
}

long CFennocDoc::ReadPageText(unsigned int pdfPage, unsigned int page, RECT area,
                              WCHAR** text) const {
    // The enclosure paper's code goes with every read, and mail 0 is passed as the last argument.
    return Invoker().ZT7_GetPDFTextSpecifyArea(pdfPage, page, area, text, m_enclosurePaper.code, 0);
}

void CFennocDoc::SetEnclosurePageTrays(std::span<const int> pages, INPUTTRAY tray) {
    // Cached trays are forgotten before writing. The modified flag is set only when at least one
    // page was given, while the hint is always sent.
    ForgetPageTrays();
    for (const int page : pages) Invoker().ZT7_SetEnclosurePageTray(page, tray);
    if (!pages.empty()) SetModifiedFlag();
    Hint(HINT_PAGE_TRAY_CHANGED);
}
