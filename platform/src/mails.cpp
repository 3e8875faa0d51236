/*
 * Reaches the current document's mail list, making the package context first, and sums the page
 * counts of its mails; either step gives null or -1 as soon as a package call fails or no document
 * is current.
 */
#include "mails.h"

#include "packagecall.h"
#include "packagecontext.h"

IMailListPtr CurrentMailList() {
    if (EnsurePackageContext() == nullptr) return nullptr;
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return nullptr;
    IMailListPtr mails;
    if (!PackageGave(document->GetMails(&mails), mails)) return nullptr;
    return mails;
}

int SumMailPageCounts() {
    const IMailListPtr mails = CurrentMailList();
    if (!mails) return -1;
    LONG count = 0;
    if (!PackageOk(mails->GetCount(&count))) return -1;
    int total = 0;
    for (LONG index = 0; index < count; ++index) {
        IMailPtr mail;
        LONG pages = 0;
        if (!PackageGave(mails->GetMail(index, &mail), mail) ||
            !PackageOk(mail->GetPageCount(&pages))) {
            // One failing mail fails the whole sum rather than being skipped.
            return -1;
        }
        total += pages;
    }
    return total;
}
