// The page exports that rearrange pages: moving within mail 0, moving and
// copying between mails, and deleting one page number from every mail.
#include "mails/mails.h"
#include "mails/pages.h"
#include "package/packagecall.h"
#include "piececore/pages.h"
#include "vqdlib/vqdlib.h"

namespace piececore {

namespace {

// Puts page fromPage of mail fromMail at page number toPage of mail toMail:
// moved within one mail, otherwise copied to the end of the target, the
// source deleted unless keepSource, and the copy moved into place.
bool TransferPage(int fromMail, UINT fromPage, int toMail, UINT toPage, ULONG& newId,
                  bool keepSource) {
    if (toPage < 1) return false;
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return false;
    const IMailPtr source = MailAt(*mails, fromMail);
    if (!source) return false;
    const IPageBasePtr page = PageAt(*source, static_cast<LONG>(fromPage - 1));
    if (!page) return false;
    const IMailPtr target = MailAt(*mails, toMail);
    if (!target) return false;
    const LONG to = static_cast<LONG>(toPage - 1);
    if (fromMail == toMail) {
        return PackageOk(source->MovePage(static_cast<LONG>(fromPage - 1), to));
    }
    IPageBasePtr copy;
    ULONG copyId = 0;
    if (!PackageGave(target->InsertPageCopy(page.get(), &copy), copy) ||
        !PackageOk(copy->GetId(&copyId))) {
        return false;
    }
    newId = copyId;
    if (!keepSource) {
        ULONG sourceId = 0;
        if (!PackageOk(page->GetId(&sourceId)) || !PackageOk(source->DeletePageById(sourceId))) {
            return false;
        }
    }
    LONG count = 0;
    if (!PackageOk(target->GetPageCount(&count)) || !PackageOk(target->MovePage(count - 1, to))) {
        return false;
    }
    return PageAt(*target, to) != nullptr;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool MovePage(UINT id, UINT to) {
    const int number = GetPageNumber(id);
    if (number < 0) return false;
    const IMailPtr first = CurrentMailAt(0);
    return first && PackageOk(first->MovePage(number - 1, static_cast<LONG>(to - 1)));
}

bool MovePageToOtherMail(int fromMail, UINT fromPage, int toMail, UINT toPage, ULONG& newId) {
    return TransferPage(fromMail, fromPage, toMail, toPage, newId, false);
}

bool CopyPageToOtherMail(int fromMail, UINT fromPage, int toMail, UINT toPage, ULONG& newId) {
    return TransferPage(fromMail, fromPage, toMail, toPage, newId, true);
}

bool DeleteVmPage(int pageNumber, bool deleteSource) {
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return false;
    LONG count = 0;
    if (!PackageOk(mails->GetCount(&count))) return false;
    TaskText source;
    for (LONG i = 0; i < count; ++i) {
        const IMailPtr mail = MailAt(*mails, i);
        if (!mail) return false;
        if (i == 0 && !ReadSourceNameAt(*mail, pageNumber - 1, SourceNameFailure::Quiet, source)) {
            return false;
        }
        if (!PackageOk(mail->DeletePageNumber(pageNumber))) return false;
    }
    if (deleteSource) return DropPdfSource(source.get());
    return true;
}

}  // extern "C"
