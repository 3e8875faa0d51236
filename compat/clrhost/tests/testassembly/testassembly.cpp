// A managed library as the runtime host sees it: its start entry point
// registers one class, and only for the manager type it provides.
#include <string_view>

#include "clrhost/appdomain.h"
#include "com/object.h"
#include "com/runtime.h"

#define TEST_ASSEMBLY_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr CLSID kPackageClass{
    0x22FE5761, 0x1131, 0x49B3, {0xB1, 0xE5, 0x39, 0xA0, 0x00, 0x1C, 0x41, 0x97}};
constexpr std::u16string_view kManagerType = u"Orvex.Packaging.Vqd.OrvexAppDomainManager";

class Package final : public com::Object<IUnknown> {};

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid != IID_IUnknown && riid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 1; }  // lives as long as the library
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return com::CreateObject<Package>(riid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;
int g_starts = 0;

}  // namespace

TEST_ASSEMBLY_API HRESULT TolvaneAppDomainStart(const WCHAR* managerType) {
    ++g_starts;
    if (managerType == nullptr || managerType != kManagerType) return COR_E_TYPELOAD;
    DWORD cookie = 0;
    return CoRegisterClassObject(kPackageClass, &g_factory, CLSCTX_INPROC_SERVER,
                                 REGCLS_MULTIPLEUSE, &cookie);
}

// How often the runtime host called the start entry point.
TEST_ASSEMBLY_API int TestPkgAssemblyStarts() {
    return g_starts;
}
