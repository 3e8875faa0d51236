#include "document/fennocdoc.h"

#include <sys/stat.h>

#include <string_view>
#include <utility>

#include "areatext.h"
#include "docjobs.h"
#include "document/appresources.h"
#include "document/csvload.h"
#include "importrun.h"
#include "openjob.h"
#include "piececore/errors.h"
#include "variablepattern.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

CFennocDoc* g_document = nullptr;

// The envelope paper every package of this application has.
constexpr PAPERSIZETYPE kEnvelopePaper = static_cast<PAPERSIZETYPE>(261);

// Characters that end the proposed file name of an untitled document.
constexpr std::u16string_view kNameStops = u"#%;/\\";
// The extension of the package files.
constexpr std::u16string_view kPackageExtension = u".vqd";

}  // namespace

CFennocDoc::CFennocDoc(DocServices services) : m_services(services) {
    if (m_services.views != nullptr) m_changes.Subscribe(*m_services.views);
    CZT7Invoker::InitializeInvoker(nullptr);
    Invoker().ZT7_CreatePackage();
    g_document = this;
}

CFennocDoc::~CFennocDoc() {
    GetPageList(PAGELIST_0).clear();
    GetPageList(PAGELIST_1).clear();
    GetPageList(PAGELIST_ALL).clear();
    m_markSet.Clear();
    m_bModified = FALSE;
    CZT7Invoker::FinalizeInvoker();
    if (g_document == this) g_document = nullptr;
}

CFennocDoc* CFennocDoc::GetDocument() {
    return g_document;
}

CZT7Invoker& CFennocDoc::Invoker() const {
    return *CZT7Invoker::GetInstanse();
}

AddressListHooks CFennocDoc::AddressHooks() {
    return {[this] { SetModifiedFlag(); },
            [this](int mail, unsigned int page, RECT area) {
                return docjobs::ReadAreaText(0, page, area, m_enclosurePaper.code, mail);
            }};
}

void CFennocDoc::Hint(UPDATEHINT hint, const CUpdateInfo* info) {
    // A package that starts or ends brings its own trays.
    if (hint == HINT_DOCUMENT_CREATED || hint == HINT_DOCUMENT_OPENED ||
        hint == HINT_DOCUMENT_CLOSED) {
        ForgetPageTrays();
        ForgetFormImageIds();
    }
    m_changes.Publish(hint, info);
}

void CFennocDoc::PostLastPlatformError() {
    docjobs::PostLastPlatformError();
}

void CFennocDoc::ShowError(int code) {
    m_services.messages->ShowErrorMessage(0, code);
}

void CFennocDoc::SetTitles(const std::u16string& title) {
    m_strTitle = title;
    m_strWindowText = title + u" - " + fennoc::LoadAppString(IDS_APP_TITLE);
    Hint(HINT_TITLE_CHANGED);
}

