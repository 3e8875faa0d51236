// The import exports: each its page check, the pages it takes and where they
// go, within the common import frame.
#include <utility>
#include <vector>

#include "base/errorstate.h"
#include "import/importframe.h"
#include "import/importpages.h"
#include "mails/mails.h"
#include "package/packagecall.h"
#include "pdf/pdfwrapper.h"
#include "piececore/errors.h"
#include "piececore/import.h"

namespace piececore {

namespace {

// The error of the application's table for more enclosure pages than allowed.
constexpr std::uint32_t kTooManyEnclosurePages = 1202;

PageCheck RefuseWith(std::uint32_t category, std::uint32_t detail, PageCheck refusal) {
    SetLastPlatformError(category, detail);
    return refusal;
}

// Adds PDF page page to mail index as a page of kind at place.
bool AddToMail(const ImportedPdf& pdf, LONG index, MAILPAGETYPE kind, std::optional<LONG> place,
               int page, double angle) {
    const IMailPtr mail = CurrentMailAt(index);
    IPageBasePtr added;
    return mail && AddImportedPage(pdf, *mail, kind, place, page, angle, added);
}

// Appends mails until the package holds at least count of them.
bool HoldMails(LONG count) {
    const IMailListPtr mails = CurrentMailList();
    LONG held = 0;
    if (!mails || !PackageOk(mails->GetCount(&held))) return false;
    for (; held < count; ++held) {
        IMailPtr appended;
        if (!PackageGave(mails->AddMail(&appended), appended)) return false;
    }
    return true;
}

// Every page to mail 0 (made when the package has no mail) as pages of
// kind, page i at place first - 1 + i.
ImportPlan ToFirstMail(MAILPAGETYPE kind, LONG first) {
    ImportPlan plan;
    plan.addPage = [kind, first](const ImportedPdf& pdf, int page, double angle) {
        return HoldMails(1) && AddToMail(pdf, 0, kind, first - 1 + page, page, angle);
    };
    return plan;
}

// Takes back the pages an import added to the mails unless it completes.
// The removal's own results are not looked at: the failure that led to it is
// the one recorded. A page whose id cannot be read stays.
class AddedPagesUndo {
public:
    AddedPagesUndo() = default;
    ~AddedPagesUndo() {
        for (std::size_t i = m_added.size(); i-- > 0;) {  // the last added first
            auto& [mail, page] = m_added[i];
            ULONG id = 0;
            if (page->GetId(&id) == S_OK) static_cast<void>(mail->DeletePageById(id));
        }
    }
    AddedPagesUndo(const AddedPagesUndo&) = delete;
    AddedPagesUndo& operator=(const AddedPagesUndo&) = delete;

