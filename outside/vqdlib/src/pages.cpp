// Pages, content lists and content references.
#include <cmath>

#include "comobject.h"
#include "objects.h"

namespace vqd {
namespace {

// Edits go straight to the shared ContentRef, so every list and object holding the same reference
// sees them at once. The document is kept so that GetSource makes a source object for this
// document, one that SourceOf accepts when it is passed back.
class ContentReferenceObject final : public ComObject<IContentReference> {
public:
    ContentReferenceObject(DocumentPtr doc, std::shared_ptr<ContentRef> ref)
        : m_doc(std::move(doc)), m_ref(std::move(ref)) {}

    HRESULT GetSource(IPdfSource** source) override {
        return GiveNew("ContentReference.GetSource", source,
                       [&] { return NewPdfSourceObject(m_doc, m_ref->source); });
    }
    HRESULT GetPageNumber(USHORT* page) override {
        return GetValue("ContentReference.GetPageNumber", m_ref->page, page);
    }
    // The page number is not checked against the source's page count.
    HRESULT SetPageNumber(USHORT page) override {
        return SetValue("ContentReference.SetPageNumber", m_ref->page, page);
    }
    HRESULT GetAngle(double* angle) override {
        return GetValue("ContentReference.GetAngle", m_ref->angle, angle);
    }
    // Any double is taken, including negative or non-finite angles.
    HRESULT SetAngle(double angle) override {
        return SetValue("ContentReference.SetAngle", m_ref->angle, angle);
    }
    HRESULT GetFlag(LONG* flag) override {
        return GetValue("ContentReference.GetFlag", m_ref->flag, flag);
    }
    HRESULT SetFlag(LONG flag) override {
        return SetValue("ContentReference.SetFlag", m_ref->flag, flag);
    }

private:
    DocumentPtr m_doc;
    std::shared_ptr<ContentRef> m_ref;
};

// m_list points into a page's contents and shares ownership of that page (see GetContents), so the
// list stays usable after the page has left its mail.
class ContentListObject final : public ComObject<IContentList> {
public:
    ContentListObject(DocumentPtr doc, std::shared_ptr<ContentList> list)
        : m_doc(std::move(doc)), m_list(std::move(list)) {}

    HRESULT GetReference(LONG index, IContentReference** reference) override {
        return Guard("ContentList.GetReference", [&] {
            if (!ClearOut(reference)) return BadPointer();
            if (!InRange(index, m_list->size())) return BadIndex();
            // The object shares the stored reference and does not copy it, so its setters change
            // the page's content.
            return Give(new ContentReferenceObject(m_doc, (*m_list)[index]), reference);
        });
    }
    HRESULT AddReference(IPdfSource* source, USHORT page, double angle,
                         IContentReference** reference) override {
        return Guard("ContentList.AddReference", [&] {
            if (!ClearOut(reference)) return BadPointer();
            // SourceOf gives null for a source object of another document or another
            // implementation. This keeps every content reference pointing at a source of its own
            // document.
            auto node = SourceOf(source, *m_doc);
            if (!node) return Fail(E_INVALIDARG, u"The source is not a source of this document");
            // A new reference always starts with flag 0.
            auto ref = std::make_shared<ContentRef>(ContentRef{std::move(node), page, angle, 0});
            m_list->push_back(ref);
            return Give(new ContentReferenceObject(m_doc, std::move(ref)), reference);
        });
    }
    HRESULT GetCount(LONG* count) override {
        return Guard("ContentList.GetCount", [&] {
            if (count == nullptr) return BadPointer();
            *count = static_cast<LONG>(m_list->size());
            return S_OK;
        });
    }
    HRESULT RemoveReference(LONG index) override {
        return Guard("ContentList.RemoveReference", [&] {
            if (!InRange(index, m_list->size())) return BadIndex();
            // Reference objects handed out earlier keep their ContentRef alive, but it is no
            // longer part of the page.
            m_list->erase(m_list->begin() + index);
            return S_OK;
        });
    }

private:
    DocumentPtr m_doc;
    std::shared_ptr<ContentList> m_list;
};

// One object serves both the page's base interface and its content interface.
class PageObject final : public ComObject<IPageBase, IPageContent> {
public:
    PageObject(DocumentPtr doc, std::shared_ptr<Page> page)
        : m_doc(std::move(doc)), m_page(std::move(page)) {}

    const std::shared_ptr<Page>& page() const { return m_page; }
    // PageOf compares this address with a document's address to tell whether the page belongs to
    // it.
    const Document& doc() const { return *m_doc; }

    HRESULT GetKind(MAILPAGETYPE* kind) override {
        return GetValue("PageBase.GetKind", m_page->kind, kind);
    }
    HRESULT SetKind(MAILPAGETYPE kind) override {
        return SetValue("PageBase.SetKind", m_page->kind, kind);
    }
    HRESULT GetId(ULONG* id) override { return GetValue("PageBase.GetId", m_page->id, id); }
    HRESULT TakeImportParam(const PAGEIMPORTPARAM* param) override {
        return Guard("PageBase.TakeImportParam", [&] {
            if (param == nullptr) return BadPointer();
            const DBLSIZE size = param->size;
            // A size of zero is accepted. A NaN or infinite width or height, or a negative one
            // such as -1, is refused before anything is stored.
            if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 ||
                size.height < 0) {
                return Fail(E_INVALIDARG, u"The page size is not a size");
            }
            // Replaces the page's parameters with a new const copy. Copies of the page that shared
            // the old parameters keep the old ones.
            m_page->importParam = std::make_shared<const PAGEIMPORTPARAM>(*param);
            return S_OK;
        });
    }
    HRESULT GetImportParam(PAGEIMPORTPARAM* param) override {
        return Guard("PageBase.GetImportParam", [&] {
            if (param == nullptr) return BadPointer();
            // A page without imported parameters, which is the usual case, fails this call instead
            // of giving zeros.
            if (!m_page->importParam)
                return Fail(E_UNEXPECTED, u"The page has no import parameters");
            *param = *m_page->importParam;
            return S_OK;
        });
    }
    HRESULT GetContents(IContentList** contents) override {
        return GiveNew("PageContent.GetContents", contents, [&] {
            // The aliasing constructor gives a pointer to the page's contents that shares
            // ownership of the whole page, so the list object keeps the page alive.
            return NewContentListObject(m_doc, {m_page, &m_page->contents});
        });
    }

private:
    DocumentPtr m_doc;
    std::shared_ptr<Page> m_page;
};

}  // namespace

IPageBase* NewPageObject(DocumentPtr doc, std::shared_ptr<Page> page) {
    return new PageObject(std::move(doc), std::move(page));
}
IContentList* NewContentListObject(DocumentPtr doc, std::shared_ptr<ContentList> list) {
    return new ContentListObject(std::move(doc), std::move(list));
}

// dynamic_cast gives null for an IPageBase from another implementation. The address test refuses a
// page object of another document, even when the page itself still exists.
std::shared_ptr<Page> PageOf(IPageBase* page, const Document& doc) {
    const auto* object = dynamic_cast<PageObject*>(page);
    if (object == nullptr || &object->doc() != &doc) return nullptr;
    return object->page();
}

}  // namespace vqd
