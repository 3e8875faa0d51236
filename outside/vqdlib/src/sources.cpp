// The PDF sources and the address CSV of a document.
#include <algorithm>

#include "comobject.h"
#include "fileio.h"
#include "filelock.h"
#include "objects.h"
#include "store/carried.h"

namespace vqd {
namespace {

// Copies the file at path into the package.
HRESULT CopyIn(LPCWSTR name, LPCWSTR path, Bytes& bytes) {
    // Both name checks come before the path is converted or any byte is copied. bytes is assigned
    // only if store::CopyIn returns, and the file is capped at VQD_MAX_FILE_BYTES.
    if (name == nullptr) return Fail(E_POINTER, u"The name is null");
    if (*name == 0) return Fail(E_INVALIDARG, u"The name is empty");
    std::string linuxPath;
    if (const HRESULT hr = PathArgument(path, linuxPath); FAILED(hr)) return hr;
    return store::Run([&] { bytes = store::CopyIn(linuxPath, VQD_MAX_FILE_BYTES); });
}

HRESULT CopyOut(const Bytes& bytes, LPCWSTR path) {
    std::string linuxPath;
    if (const HRESULT hr = PathArgument(path, linuxPath); FAILED(hr)) return hr;
    // Never over an open package file (this document's own included).
    if (IsLockedElsewhere(linuxPath)) return Fail(VQD_E_INUSE, u"The file is an open package");
    return store::Run([&] { store::CopyOut(*bytes, linuxPath); });
}

// The name is fixed once the source is added. The page count is a value the caller sets; it is not
// read from the PDF bytes.
class PdfSourceObject final : public ComObject<IPdfSource> {
public:
    PdfSourceObject(DocumentPtr doc, std::shared_ptr<PdfSource> source)
        : m_doc(std::move(doc)), m_source(std::move(source)) {}

    const std::shared_ptr<PdfSource>& source() const { return m_source; }
    const Document& doc() const { return *m_doc; }

    HRESULT GetName(LPWSTR* name) override {
        return Guard("PdfSource.GetName", [&] { return GiveString(m_source->name, name); });
    }
    HRESULT GetPageCount(LONG* count) override {
        return GetValue("PdfSource.GetPageCount", m_source->pageCount, count);
    }
    HRESULT SetPageCount(LONG count) override {
        return Guard("PdfSource.SetPageCount", [&] {
            // Zero is accepted; only a negative count is refused.
            if (count < 0) return Fail(E_INVALIDARG, u"A page count is not negative");
            m_source->pageCount = count;
            return S_OK;
        });
    }
    HRESULT SaveAs(LPCWSTR path) override {
        return Guard("PdfSource.SaveAs", [&] { return CopyOut(m_source->bytes, path); });
    }

private:
    DocumentPtr m_doc;
    std::shared_ptr<PdfSource> m_source;
};

// Works directly on the document's source vector, so every list object of one document sees the
// same sources.
class PdfSourceListObject final : public ComObject<IPdfSourceList> {
public:
    explicit PdfSourceListObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT GetSource(LONG index, IPdfSource** source) override {
        return Guard("PdfSourceList.GetSource", [&] {
            if (!ClearOut(source)) return BadPointer();
            if (!InRange(index, sources().size())) return BadIndex();
            return Give(new PdfSourceObject(m_doc, sources()[index]), source);
        });
    }
    HRESULT AddSource(LPCWSTR name, LPCWSTR path, IPdfSource** source) override {
        return Guard("PdfSourceList.AddSource", [&] {
            if (!ClearOut(source)) return BadPointer();
            // The duplicate test comes first so that a name clash costs no copy. A null name skips
            // it and is then refused by CopyIn with E_POINTER.
            if (name != nullptr && Find(name) != sources().end()) {
                return Fail(VQD_E_EXISTS, u"A PDF source of this name exists");
            }
            auto added = std::make_shared<PdfSource>();
            if (const HRESULT hr = CopyIn(name, path, added->bytes); FAILED(hr)) return hr;
            // The node is named and added to the document only after the copy succeeded, so a
            // failed add leaves the list as it was.
            added->name = name;
            sources().push_back(added);
            return Give(new PdfSourceObject(m_doc, std::move(added)), source);
        });
    }
    HRESULT DeleteSource(LPCWSTR name) override {
        return Guard("PdfSourceList.DeleteSource", [&] {
            if (name == nullptr) return BadPointer();
            const auto it = Find(name);
            if (it == sources().end()) return Fail(VQD_E_NOTFOUND, u"No PDF source has this name");
            // Content references that use this source hold their own shared pointer, so they keep
            // its bytes after it leaves the list.
            sources().erase(it);
            return S_OK;
        });
    }
    HRESULT GetCount(LONG* count) override {
        return Guard("PdfSourceList.GetCount", [&] {
            if (count == nullptr) return BadPointer();
            *count = static_cast<LONG>(sources().size());
            return S_OK;
        });
    }

private:
    std::vector<std::shared_ptr<PdfSource>>& sources() { return m_doc->sources; }
    // Finds the first source whose name equals name exactly, code unit by code unit, with no case
    // folding.
    std::vector<std::shared_ptr<PdfSource>>::iterator Find(std::u16string_view name) {
        return std::find_if(sources().begin(), sources().end(),
                            [name](const auto& source) { return source->name == name; });
    }
    DocumentPtr m_doc;
};

class CsvItemObject final : public ComObject<ICsvItem> {
public:
    CsvItemObject(DocumentPtr doc, std::shared_ptr<CsvItem> item)
        : m_doc(std::move(doc)), m_item(std::move(item)) {}

