// The root package object, its class factory and the library's start entry.
#include <sys/stat.h>

#include <mutex>

#include "com/runtime.h"
#include "comobject.h"
#include "fileio.h"
#include "filelock.h"
#include "objects.h"
#include "progress.h"
#include "store/packagefile.h"
#include "store/tempfile.h"
#include "vqdlib/activation.h"

namespace vqd {
namespace {

// Holds the current document and the lock on the package file it was opened from or saved to. Save
// and Open change m_doc and m_lock only after they succeed, so a failed call keeps the earlier
// document and lock; interface objects already handed out keep their own document alive through
// shared ownership.
class PackageObject final : public ComObject<IPackage> {
public:
    HRESULT Save(LPCWSTR path) override {
        return Guard("Package.Save", [&] {
            std::string target;
            if (const HRESULT hr = PathArgument(path, target); FAILED(hr)) return hr;
            if (!m_doc) return Fail(E_UNEXPECTED, u"There is no document to save");
            // Following links means the lock test and the file written both concern the real
            // target, not a link to it.
            target = FollowLinks(target);
            const Progress progress("_SaveProgress");
            // A file whose lock this object already holds is not refused, so saving again over the
            // open package works; any other package open elsewhere is refused.
            if (!IsOurFile(target) && IsLockedElsewhere(target)) {
                return Fail(VQD_E_INUSE, u"The package file is in use");
            }
            FileLock placed;
            // SavePackage fills placed with the lock on the written file, and m_lock takes it only
            // after the save has succeeded.
            if (const HRESULT hr = SavePackage(target, *m_doc, placed, progress); FAILED(hr)) {
                return hr;
            }
            m_lock = std::move(placed);
            // The stop request that Report can return is not acted on here.
            progress.Report(100);
            return S_OK;
        });
    }

    HRESULT Open(LPCWSTR path) override {
        return Guard("Package.Open", [&] {
            std::string source;
            if (const HRESULT hr = PathArgument(path, source); FAILED(hr)) return hr;
            const Progress progress("_OpenProgress");
            // Reopening our own file reads it through the lock we hold.
            FileLock fresh;
            // For our own file no second lock is taken; the load reads through m_lock instead.
            const bool ours = IsOurFile(source);
            if (!ours) {
                if (const HRESULT hr = FileLock::Acquire(source, fresh); FAILED(hr)) return hr;
            }
            // The document is loaded into a fresh node, so a load that fails partway never touches
            // m_doc.
            auto doc = std::make_shared<Document>();
            if (const HRESULT hr = LoadPackage(ours ? m_lock : fresh, *doc, progress); FAILED(hr)) {
                return hr;
            }
            m_doc = std::move(doc);
            if (!ours) m_lock = std::move(fresh);
            // Done only after a successful load and after the new lock is in place.
            store::RemoveStaleTempFiles(source);
            progress.Report(100);
            return S_OK;
        });
    }

    HRESULT GetCurrentDocument(IDocument** document) override {
        return Guard("Package.GetCurrentDocument", [&] {
            if (!ClearOut(document)) return BadPointer();
            // With no document the call succeeds and the out pointer stays null.
            if (!m_doc) return S_OK;
            return Give(NewDocumentObject(m_doc), document);
        });
    }

    HRESULT NewDocument(LONG reserved, IDocument** document) override {
        return Guard("Package.NewDocument", [&] {
            if (!ClearOut(document)) return BadPointer();
            if (reserved != 0) return Fail(E_INVALIDARG, u"The reserved argument must be 0");
            auto doc = std::make_shared<Document>();
            // The object is made before m_doc changes, so the document stays as it was if making
            // the object throws.
            IDocument* object = NewDocumentObject(doc);
            m_doc = std::move(doc);
            // The new document belongs to no file until it is saved, so the old file's lock is let
            // go.
            m_lock.Release();
            return Give(object, document);
        });
    }

private:
    // Compares the file at path with the file the held lock is on; a path that cannot be stat'ed
    // is never ours.
    bool IsOurFile(const std::string& path) const {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && m_lock.IsOn(info);
    }

    DocumentPtr m_doc;
    FileLock m_lock;
};

class PackageFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return Guard("PackageFactory.CreateInstance", [&] {
            auto* package = new PackageObject();
            // The Release drops the reference from creation, so the caller's reference from
            // QueryInterface is the only one left, and when QueryInterface fails the object goes
            // away.
            const HRESULT hr = package->QueryInterface(riid, object);
            package->Release();
            return hr;
        });
    }
    // Nothing is counted; the call always succeeds.
    HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace
}  // namespace vqd

// Registers the package class factory once per process, and only for the expected manager type.
// Later calls get S_FALSE. A failed registration leaves s_registered false, so a later call tries
// again; the mutex keeps two callers from registering at the same time.
extern "C" VQDLIB_API HRESULT TolvaneAppDomainStart(const WCHAR* managerType) {
    static std::mutex s_mutex;
    static bool s_registered = false;
    if (managerType == nullptr ||
        std::u16string_view(managerType) != std::u16string_view(VQD_APPDOMAIN_MANAGER_TYPE)) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(s_mutex);
    if (s_registered) return S_FALSE;
    return vqd::Guard("TolvaneAppDomainStart", [&] {
        auto* factory = new vqd::PackageFactory();
        DWORD cookie = 0;
        const HRESULT hr = CoRegisterClassObject(CLSID_OrvexPackage, factory, CLSCTX_INPROC_SERVER,
                                                 1 /* REGCLS_MULTIPLEUSE */, &cookie);
        // The factory object is released here; CoRegisterClassObject keeps its own reference for
        // as long as the registration lasts.
        factory->Release();
        s_registered = SUCCEEDED(hr);
        return hr;
    });
}
