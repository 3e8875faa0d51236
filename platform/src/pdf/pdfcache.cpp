/*
 * Keeps the process-wide list of open PDF wrappers in the order they were added. The vector owns
 * each wrapper, so erasing or clearing an entry destroys it and closes its document. A pointer
 * returned by FindOpenPdf therefore stays valid only until that name is evicted or the cache is
 * cleared or freed.
 */
#include "pdf/pdfcache.h"

#include <cerrno>
#include <new>
#include <string_view>
#include <vector>

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "win32/text.h"

namespace piececore {

namespace {

using PdfCache = std::vector<std::unique_ptr<PdfDocumentWrapper>>;

// Made on first use and freed by Finalize; a plain pointer, so that nothing
// is closed at process exit.
PdfCache* g_cache = nullptr;

PdfCache* Cache() {
    // A failed allocation leaves g_cache null, so the next call tries again and every caller must
    // check for null.
    if (g_cache == nullptr) g_cache = new (std::nothrow) PdfCache;
    return g_cache;
}

bool HasName(const PdfDocumentWrapper& wrapper, std::u16string_view name) {
    const WCHAR* own = wrapper.ReferenceName();
    // A wrapper whose reference name was never set never matches.
    return own != nullptr && win32::WideView(own) == name;
}

}  // namespace

PdfDocumentWrapper* FindOpenPdf(const WCHAR* name) {
    if (name == nullptr || g_cache == nullptr) return nullptr;
    const std::u16string_view wanted = win32::WideView(name);
    for (const auto& wrapper : *g_cache) {
        if (HasName(*wrapper, wanted)) return wrapper.get();
    }
    return nullptr;
}

bool AppendOpenPdf(std::unique_ptr<PdfDocumentWrapper> wrapper) {
    PdfCache* cache = Cache();
    try {
        if (cache != nullptr) {
            cache->push_back(std::move(wrapper));
            return true;
        }
    } catch (const std::bad_alloc&) {
        // Reported below.
    }
    SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
    return false;
}

void EvictOpenPdf(const WCHAR* name) {
    if (name == nullptr || g_cache == nullptr) return;
    const std::u16string_view wanted = win32::WideView(name);
    std::erase_if(*g_cache, [&](const auto& wrapper) { return HasName(*wrapper, wanted); });
}

void ClearOpenPdfCache() {
    if (PdfCache* cache = Cache()) cache->clear();
}

void FreeOpenPdfCache() {
    delete g_cache;
    g_cache = nullptr;
}

}  // namespace piececore
