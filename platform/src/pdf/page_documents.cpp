#include "pdf/page_documents.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "base/errorstate.h"
#include "base/tasktext.h"
#include "formimages/formimages.h"
#include "package/packagecall.h"
#include "pdf/pdfcache.h"
#include "piececore/errors.h"
#include "win32/debug.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace piececore {

namespace {

// The page object of page (from 1) of mail; null without an error when there
// is no current document.
IPageBasePtr PageObject(int page, int mail) {
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return nullptr;
    IMailListPtr mails;
    IMailPtr owner;
    IPageBasePtr object;
    // Page numbers below 1 go to the library as index -1, which it refuses.
    const LONG index = page > 0 ? page - 1 : -1;
    if (!PackageGave(document->GetMails(&mails), mails) ||
        !PackageGave(mails->GetMail(mail, &owner), owner) ||
        !PackageGave(owner->GetPage(index, &object), object)) {
        return nullptr;
    }
    return object;
}

IContentListPtr FormImageContentList(REGIONTYPE region) {
    const IGraphicsHostPtr list = TakeFormImageList(true).list;
    if (!list) return nullptr;
    IFormImagePtr image;
    IContentListPtr references;
    if (!PackageGave(FindRegionImage(*list, region, image), image) ||
        !PackageGave(image->GetReferences(&references), references)) {
        return nullptr;
    }
    return references;
}

// Entry 0 of a content list; its own failure is not recorded.
IContentReferencePtr FirstReference(const IContentListPtr& list) {
    IContentReferencePtr reference;
    if (!list || list->GetReference(0, &reference) != S_OK) return nullptr;
    return reference;
}

// The reference's source; null without an error when it shows none.
IPdfSourcePtr SourceOf(const IContentReferencePtr& reference) {
    IPdfSourcePtr source;
    if (!reference || !PackageOk(reference->GetSource(&source))) return nullptr;
    return source;
}

HRESULT ReadSourceName(IPdfSource& source, TaskText& name) {
    return ReadTaskText([&](WCHAR** out) { return source.GetName(out); }, name);
}

HeapText NameOf(const IPdfSourcePtr& source) {
    TaskText name;
    HeapText copy;
    if (!source || !PackageOk(ReadSourceName(*source, name))) return nullptr;
    if (!name) {
        PackageOk(E_POINTER);
        return nullptr;
    }
    CopyHeapText(name.get(), copy);
    return copy;
}

// A name that names a file in the temporary folder and nothing else: names
// come from the package file.
bool IsPlainFileName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == std::u16string_view::npos;
}

// The temporary folder with its trailing separator; empty, with the system
// error recorded, when there is none.
std::u16string TempFolder() {
    std::u16string folder(GetTempPathW(0, nullptr), u'\0');
    const DWORD length = folder.empty() ? 0 : GetTempPathW(folder.size(), folder.data());
    if (length == 0 || length >= folder.size()) {
        SetLastSystemError();
        return {};
    }
    folder.resize(length);
    return folder;
}

// Whether the file system takes a file of this path: a name and a path no
// longer than its limits (in bytes).
bool FileSystemTakes(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const long pathMax = ::pathconf(folder.c_str(), _PC_PATH_MAX);
    const auto fits = [](std::size_t length, long limit) {
        return limit < 0 || length <= static_cast<std::size_t>(limit);
    };
    // The path limit counts its terminator.
    return fits(path.filename().native().size(), nameMax) &&
           fits(path.native().size() + 1, pathMax);
}

// Steps shared by mail pages and form images: name and source come from the
// same page or region.
template <typename Name, typename Source>
bool AcquireCached(CachedPdf& pdf, Name name, Source source) {
    if (EnsurePackageContext() == nullptr) return false;
    pdf.accessor = CreateDocumentAccessor();
    if (!pdf.accessor) return false;
    const HeapText reference = name();
    if (!reference) {
        OutputDebugStringW(u"pdfIF->GetRefName err.\n");
        return false;
    }
    pdf.document = FindOpenPdf(reference.get());
    if (pdf.document != nullptr) return true;
    const IPdfSourcePtr found = source();
    if (!found) return false;
    const HeapText path = ExportSourceToTempFile(*found);
    if (!path) return false;
    std::unique_ptr<PdfDocumentWrapper> wrapper(new (std::nothrow) PdfDocumentWrapper);
    if (!wrapper) {
        DeleteFileW(path.get());
        SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return false;
    }
    // A wrapper that fails deletes its file when it goes.
    if (!wrapper->OpenPdfSource(path.get(), true) || !wrapper->SetReferenceName(reference.get())) {
        return false;
    }
    PdfDocumentWrapper* opened = wrapper.get();
    if (!AppendOpenPdf(std::move(wrapper))) return false;
    pdf.document = opened;
    return true;
}

}  // namespace

