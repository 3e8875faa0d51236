/*
 * Tests CLRInitialize, which reads a runtime version and an assembly name from the package class
 * key, starts the managed runtime and the assembly, and makes the package class creatable. A bad
 * registration must answer 0 and leave the runtime stopped, nothing loaded and the class
 * unregistered, so those cases can share one process. A start cannot be undone within a process,
 * so the successful cases run in fresh child processes.
 */
#include <gtest/gtest.h>

#include <string>

#include "clrhost/runtimehost.h"
#include "com/ptr.h"
#include "com/runtime.h"
#include "pkghost/pkghost.h"
#include "pkghost/registration.h"
#include "register/packagelib.h"
#include "testsupport/freshprocess.h"
#include "vqdlib/activation.h"
#include "win32/module.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace {

using testsupport::FreshCase;
namespace host = OrvexPackageVqdLib;

constexpr WCHAR kTestAssembly[] =
    u"TestPkgAssembly, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr WCHAR kWholeName[] = u"TestPkgAssembly";
// The right text under another type than REG_SZ.
constexpr WCHAR kVersionText[] = u"v4.0.30319";

void Register(const std::u16string& version, const std::u16string& assembly) {
    ASSERT_EQ(tolvane::RegisterPackageLibrary({version, assembly}), ERROR_SUCCESS);
}

// Writes one value under the package class key with the given registry type, so a correct text can
// be stored as REG_BINARY or REG_EXPAND_SZ. The size is in bytes, and sizeof a WCHAR array counts
// its terminator.
void SetValue(const WCHAR* name, DWORD type, const void* data, DWORD size) {
    win32::UniqueKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, pkghost::kPackageClassKey, 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
}

// Asks the metahost policy for the runtime matching "v4.0" and whether it has started. The version
// buffer is read and written, and size gives its 16 WCHARs.
bool RuntimeStarted() {
    com::ptr<ICLRMetaHostPolicy> policy;
    EXPECT_EQ(CLRCreateInstance(CLSID_CLRMetaHostPolicy, IID_ICLRMetaHostPolicy,
                                reinterpret_cast<void**>(&policy)),
              S_OK);
    WCHAR version[16] = u"v4.0";
    DWORD size = 16;
    com::ptr<ICLRRuntimeInfo> info;
    EXPECT_EQ(
        policy->GetRequestedRuntime(0, nullptr, nullptr, version, &size, nullptr, nullptr, nullptr,
                                    IID_ICLRRuntimeInfo, reinterpret_cast<void**>(&info)),
        S_OK);
    BOOL started = FALSE;
    EXPECT_EQ(info->IsStarted(&started, nullptr), S_OK);
    return started != FALSE;
}

// The cases expect REGDB_E_CLASSNOTREG before a successful start and S_OK after it.
HRESULT CreatePackageClass() {
    com::ptr<IUnknown> object;
    return CoCreateInstance(CLSID_OrvexPackage, nullptr, CLSCTX_ALL, IID_IUnknown,
                            reinterpret_cast<void**>(&object));
}

// Answers 0 when the library is not loaded and -1 when it lacks the exported counter. Otherwise it
// answers the number of starts the assembly reports.
int AssemblyStarts() {
    HMODULE module = GetModuleHandleW(u"TestPkgAssembly.dll");
    if (module == nullptr) return 0;
    const auto starts =
        reinterpret_cast<int (*)()>(GetProcAddress(module, "TestPkgAssemblyStarts"));
    return starts != nullptr ? starts() : -1;
}

// The runtime is left exactly as it was: not started, nothing loaded.
void ExpectRuntimeUntouched() {
    EXPECT_FALSE(RuntimeStarted());
    EXPECT_EQ(GetModuleHandleW(u"TestPkgAssembly.dll"), nullptr);
    EXPECT_EQ(CreatePackageClass(), REGDB_E_CLASSNOTREG);
}