std::u16string CFennocDoc::GetFileTitle(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

bool CFennocDoc::HoldsPackageFile(const std::u16string& path) const {
    if (m_strHeldPath.empty() || path.empty()) return false;
    if (path == m_strHeldPath) return true;
    struct stat held {};
    struct stat named {};
    return ::stat(win32::ToLinuxPath(m_strHeldPath).c_str(), &held) == 0 &&
           ::stat(win32::ToLinuxPath(path).c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

int CFennocDoc::CheckPackageFile(const std::u16string& path) {
    const std::string linuxPath = win32::ToLinuxPath(path);
    struct stat info {};
    if (linuxPath.empty() || ::stat(linuxPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return ERR_FILE_NOT_FOUND;
    }
    // The lock on the file the package holds is this program's own.
    if (path == m_strRememberedPath || HoldsPackageFile(path)) return 0;
    // Remembered only once it passed, so that a package held elsewhere is
    // tested again on the next attempt.
    if (win32::GetReadShare(path) != win32::ReadShare::Readable) return ERR_FILE_IN_USE;
    m_strRememberedPath = path;
    return 0;
}

BOOL CFennocDoc::OnOpenDocument(const std::u16string& path) {
    const ScopedWaitCursor wait = WaitCursor();
    m_services.views->AttachSideViews();
    // Nothing changes before the file is known to open.
    if (const int error = CheckPackageFile(path); error != 0) {
        m_services.messages->ShowErrorMessage(0, error);
        return FALSE;
    }
    // The pages of the document before are not waited for.
    CZT7Invoker::CancelDrawJobs();
    Invoker().ZT7_DeleteEnclosurePageTrayMoreThanMaxPage(0);
    ForgetPackageContent();
    // The package as it opens holds nothing to save.
    SetModifiedFlag(FALSE);
    m_markSet.ClearSelection();

    docjobs::OpenJob job(path, *this, m_printing.GetAppProfile().maxEnclosurePages);
    const bool read =
        m_services.progress->Run(&docjobs::OpenAndReadTask, &job, false, false, nullptr);
    job.Finish();
    if (!read) {
        const PLATFORMERROR last = Invoker().ZT7_TakeLastError();
        unsigned int category = last.category;
        unsigned int code = last.detail;
        if (const PLATFORMERROR failure = job.ReadFailure();
            failure.category != 0 || failure.detail != 0) {
            category = failure.category;
            code = failure.detail;
        }
        m_services.messages->ShowErrorMessage(static_cast<int>(category), static_cast<int>(code));
        ResetDocument();
        return FALSE;
    }
    // The package library now holds this file in place of the one before.
    m_strHeldPath = path;
    ForgetPageTrays();
    ForgetFormImageIds();
    // The views paint while they learn of the package: a page they ask for
    // is drawn once it is taken in whole, so that no call of the taking
    // waits for a page being drawn.
    int error = 0;
    Invoker().RunAlone([&] { error = TakeOpenedPackage(path, job); });
    // The box waits for the user with the run lock free, so that no job
    // waits for the answer.
    if (error > 0) ShowError(error);
    return error == 0 ? TRUE : FALSE;
}

int CFennocDoc::TakeOpenedPackage(const std::u16string& path, docjobs::OpenJob& job) {
    Hint(HINT_BEGIN_LAYOUT);
    if (const int error = LoadFromPackage(job); error != 0) {
        ResetDocument();
        return error;
    }
    m_markSet.Load();
    // The views learn of the package with its path.
    m_strPathName = path;
    const CUpdateInfo opened;
    Hint(HINT_DOCUMENT_OPENED, &opened);
    SetTitles(GetFileTitle(path));
    return 0;
}

void CFennocDoc::ForgetPackageContent() {
    for (const PAGELIST list :
         {PAGELIST_ENCLOSURE, PAGELIST_ENVELOPE, PAGELIST_FORMIMAGE, PAGELIST_ALL}) {
        GetPageList(list).clear();
    }
    ClearGroups();
    m_mailRun.Forget();
    m_addresses.Clear();
    ForgetPageTrays();
    ForgetFormImageIds();
}

int CFennocDoc::LoadFromPackage(docjobs::OpenJob& job) {
    CZT7Invoker& invoker = Invoker();
    const APPPROFILEINFO& profile = m_printing.GetAppProfile();
    const DUPLEXTYPE duplex = invoker.ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE);
    m_bDuplex = duplex != 0 ? TRUE : FALSE;
    m_enclosurePaper = invoker.ZT7_GetPageSize(MAILPAGETYPE_ENCLOSURE);
    m_envelopePaper = invoker.ZT7_GetPageSize(MAILPAGETYPE_ENVELOPE);
    const int limit = profile.maxEnclosurePages * (m_bDuplex == TRUE ? 2 : 1);
    m_nEnvOrientation = invoker.ZT7_GetEnvOrientation();
    if (fennoc::IsJapaneseUI() && m_envelopePaper.code != kEnvelopePaper)
        return ERR_UNSUPPORTED_FILE;
    m_nDuplexType = duplex;
    Hint(HINT_PAPER_CHANGED);

    m_nEnclosureTray = invoker.ZT7_GetMailInputTray(MAILPAGETYPE_ENCLOSURE);
    m_nEnvelopeTray = invoker.ZT7_GetMailInputTray(MAILPAGETYPE_ENVELOPE);
    m_nMediaType = invoker.ZT7_GetMediaType(MAILPAGETYPE_ENCLOSURE);
    if (const PERFORATION perforation = invoker.ZT7_GetPerforation();
        perforation >= 0 && perforation <= 2) {
        m_nPerforation = perforation;
    }
    m_nDocPattern = invoker.ZT7_GetDocPattern();
    m_mailRun.TakeParts(VARIABLEPATTERNTYPE_NONE);

    BOOL addressesLoaded = FALSE;
    if (const int error = LoadPagesOfPattern(job, limit, addressesLoaded); error != 0) return error;
    m_bSetUp = TRUE;
    return BuildMailsIfSplit(job, limit, addressesLoaded);
}

int CFennocDoc::LoadPagesOfPattern(docjobs::OpenJob& job, int limit, BOOL& addressesLoaded) {
    IPageSource& pages = job.PageSource();
    const VARIABLEPATTERNTYPE pattern = Invoker().ZT7_GetVariablePattern();
    if (m_nDocPattern == DOCPATTERNTYPE_VARIABLE_MAIL) {
        m_bVariableMail = TRUE;
        m_mailRun.TakeParts(pattern);
        if (!job.TakeMailPages(*this)) LoadMailPages(pages);
        return 0;
    }
    if (m_nDocPattern != DOCPATTERNTYPE_ENVELOPE_PAGES &&
        m_nDocPattern != DOCPATTERNTYPE_ADDRESS_LIST) {
        return -1;
    }
    m_bVariableMail = FALSE;
    LoadEnclosurePages(pages);
    LoadEnvelopePages(pages);
    if (m_nDocPattern == DOCPATTERNTYPE_ENVELOPE_PAGES) {
        return BuildPagesForEnvelopes(limit) == -2 ? ERR_TOO_MANY_ENCLOSURES : 0;
    }
    int rows = 0;
    m_addresses.LoadFromPackage(addressesLoaded, rows);
    if (BuildPagesForAddresses(limit, rows) == -2) return ERR_TOO_MANY_ENCLOSURES;
    LoadFormImages(*this);
    return 0;
}

int CFennocDoc::BuildMailsIfSplit(docjobs::OpenJob& job, int limit, BOOL addressesLoaded) {
    // Split: an envelope and an enclosure page both come before the first
    // page not yet assigned.
    bool envelope = false;
    bool enclosure = false;
    for (const PAGEINFO& page : GetPageList(PAGELIST_ALL)) {
        if (page.type == MAILPAGETYPE_UNASSIGNED || (envelope && enclosure)) break;
        envelope = envelope || page.type == MAILPAGETYPE_ENVELOPE;
        enclosure = enclosure || page.type == MAILPAGETYPE_ENCLOSURE;
    }
    if (envelope && enclosure) {
        const VARIABLEPATTERNTYPE pattern = Invoker().ZT7_GetVariablePattern();
        const int built =
            job.TakeMailGroups(*this, limit, pattern) ? 1 : BuildMailGroups(limit, pattern);
        if (built == -2) return ERR_TOO_MANY_ENCLOSURES;
        if (built != 1) return 0;
        m_mailRun.TakeGroups();
    }
    const ContentLoaded content{m_nDocPattern, envelope && enclosure};
    const CUpdateInfo info(&content);
    Hint(HINT_CONTENT_LOADED, &info);
    if (addressesLoaded == TRUE) m_addresses.PublishLoaded();
    return 0;
}

void CFennocDoc::ResetDocument() {
    m_bSetUp = FALSE;
    m_bModified = FALSE;
    m_strPathName.clear();
    m_markSet.Clear();
    m_dSpineWidth = 0;
    m_layoutBlock = {};
    m_strTitle = fennoc::LoadAppString(IDS_APP_TITLE);
    m_strWindowText = m_strTitle;
    Hint(HINT_TITLE_CHANGED);
    Hint(HINT_DOCUMENT_CLOSED);
}

BOOL CFennocDoc::OnSaveDocument(const std::u16string& path) {
    std::u16string param = path;
    if (!m_services.progress->Run(&docjobs::SavePackageTask, &param, false, false, nullptr)) {
        PostLastPlatformError();
        return FALSE;
    }
    m_bModified = FALSE;
    m_strHeldPath = path;
    SetTitles(GetFileTitle(path));
    return TRUE;
}

BOOL CFennocDoc::DoSave(const std::u16string& path, BOOL replace) {
    std::u16string name = path.empty() ? m_strPathName : path;
    if (name.empty() && replace == TRUE) {
        name = m_strTitle.substr(0, m_strTitle.find_first_of(kNameStops));
        name += kPackageExtension;
    }
    if (!m_services.frame->PromptPackageFileName(name, replace == TRUE)) return FALSE;
    const ScopedWaitCursor wait = WaitCursor();
    // The package library writes atomically: a failed save leaves whatever
    // file had the name as it was, so nothing is removed here.
    if (OnSaveDocument(name) == FALSE) return FALSE;
    if (replace == TRUE) {
        m_strPathName = name;
        Hint(HINT_DOCUMENT_SAVED);
    }
    return TRUE;
}

BOOL CFennocDoc::DoFileSave() {
    if (m_strPathName.empty()) return DoSave(m_strPathName, TRUE);
    const ScopedWaitCursor wait = WaitCursor();
    if (OnSaveDocument(m_strPathName) == FALSE) return FALSE;
    Hint(HINT_DOCUMENT_SAVED);
    return TRUE;
}

BOOL CFennocDoc::SaveModified() {
    if (m_bModified == FALSE) return TRUE;
    switch (m_services.messages->AskYesNoCancel(IDS_SAVE_CHANGES)) {
        case IMessageBox::Answer::Cancel:
            return FALSE;
        case IMessageBox::Answer::Yes:
            return DoFileSave();
        case IMessageBox::Answer::No:
            break;
    }
    return TRUE;
}

void CFennocDoc::OnCloseDocument() {
    // Its pages are not waited for.
    CZT7Invoker::CancelDrawJobs();
    m_printing.SaveProfile();
    Invoker().ZT7_ClosePackage();
    m_strHeldPath.clear();
    // Without its package the document has nothing to show: the views that
    // answer the hint must not ask for its pages again.
    m_bSetUp = FALSE;
    Hint(HINT_DOCUMENT_CLOSED);
}