    void Add(IMailPtr mail, IPageBasePtr page) {
        m_added.emplace_back(std::move(mail), std::move(page));
    }
    void Keep() { m_added.clear(); }

private:
    std::vector<std::pair<IMailPtr, IPageBasePtr>> m_added;
};

// Adds PDF page page to every mail as an enclosure page at place.
bool AddToEveryMail(const ImportedPdf& pdf, LONG place, int page, double angle,
                    AddedPagesUndo& undo) {
    const IMailListPtr mails = CurrentMailList();
    LONG count = 0;
    if (!mails || !PackageOk(mails->GetCount(&count))) return false;
    for (LONG index = 0; index < count; ++index) {
        const IMailPtr mail = MailAt(*mails, index);
        if (!mail) return false;
        IPageBasePtr added;
        const bool done =
            AddImportedPage(pdf, *mail, MAILPAGETYPE_ENCLOSURE, place, page, angle, added);
        if (added) undo.Add(mail, added);
        if (!done) return false;
    }
    return true;
}

// Adds PDF page page at the end of mail page - 1, appending mails up to it.
bool AddEnvelopePage(const ImportedPdf& pdf, int page, double angle) {
    return HoldMails(page) &&
           AddToMail(pdf, page - 1, MAILPAGETYPE_ENVELOPE, std::nullopt, page, angle);
}

// Writes page 1's size (twips) into size; false with (5, viewer code).
bool ReadFirstPageSize(PdfDocumentWrapper& document, DBLSIZE& size) {
    double width = 0;
    double height = 0;
    if (!document.getPageSize(1, &width, &height)) {
        SetLastPlatformError(ERRCAT_PDFVIEWER, document.getErrorCode());
        return false;
    }
    size = {width, height};
    return true;
}

bool Imported(ImportEnd end) {
    return end != ImportEnd::Failed;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool ImportToContents(void* doc, int /*first*/, NUP /*nup*/, NUP_DIRECTION /*direction*/, bool flag,
                      ProgressCallback progress) {
    ImportPlan plan;
    plan.taken = [](int) { return 0; };
    return Imported(RunImport(doc, flag, progress, plan));
}

bool ImportToVariableMail(void* doc, bool flag, ProgressCallback progress) {
    ImportPlan plan = ToFirstMail(MAILPAGETYPE_UNASSIGNED, 1);
    plan.check = [](int pages) {
        return pages < 2
                   ? RefuseWith(ERRCAT_INTERNAL, ERRINT_TOO_FEW_PAGES, PageCheck::RefuseAtOnce)
                   : PageCheck::Pass;
    };
    return Imported(RunImport(doc, flag, progress, plan));
}

bool ImportToEnclosure(void* doc, bool flag, int maxPages, ProgressCallback progress) {
    ImportPlan plan = ToFirstMail(MAILPAGETYPE_ENCLOSURE, 1);
    plan.check = [maxPages](int pages) {
        return pages > maxPages
                   ? RefuseWith(ERRCAT_INTERNAL, ERRINT_TOO_MANY_PAGES, PageCheck::RefuseAtOnce)
                   : PageCheck::Pass;
    };
    return Imported(RunImport(doc, flag, progress, plan));
}

bool ImportToAddEnclosure(void* doc, bool flag, int position, int existingPages, int maxPages,
                          ProgressCallback progress) {
    ImportPlan plan = ToFirstMail(MAILPAGETYPE_ENCLOSURE, position);
    plan.check = [existingPages, maxPages](int pages) {
        return pages + existingPages > maxPages
                   ? RefuseWith(ERRCAT_APPLICATION, kTooManyEnclosurePages, PageCheck::Refuse)
                   : PageCheck::Pass;
    };
    return Imported(RunImport(doc, flag, progress, plan));
}

int ImportToVmAddEnclosure(void* doc, bool flag, int position, bool duplex,
                           ProgressCallback progress) {
    int taken = 0;
    AddedPagesUndo undo;
    ImportPlan plan;
    plan.taken = [duplex, &taken](int pages) { return taken = duplex && pages >= 2 ? 2 : 1; };
    plan.addPage = [position, &undo](const ImportedPdf& pdf, int page, double angle) {
        return AddToEveryMail(pdf, position - 1 + page, page, angle, undo);
    };
    switch (RunImport(doc, flag, progress, plan)) {
        case ImportEnd::Cancelled:
            return 0;
        case ImportEnd::Imported:
            undo.Keep();
            return taken;
        case ImportEnd::Failed:
            break;
    }
    return -1;
}

bool ImportToEnvelop(void* doc, bool flag, ProgressCallback progress) {
    ImportPlan plan;
    plan.addPage = AddEnvelopePage;
    return Imported(RunImport(doc, flag, progress, plan));
}

bool ImportToFormImage(void* doc, REGIONTYPE region, DBLSIZE& size, bool flag,
                       ProgressCallback progress) {
    ImportPlan plan;
    plan.taken = [](int) { return 1; };
    plan.sourcePages = 1;
    plan.addPage = [region, &size](const ImportedPdf& pdf, int, double) {
        return ReadFirstPageSize(pdf.document, size) && AddImportedFormImage(pdf, region);
    };
    return Imported(RunImport(doc, flag, progress, plan));
}

}  // extern "C"