// Every failure here leaves the runtime stopped, so these run in one process.
TEST(CLRInitialize, FailsWithZeroOnABadRegistration) {
    struct Case {
        const char* name;
        void (*setUp)();
    };
    // Each case either damages one part of a good registration or writes a bad one: a wrong value
    // type, a missing value, an empty simple name, a version 2 runtime, a missing library, a
    // library without a start entry point, or a path in place of a name.
    const Case cases[] = {
        {"no registration", [] { ASSERT_EQ(tolvane::UnregisterPackageLibrary(), ERROR_SUCCESS); }},
        {"version not a string",
         [] {
             Register(kVersionText, kTestAssembly);
             SetValue(pkghost::kRuntimeVersionValue, REG_BINARY, kVersionText, sizeof kVersionText);
         }},
        {"assembly not a plain string",
         [] {
             Register(kVersionText, kTestAssembly);
             SetValue(pkghost::kAssemblyValue, REG_EXPAND_SZ, kWholeName, sizeof kWholeName);
         }},
        {"no version",
         [] {
             Register(kVersionText, kTestAssembly);
             win32::UniqueKey key;
             ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, pkghost::kPackageClassKey, 0,
                                     KEY_ALL_ACCESS, key.out()),
                       ERROR_SUCCESS);
             EXPECT_EQ(RegDeleteValueW(key.get(), pkghost::kRuntimeVersionValue), ERROR_SUCCESS);
         }},
        {"empty simple name", [] { Register(kVersionText, u", Version=1.0.0.0"); }},
        {"runtime version 2", [] { Register(u"v2.0.50727", kTestAssembly); }},
        {"assembly library missing", [] { Register(kVersionText, u"NoSuchAssembly, Version=1"); }},
        {"no start entry point", [] { Register(kVersionText, u"TestPkgNoEntry"); }},
        {"a path for a name", [] { Register(kVersionText, u"../lib/TestPkgAssembly"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        EXPECT_EQ(host::CLRInitialize(), 0);
        ExpectRuntimeUntouched();
        host::CLRUnInitialize();
    }
}

void StartsWithTheSimpleNameOfADisplayName() {
    Register(kVersionText, kTestAssembly);
    EXPECT_NE(host::CLRInitialize(), 0);
    EXPECT_TRUE(RuntimeStarted());
    EXPECT_EQ(AssemblyStarts(), 1);
    EXPECT_EQ(CreatePackageClass(), S_OK);

    // Started once per process: later calls answer 0 and load nothing.
    EXPECT_EQ(host::CLRInitialize(), 0);
    host::CLRUnInitialize();
    // Even after CLRUnInitialize the runtime stays started, the assembly is not started again, and
    // the class stays creatable.
    EXPECT_EQ(host::CLRInitialize(), 0);
    EXPECT_EQ(AssemblyStarts(), 1);
    EXPECT_TRUE(RuntimeStarted());
    EXPECT_EQ(CreatePackageClass(), S_OK);
}

void StartsWithAWholeNameAfterAFailedStart() {
    Register(kVersionText, kWholeName);
    SetValue(pkghost::kRuntimeVersionValue, REG_BINARY, kVersionText, sizeof kVersionText);
    // The version stored as REG_BINARY fails first and must leave nothing behind.
    EXPECT_EQ(host::CLRInitialize(), 0);
    ExpectRuntimeUntouched();

    // Registering again rewrites both values as strings, and the same process can then start.
    Register(kVersionText, kWholeName);
    EXPECT_NE(host::CLRInitialize(), 0);
    EXPECT_EQ(AssemblyStarts(), 1);
    EXPECT_EQ(CreatePackageClass(), S_OK);
    host::CLRUnInitialize();
}

const FreshCase kFreshCases[] = {
    {"DisplayName", &StartsWithTheSimpleNameOfADisplayName},
    {"WholeName", &StartsWithAWholeNameAfterAFailedStart},
};
// Registers the cases during static initialisation, as RegisterFreshCase requires.
const bool kInChild = testsupport::RegisterFreshCase(kFreshCases, std::size(kFreshCases));

TEST(CLRInitialize, StartsTheRegisteredAssemblyOncePerProcess) {
    for (const FreshCase& c : kFreshCases) {
        SCOPED_TRACE(c.name);
        std::string output;
        // The child's printed output is shown when its case fails.
        EXPECT_TRUE(testsupport::RunFreshCase(c.name, output)) << output;
    }
}

}  // namespace
