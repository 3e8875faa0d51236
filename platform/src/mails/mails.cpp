// The mail exports: the mail list, its enclosure trays and page counts, and
// the bulk deletions of pages and PDF sources.
#include "mails/mails.h"

#include <set>
#include <string>

#include "mails/pages.h"
#include "package/packagecall.h"
#include "package/packagecontext.h"
#include "pdf/page_documents.h"
#include "piececore/mails.h"

namespace piececore {

IMailListPtr CurrentMailList() {
    if (EnsurePackageContext() == nullptr) return nullptr;
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return nullptr;
    IMailListPtr mails;
    if (!PackageGave(document->GetMails(&mails), mails)) return nullptr;
    return mails;
}

IMailPtr MailAt(IMailList& mails, LONG index) {
    IMailPtr mail;
    if (!PackageGave(mails.GetMail(index, &mail), mail)) return nullptr;
    return mail;
}

IMailPtr CurrentMailAt(LONG index) {
    const IMailListPtr mails = CurrentMailList();
    return mails ? MailAt(*mails, index) : nullptr;
}

int SumMailPageCounts() {
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return -1;
    LONG count = 0;
    if (!PackageOk(mails->GetCount(&count))) return -1;
    int total = 0;
    for (LONG index = 0; index < count; ++index) {
        const IMailPtr mail = MailAt(*mails, index);
        LONG pages = 0;
        if (!mail || !PackageOk(mail->GetPageCount(&pages))) return -1;
        total += pages;
    }
    return total;
}

namespace {

// One call of the mail list; false when there is no list or the call fails.
template <typename Call>
bool WithMailList(Call call) {
    const IMailListPtr mails = CurrentMailList();
    return mails && PackageOk(call(*mails));
}

// Deletes the enclosure pages of mail index; of mail 0 the source name of its
// first page is read first.
bool DeleteEnclosuresOf(IMailList& mails, LONG index, TaskText& firstSource) {
    const IMailPtr mail = MailAt(mails, index);
    if (!mail) return false;
    if (index == 0) {
        LONG pages = 0;
        if (!PackageOk(mail->GetPageCount(&pages))) return false;
        if (pages >= 1 && !ReadSourceNameAt(*mail, 0, SourceNameFailure::Recorded, firstSource)) {
            return false;
        }
    }
    return PackageOk(mail->DeleteEnclosurePages());
}

// Reads the source name behind the page at an index of a mail when it is an
// envelope page; any other page leaves the name empty, since the pages that
// stay may still show its source.
bool ReadEnvelopeSourceAt(IMail& mail, LONG index, TaskText& name) {
    const IPageBasePtr page = PageAt(mail, index);
    if (!page) return false;
    MAILPAGETYPE kind = MAILPAGETYPE_UNASSIGNED;
    if (!PackageOk(page->GetKind(&kind))) return false;
    return kind != MAILPAGETYPE_ENVELOPE ||
           ReadPageSourceName(*page, SourceNameFailure::Quiet, name);
}

// Deletes the envelope pages of the mail at position (i less the mails
// deleted so far), then the mail itself unless it is mail 0. Of mail 0 the
// source name of its last page is read first when that is an envelope page.
bool DeleteEnvelopesOf(IMailList& mails, LONG i, LONG& deleted, TaskText& lastSource) {
    const IMailPtr mail = MailAt(mails, i - deleted);
    if (!mail) return false;
    LONG pages = 0;
    if (i == 0) {
        if (!PackageOk(mail->GetPageCount(&pages))) return false;
        if (pages >= 1 && !ReadEnvelopeSourceAt(*mail, pages - 1, lastSource)) return false;
    }
    if (!PackageOk(mail->DeleteEnvelopePages()) || !PackageOk(mail->GetPageCount(&pages))) {
        return false;
    }
    LONG position = 0;
    if (!PackageOk(mails.IndexOfMail(mail.get(), &position))) return false;
    if (position == 0) return true;
    if (!PackageOk(mails.DeleteMail(position))) return false;
    ++deleted;
    return true;
}

using SourceNames = std::set<std::u16string>;

// Adds the name of the source a page shows (none: nothing) to names.
void CollectSource(IPageBase& page, SourceNames& names) {
    TaskText name;
    if (ReadPageSourceName(page, SourceNameFailure::Quiet, name) && name) names.emplace(name.get());
}

// Deletes the pages of a mail whose ids are doomed, collecting the sources
// they showed; the pages that stay add theirs to kept. deleted tells whether
// the mail lost a page.
bool DeleteDoomedPages(IMail& mail, const std::set<ULONG>& doomed, SourceNames& dropped,
                       SourceNames& kept, bool& deleted) {
    LONG pages = 0;
    if (!PackageOk(mail.GetPageCount(&pages))) return false;
    for (LONG index = pages - 1; index >= 0; --index) {
        const IPageBasePtr page = PageAt(mail, index);
        ULONG id = 0;
        if (!page || !PackageOk(page->GetId(&id))) return false;
        if (doomed.count(id) == 0) {
            CollectSource(*page, kept);
            continue;
        }
        CollectSource(*page, dropped);
        if (!PackageOk(mail.DeletePageById(id))) return false;
        deleted = true;
    }
    return true;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool AddMail() {
    return WithMailList([](IMailList& mails) {
        IMailPtr added;  // released at once
        return mails.AddMail(&added);
    });
}

bool DeleteMail(int mail) {
    return WithMailList([&](IMailList& mails) { return mails.DeleteMail(mail); });
}

bool DeleteAllMail() {
    return WithMailList([](IMailList& mails) { return mails.DeleteAllMails(); });
}

bool MoveMail(int from, int to) {
    return WithMailList([&](IMailList& mails) { return mails.MoveMail(from, to); });
}

int GetMailCount() {
    LONG count = -1;
    const bool read = WithMailList([&](IMailList& mails) { return mails.GetCount(&count); });
    return read ? count : -1;
}

int GetMailPageCount(int mail) {
    const IMailPtr found = CurrentMailAt(mail);
    LONG count = 0;
    if (!found || !PackageOk(found->GetPageCount(&count))) return -1;
    return count;
}

bool SetEnclosurePageTray(int pageNumber, INPUTTRAY tray) {
    return WithMailList([&](IMailList& mails) { return mails.SetEnclosureTray(pageNumber, tray); });
}

int GetTrayValueEnclosurePage(int pageNumber) {
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return -1;
    ITrayEntryPtr entry;
    LONG number = 0;
    if (!PackageGave(mails->GetEnclosureTray(pageNumber, &entry), entry) ||
        !PackageOk(entry->GetNumber(&number))) {
        return -1;
    }
    if (number < 1) return -2;
    INPUTTRAY tray = INPUTTRAY_AUTO;
    if (!PackageOk(entry->GetTray(&tray))) return -1;
    return tray;
}

bool DeleteEnclosurePageTrayMoreThanMaxPage(int maxPage) {
    return WithMailList([&](IMailList& mails) { return mails.DeleteTraysAbove(maxPage); });
}

bool DeleteAllEnclosure(int skipFirstMail) {
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return false;
    LONG count = 0;
    if (!PackageOk(mails->GetCount(&count))) return false;
    TaskText firstSource;
    for (LONG i = skipFirstMail != 0 ? 1 : 0; i < count; ++i) {
        if (!DeleteEnclosuresOf(*mails, i, firstSource)) return false;
    }
    if (skipFirstMail != 0) return true;
    return DropPdfSource(firstSource.get());
}

bool DeleteAllEnvelopeAndPDF() {
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return false;
    LONG count = 0;
    if (!PackageOk(mails->GetCount(&count))) return false;
    TaskText lastSource;
    LONG deleted = 0;
    for (LONG i = 0; i < count; ++i) {
        if (!DeleteEnvelopesOf(*mails, i, deleted, lastSource)) return false;
    }
    return DropPdfSource(lastSource.get());
}

bool DeleteVariableMailPDF() {
    if (EnsurePackageContext() == nullptr) return false;
    if (!GetCurrentDocument()) return false;
    const IPdfSourceListPtr sources = GetPdfSourceList();
    if (!sources) return PackageOk(E_POINTER);
    LONG count = 0;
    if (!PackageOk(sources->GetCount(&count))) return false;
    for (LONG i = 0; i < count; ++i) {
        IPdfSourcePtr first;
        TaskText name;
        if (!PackageGave(sources->GetSource(0, &first), first) ||
            !PackageOk(ReadTaskText([&](WCHAR** out) { return first->GetName(out); }, name)) ||
            !PackageOk(DeletePdfSource(*sources, name ? name.get() : u""))) {
            return false;
        }
    }
    return true;
}

bool DeletePagesAndPDF(const UINT* ids, int count) {
    if (count < 0 || (ids == nullptr && count > 0)) return RefuseArgument();
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return false;
    LONG mailCount = 0;
    if (!PackageOk(mails->GetCount(&mailCount))) return false;
    const std::set<ULONG> doomed(ids, ids + count);
    SourceNames dropped;
    SourceNames kept;
    for (LONG index = mailCount - 1; index >= 0; --index) {
        const IMailPtr mail = MailAt(*mails, index);
        bool deleted = false;
        if (!mail || !DeleteDoomedPages(*mail, doomed, dropped, kept, deleted)) return false;
        LONG left = 0;
        if (!deleted || index == 0 || !PackageOk(mail->GetPageCount(&left))) continue;
        if (left == 0 && !PackageOk(mails->DeleteMail(index))) return false;
    }
    for (const std::u16string& name : dropped) {
        if (kept.count(name) == 0) DropPdfSource(name.c_str());
    }
    return true;
}

int GetVariableMailPageCount() {
    return SumMailPageCounts();
}

int GetContentsPageCount() {
    static_cast<void>(EnsurePackageContext());
    return 0;
}

}  // extern "C"
