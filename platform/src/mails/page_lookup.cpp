// The page look-ups shared by the mail and page exports.
#include "mails/pages.h"

#include <cstdint>

#include "package/packagecall.h"
#include "package/packagecontext.h"
#include "pdf/page_documents.h"

namespace piececore {

IPageBasePtr PageAt(IMail& mail, LONG index) {
    IPageBasePtr page;
    if (!PackageGave(mail.GetPage(index, &page), page)) return nullptr;
    return page;
}

namespace {

// Records (7, result) when asked to (result S_OK: an empty name); false.
bool ChainFailed(HRESULT result, SourceNameFailure report) {
    if (report == SourceNameFailure::Recorded) {
        SetLastPlatformError(ERRCAT_PACKAGE, static_cast<std::uint32_t>(result));
    }
    return false;
}

// result, or E_POINTER when the call succeeded without its object.
template <typename T>
HRESULT Gave(HRESULT result, const com::ptr<T>& object) {
    // A success that leaves the object null becomes E_POINTER, so the chain stops before using it.
    return result == S_OK && !object ? E_POINTER : result;
}

}  // namespace

bool ReadPageSourceName(IPageBase& page, SourceNameFailure report, TaskText& name) {
    IPageContentPtr content;
    // This query goes through PackageGave, so its failure is recorded whatever report says; the
    // steps after it follow report.
    if (!PackageGave(com::ptr<IPageBase>(&page).QueryInterface(content), content)) return false;
    IContentListPtr contents;
    IContentReferencePtr first;
    IPdfSourcePtr source;
    // Each step runs only while result is S_OK, so the first failing step's result is the one
    // reported; only the first content reference, index 0, is looked at.
    HRESULT result = Gave(content->GetContents(&contents), contents);
    if (result == S_OK) result = Gave(contents->GetReference(0, &first), first);
    if (result == S_OK) result = Gave(first->GetSource(&source), source);
    if (result == S_OK) {
        result = ReadTaskText([&](WCHAR** out) { return source->GetName(out); }, name);
    }
    if (result != S_OK) return ChainFailed(result, report);
    // A missing or empty name also fails; when Recorded, the pair carries S_OK as its result.
    if (!name || name.get()[0] == u'\0') return ChainFailed(S_OK, report);
    return true;
}

bool ReadSourceNameAt(IMail& mail, LONG index, SourceNameFailure report, TaskText& name) {
    const IPageBasePtr page = PageAt(mail, index);
    return page && ReadPageSourceName(*page, report, name);
}

bool DropPdfSource(const WCHAR* name) {
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return false;
    IPdfSourceListPtr sources;
    // Checked directly, not through PackageOk, so this failure sets no error pair.
    if (document->GetPdfSources(&sources) != S_OK || !sources) return false;
    // true only means the list was reached; a name that no source has still gives true.
    static_cast<void>(DeletePdfSource(*sources, name != nullptr ? name : u""));
    return true;
}

}  // namespace piececore