IContentListPtr GetPageContentList(int page, int mail) {
    const IPageBasePtr object = PageObject(page, mail);
    IPageContentPtr content;
    IContentListPtr list;
    if (!object || !PackageGave(object.QueryInterface(content), content) ||
        !PackageGave(content->GetContents(&list), list)) {
        return nullptr;
    }
    return list;
}

IContentReferencePtr GetPageContentReference(int page, int mail) {
    return FirstReference(GetPageContentList(page, mail));
}

IPdfSourcePtr GetPageSource(int page, int mail) {
    return SourceOf(GetPageContentReference(page, mail));
}

IPdfSourcePtr GetFormImageSource(REGIONTYPE region) {
    return SourceOf(FirstReference(FormImageContentList(region)));
}

HeapText GetPageSourceName(int page, int mail) {
    return NameOf(GetPageSource(page, mail));
}

HeapText GetFormImageSourceName(REGIONTYPE region) {
    return NameOf(GetFormImageSource(region));
}

bool ReadPageContentReference(int page, int mail, PageContentReference& reference) {
    const IContentListPtr list = GetPageContentList(page, mail);
    LONG count = 0;
    if (!list || !PackageOk(list->GetCount(&count))) return false;
    const IContentReferencePtr first = FirstReference(list);
    if (!first) return false;
    USHORT pdfPage = 0;
    double angle = 0;
    LONG flag = 0;
    if (!PackageOk(first->GetPageNumber(&pdfPage)) || !PackageOk(first->GetAngle(&angle)) ||
        !PackageOk(first->GetFlag(&flag))) {
        return false;
    }
    reference = {pdfPage, count, flag == 0, angle};
    return true;
}

bool CheckPageContent(int page, int mail) {
    const IPageBasePtr object = PageObject(page, mail);
    MAILPAGETYPE kind{};
    IPageContentPtr content;
    return object && PackageOk(object->GetKind(&kind)) &&
           PackageGave(object.QueryInterface(content), content);
}

HeapText ExportSourceToTempFile(IPdfSource& source) {
    TaskText name;
    if (ReadSourceName(source, name) != S_OK || !name) return nullptr;
    if (!IsPlainFileName(win32::WideView(name.get()))) {
        RefuseArgument();
        return nullptr;
    }
    std::u16string path = TempFolder();
    if (path.empty()) return nullptr;
    path.append(win32::WideView(name.get())).append(u".pdf");
    if (!FileSystemTakes(win32::ToLinuxPath(path))) {
        SetLastPlatformError(ERRCAT_SYSTEM, ENAMETOOLONG);
        return nullptr;
    }
    if (!PackageOk(source.SaveAs(path.c_str()))) return nullptr;
    HeapText copy;
    if (!CopyHeapText(path.c_str(), copy)) DeleteFileW(path.c_str());
    return copy;
}

HRESULT DeletePdfSource(IPdfSourceList& sources, const WCHAR* name) {
    const HRESULT result = sources.DeleteSource(name);
    EvictOpenPdf(name);
    return result;
}

bool AcquireCachedPdf(int page, int mail, CachedPdf& pdf) {
    return AcquireCached(
        pdf, [&] { return GetPageSourceName(page, mail); },
        [&] { return GetPageSource(page, mail); });
}

bool AcquireCachedPdf(REGIONTYPE region, CachedPdf& pdf) {
    return AcquireCached(
        pdf, [&] { return GetFormImageSourceName(region); },
        [&] { return GetFormImageSource(region); });
}

}  // namespace piececore