    const std::shared_ptr<CsvItem>& item() const { return m_item; }
    const Document& doc() const { return *m_doc; }

    HRESULT GetName(LPWSTR* name) override {
        return Guard("CsvItem.GetName", [&] { return GiveString(m_item->name, name); });
    }
    HRESULT GetEncoding(LONG* encoding) override {
        return GetValue("CsvItem.GetEncoding", m_item->encoding, encoding);
    }
    HRESULT SetEncoding(LONG encoding) override {
        // Any encoding value is stored as given.
        return SetValue("CsvItem.SetEncoding", m_item->encoding, encoding);
    }
    HRESULT SaveAs(LPCWSTR path) override {
        return Guard("CsvItem.SaveAs", [&] { return CopyOut(m_item->bytes, path); });
    }

private:
    DocumentPtr m_doc;
    std::shared_ptr<CsvItem> m_item;
};

// A document holds one CSV at most, in m_doc->csv.
class CsvHolderObject final : public ComObject<ICsvHolder> {
public:
    explicit CsvHolderObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT GetCurrentItem(ICsvItem** item) override {
        return Guard("CsvHolder.GetCurrentItem", [&] {
            if (!ClearOut(item)) return BadPointer();
            // With no CSV the call succeeds and leaves the out pointer null.
            if (!m_doc->csv) return S_OK;
            return Give(new CsvItemObject(m_doc, m_doc->csv), item);
        });
    }
    // Adding replaces any CSV already stored whatever its name, once the copy has succeeded;
    // addressLink is not changed.
    HRESULT AddCsv(LPCWSTR name, LPCWSTR path, ICsvItem** item) override {
        return Guard("CsvHolder.AddCsv", [&] {
            if (!ClearOut(item)) return BadPointer();
            auto added = std::make_shared<CsvItem>();
            if (const HRESULT hr = CopyIn(name, path, added->bytes); FAILED(hr)) return hr;
            added->name = name;
            m_doc->csv = added;
            return Give(new CsvItemObject(m_doc, std::move(added)), item);
        });
    }
    HRESULT RemoveCsv(LPCWSTR name) override {
        return Guard("CsvHolder.RemoveCsv", [&] {
            if (name == nullptr) return BadPointer();
            // Only the current CSV can be removed, and only by its exact name.
            if (!m_doc->csv || m_doc->csv->name != name) {
                return Fail(VQD_E_NOTFOUND, u"No stored CSV has this name");
            }
            m_doc->csv.reset();
            return S_OK;
        });
    }

private:
    DocumentPtr m_doc;
};

}  // namespace

IPdfSourceList* NewPdfSourceListObject(DocumentPtr doc) {
    return new PdfSourceListObject(std::move(doc));
}
IPdfSource* NewPdfSourceObject(DocumentPtr doc, std::shared_ptr<PdfSource> source) {
    return new PdfSourceObject(std::move(doc), std::move(source));
}
ICsvHolder* NewCsvHolderObject(DocumentPtr doc) {
    return new CsvHolderObject(std::move(doc));
}
ICsvItem* NewCsvItemObject(DocumentPtr doc, std::shared_ptr<CsvItem> item) {
    return new CsvItemObject(std::move(doc), std::move(item));
}

// Used by content lists to refuse a source object that belongs to another document.
std::shared_ptr<PdfSource> SourceOf(IPdfSource* source, const Document& doc) {
    const auto* object = dynamic_cast<PdfSourceObject*>(source);
    if (object == nullptr || &object->doc() != &doc) return nullptr;
    return object->source();
}

std::shared_ptr<CsvItem> CsvItemOf(ICsvItem* item, const Document& doc) {
    const auto* object = dynamic_cast<CsvItemObject*>(item);
    if (object == nullptr || &object->doc() != &doc) return nullptr;
    return object->item();
}

}  // namespace vqd
