// The page exports that rearrange pages: moving within mail 0, moving and
// copying between mails, and deleting one page number from every mail.
#include "mails/mails.h"
#include "mails/pages.h"
#include "package/packagecall.h"
#include "piececore/pages.h"
#include "vqdlib/vqdlib.h"

namespace piececore {

namespace {

// Removes the copy that a transfer appended to its target mail unless the
// transfer completes, so that a failed transfer leaves both mails as they
// were. The removal's own result is not looked at: the failure that led to
// it is the one recorded.
class CopyUndo {
public:
    CopyUndo(IMail& target, LONG index) : m_target(target), m_index(index) {}
    ~CopyUndo() {
        if (m_index >= 0) static_cast<void>(m_target.DeletePageNumber(m_index + 1));
    }
    CopyUndo(const CopyUndo&) = delete;
    CopyUndo& operator=(const CopyUndo&) = delete;

    void MovedTo(LONG index) { m_index = index; }
    void Keep() { m_index = -1; }

private:
    IMail& m_target;
    LONG m_index;
};

// Puts a copy of page (of source) at page number toPage of another mail,
// target, and unless keepSource deletes page from source. What can be
// checked is checked before anything changes; the deletion of the source
// page, which cannot be undone, comes last.
bool CopyToOtherMail(IMail& source, IPageBase& page, IMail& target, UINT toPage, bool keepSource,
                     ULONG& newId) {
    LONG count = 0;
    if (!PackageOk(target.GetPageCount(&count))) return false;
    // The copy comes after the target's pages; a number beyond them is
    // refused as the package library refuses an index out of range.
    if (toPage > static_cast<UINT>(count) + 1) return PackageOk(E_INVALIDARG);
    ULONG sourceId = 0;
    if (!keepSource && !PackageOk(page.GetId(&sourceId))) return false;
    IPageBasePtr copy;
    const HRESULT inserted = target.InsertPageCopy(&page, &copy);
    if (!PackageOk(inserted)) return false;
    CopyUndo undo(target, count);
    const LONG to = static_cast<LONG>(toPage - 1);
    ULONG copyId = 0;
    if (!PackageGave(inserted, copy) || !PackageOk(copy->GetId(&copyId)) ||
        !PackageOk(target.MovePage(count, to))) {
        return false;
    }
    undo.MovedTo(to);
    if (!PageAt(target, to)) return false;
    if (!keepSource && !PackageOk(source.DeletePageById(sourceId))) return false;
    undo.Keep();
    newId = copyId;
    return true;
}

// Puts page fromPage of mail fromMail at page number toPage of mail toMail:
// moved within one mail, otherwise copied there and the source deleted
// unless keepSource. A failed transfer changes nothing.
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
    if (fromMail == toMail) {
        return PackageOk(
            source->MovePage(static_cast<LONG>(fromPage - 1), static_cast<LONG>(toPage - 1)));
    }
    return CopyToOtherMail(*source, *page, *target, toPage, keepSource, newId);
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
