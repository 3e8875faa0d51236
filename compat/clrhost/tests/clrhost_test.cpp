/*
 * Tests the runtime host through its exported entry point: the policy's version and argument rules
 * case by case, the classes CLRCreateInstance serves, and one whole runtime life from failed
 * starts to a single successful start. Request holds defaults that succeed, so each case changes
 * one field, and GetRequestedRuntime runs it against a fresh policy object. The runtime test
 * expects TestPkgAssembly and TestPkgNoEntry to load by name, and it expects the process-wide
 * runtime not to have started before it runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clrhost/runtimehost.h"
#include "com/ptr.h"
#include "com/runtime.h"
#include "win32/module.h"

namespace {

// The same value as the class the test library registers from its start entry point, so creating
// it succeeds only after a successful start.
constexpr CLSID kPackageClass{
    0x22FE5761, 0x1131, 0x49B3, {0xB1, 0xE5, 0x39, 0xA0, 0x00, 0x1C, 0x41, 0x97}};
// The one manager type the test library accepts; any other makes its entry point return
// COR_E_TYPELOAD.
constexpr WCHAR kManagerType[] = u"Orvex.Packaging.Vqd.OrvexAppDomainManager";

com::ptr<ICLRMetaHostPolicy> Policy() {
    com::ptr<ICLRMetaHostPolicy> policy;
    // EXPECT rather than ASSERT, since gtest's fatal assertions return from the function and only
    // work in functions returning void.
    EXPECT_EQ(CLRCreateInstance(CLSID_CLRMetaHostPolicy, IID_ICLRMetaHostPolicy,
                                reinterpret_cast<void**>(&policy)),
              S_OK);
    return policy;
}

struct Request {
    std::u16string version = u"v4.0.30319";
    const WCHAR* binary = u"TestPkgAssembly.dll";
    // Matches the local buffer in GetRequestedRuntime; a smaller value only changes what the
    // policy believes the buffer's size is.
    DWORD versionSize = 256;
    METAHOST_POLICY_FLAGS flags = METAHOST_POLICY_HIGHCOMPAT;
    IStream* config = nullptr;
    const IID* riid = &IID_ICLRRuntimeInfo;
};

struct Answer {
    HRESULT hr;
    std::u16string version;
    DWORD versionSize;
    com::ptr<ICLRRuntimeInfo> info;
};

Answer GetRequestedRuntime(const Request& r) {
    WCHAR version[256] = {};
    // At most 255 characters are copied, so the last slot keeps its zero terminator.
    r.version.copy(version, 255);
    Answer a{};
    a.versionSize = r.versionSize;
    // Starts nonzero, so reading 0 afterwards shows the call wrote it.
    DWORD configFlags = 7;
    a.hr = Policy()->GetRequestedRuntime(r.flags, r.binary, r.config, version, &a.versionSize,
                                         nullptr, nullptr, &configFlags, *r.riid,
                                         reinterpret_cast<void**>(&a.info));
    // Read up to the first zero whether or not the call wrote, so failures report the request's
    // own text.
    a.version = version;
    if (SUCCEEDED(a.hr)) {
        EXPECT_EQ(configFlags, 0u);
    }
    return a;
}

TEST(MetaHostPolicy, ServesVersionFourForAnAssemblyThatExists) {
    char notAStream = 0;  // never read: a stream is refused before use
    IStream* const someStream = reinterpret_cast<IStream*>(&notAStream);
    struct Case {
        const char* name;
        Request request;
        HRESULT hr;
    };
    const Case cases[] = {
        {"exact", {}, S_OK},
        {"any v4", {.version = u"v4.5"}, S_OK},
        {"no binary", {.binary = nullptr}, S_OK},
        {"v2", {.version = u"v2.0.50727"}, CLR_E_SHIM_RUNTIMELOAD},
        {"no version", {.version = u""}, CLR_E_SHIM_RUNTIMELOAD},
        {"missing binary",
         {.binary = u"NoSuchAssembly.dll"},
         HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"policy flags", {.flags = 0x40}, E_INVALIDARG},
        {"config stream", {.config = someStream}, E_NOTIMPL},
        {"small buffer", {.versionSize = 10}, HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)},
        {"other interface", {.riid = &IID_ICLRRuntimeHost}, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = GetRequestedRuntime(c.request);
        EXPECT_EQ(a.hr, c.hr);
        // A runtime info is returned exactly on S_OK; every failure path leaves *runtime null.
        EXPECT_EQ(bool(a.info), c.hr == S_OK);
        if (c.hr == S_OK) {
            EXPECT_EQ(a.version, u"v4.0.30319");
            // Ten characters plus the terminator, whatever v4 version was asked for.
            EXPECT_EQ(a.versionSize, 11u);
        }
        if (c.hr == HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)) {
            // The "small buffer" case: 10 is not greater than 10, so the policy reports the 11 it
            // needs.
            EXPECT_EQ(a.versionSize, 11u);
        }
    }
}

TEST(MetaHostPolicy, CreatesOnlyItsOwnClass) {
    // Points at itself so that reading nullptr afterwards shows the failed call cleared it.
    void* object = &object;
    EXPECT_EQ(CLRCreateInstance(CLSID_CLRRuntimeHost, IID_ICLRMetaHostPolicy, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // The right class with an interface it lacks fails in the query, not in the class check.
    EXPECT_EQ(CLRCreateInstance(CLSID_CLRMetaHostPolicy, IID_ICLRRuntimeInfo, &object),
              E_NOINTERFACE);
    com::ptr<IUnknown> unknown;
    EXPECT_EQ(CLRCreateInstance(CLSID_CLRMetaHostPolicy, IID_IUnknown,
                                reinterpret_cast<void**>(&unknown)),
              S_OK);
}

int AssemblyStarts() {
    // GetModuleHandleW only looks for a loaded library: 0 when it is not loaded, -1 when it is
    // loaded but has no counter.
    HMODULE module = GetModuleHandleW(u"TestPkgAssembly.dll");
    if (module == nullptr) return 0;
    const auto starts =
        reinterpret_cast<int (*)()>(GetProcAddress(module, "TestPkgAssemblyStarts"));
    return starts != nullptr ? starts() : -1;
}

HRESULT StartWithManager(const com::ptr<ICLRRuntimeHost>& host, const WCHAR* assembly,
                         const WCHAR* type) {
    com::ptr<ICLRControl> control;
    EXPECT_EQ(host->GetCLRControl(&control), S_OK);
    const HRESULT set = control->SetAppDomainManagerType(assembly, type);
    // A refused SetAppDomainManagerType returns without calling Start, so the E_INVALIDARG cases
    // load nothing.
    if (FAILED(set)) return set;
    return host->Start();
}

HRESULT CreatePackageClass() {
    com::ptr<IUnknown> object;
    // Gives REGDB_E_CLASSNOTREG until the test library's entry point has registered the class.
    return CoCreateInstance(kPackageClass, nullptr, CLSCTX_ALL, IID_IUnknown,
                            reinterpret_cast<void**>(&object));
}

// The runtime starts once per process, so its whole life is one test: every
// failed start leaves it stopped and loads nothing, then one start succeeds.
TEST(RuntimeHost, StartsOnceWithTheManagerItsAssemblyProvides) {
    const Answer a = GetRequestedRuntime({});
    ASSERT_EQ(a.hr, S_OK);
    com::ptr<ICLRRuntimeHost> host;
    ASSERT_EQ(a.info->GetInterface(CLSID_CLRRuntimeHost, IID_ICLRRuntimeHost,
                                   reinterpret_cast<void**>(&host)),
              S_OK);
    void* object = &object;
    EXPECT_EQ(a.info->GetInterface(CLSID_CLRMetaHostPolicy, IID_ICLRRuntimeHost, &object),
              CLASS_E_CLASSNOTAVAILABLE);

    auto isStarted = [&] {
        // Both outputs start at values IsStarted never writes, so the checks show it wrote them.
        BOOL started = -1;
        DWORD flags = 7;
        EXPECT_EQ(a.info->IsStarted(&started, &flags), S_OK);
        EXPECT_EQ(flags, 0u);
        return started;
    };
    // No manager has been named on this fresh runtime yet.
    EXPECT_EQ(host->Start(), HOST_E_INVALIDOPERATION);  // no manager named

    struct Failure {
        const WCHAR* assembly;
        const WCHAR* type;
        HRESULT hr;
    };
    // The COR_E_TYPELOAD case runs the entry point, which counts the call, and the library is then
    // unloaded, so its counter starts again at zero on the next load; a count of 1 after success
    // therefore counts the successful start alone.
    const Failure failures[] = {
        {u"NoSuchAssembly", kManagerType, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
        {u"TestPkgNoEntry", kManagerType, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)},
        {u"TestPkgAssembly", u"Some.Other.Manager", COR_E_TYPELOAD},
        {u"../lib/TestPkgAssembly", kManagerType, E_INVALIDARG},
        {u"TestPkgAssembly", u"", E_INVALIDARG},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(f.assembly)));
        EXPECT_EQ(StartWithManager(host, f.assembly, f.type), f.hr);
        EXPECT_EQ(isStarted(), FALSE);
        // Each failed start, including the one whose entry point ran, must leave the library
        // freed.
        EXPECT_EQ(GetModuleHandleW(u"TestPkgAssembly.dll"), nullptr);  // unloaded again
        EXPECT_EQ(CreatePackageClass(), REGDB_E_CLASSNOTREG);
    }

    // The same host still starts after all those failures, since none of them set the started
    // flag.
    EXPECT_EQ(StartWithManager(host, u"TestPkgAssembly", kManagerType), S_OK);
    EXPECT_EQ(isStarted(), TRUE);
    EXPECT_EQ(AssemblyStarts(), 1);
    EXPECT_EQ(CreatePackageClass(), S_OK);

    // Once running: a second start, even through a new host, loads nothing again.
    com::ptr<ICLRRuntimeHost> second;
    ASSERT_EQ(GetRequestedRuntime({}).info->GetInterface(CLSID_CLRRuntimeHost, IID_ICLRRuntimeHost,
                                                         reinterpret_cast<void**>(&second)),
              S_OK);
    // A host made after the start still answers S_FALSE, since the state belongs to the process
    // and not to the host.
    EXPECT_EQ(second->Start(), S_FALSE);
    EXPECT_EQ(AssemblyStarts(), 1);
    // Setting the manager fails once started, so Start is not called and the library's entry point
    // is not run again.
    EXPECT_EQ(StartWithManager(second, u"TestPkgAssembly", kManagerType), HOST_E_INVALIDOPERATION);
}

}  // namespace
