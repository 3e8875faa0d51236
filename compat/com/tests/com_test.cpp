/*
 * Tests the COM layer with gtest: class registration and activation, per-thread initialisation
 * counts, per-thread error information, the task allocator, BSTR lengths, VARIANT clearing and
 * GUID text. Counted tracks its live instances in a static atomic, so a test can see when an
 * activated object is destroyed. Factory never deletes itself and exposes its count, so a test can
 * watch the references the registry takes and gives back. OnNewThread runs a lambda on a fresh
 * thread and joins it, which separates thread-local state from process-wide state. The registry is
 * process-wide, so the test that registers kClsid revokes it before ending.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "com/ptr.h"
#include "com/runtime.h"

namespace {

constexpr CLSID kClsid{
    0x22FE5761, 0x1131, 0x49B3, {0xB1, 0xE5, 0x39, 0xA0, 0x00, 0x1C, 0x41, 0x97}};
// A class id that is never registered; it also serves as the untouched value in failed GUID
// parses.
constexpr CLSID kOtherClsid{0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};

// A reference-counted object that counts its live instances.
class Counted : public IUnknown {
public:
    static inline std::atomic<int> live{0};
    Counted() { ++live; }
    virtual ~Counted() { --live; }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    // The object deletes itself when its count reaches zero, which decrements live.
    ULONG Release() override {
        const ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    ULONG refs() const { return m_refs; }

private:
    std::atomic<ULONG> m_refs{0};
};

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    // Release only counts down, because the factory lives on the test's stack.
    ULONG Release() override { return --m_refs; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        // The object starts at 0 references. AddRef brings it to 1, a successful QueryInterface to
        // 2, and Release back to 1, owned by the caller. On E_NOINTERFACE the Release drops it to
        // 0 and deletes it, so a failed activation leaves live at 0.
        auto* made = new Counted;
        made->AddRef();
        const HRESULT hr = made->QueryInterface(riid, object);
        made->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
    ULONG refs() const { return m_refs; }

private:
    std::atomic<ULONG> m_refs{0};
};

template <typename F>
void OnNewThread(F f) {
    std::thread(f).join();
}

TEST(ClassRegistry, ActivatesRegisteredClassesUntilRevoked) {
    Factory factory;
    DWORD cookie = 0;
    ASSERT_EQ(
        CoRegisterClassObject(kClsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
        S_OK);
    // The registry holds exactly one reference, the one taken by its QueryInterface for
    // IID_IClassFactory.
    EXPECT_EQ(factory.refs(), 1u);
    DWORD second = 0;
    EXPECT_EQ(CoRegisterClassObject(kClsid, &factory, CLSCTX_INPROC_SERVER, 0, &second),
              CO_E_OBJISREG);

    // Activation works on a thread that never initialised COM.
    OnNewThread([] {
        // object is released when the lambda returns, which is why live is back to 0 after the
        // join.
        com::ptr<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_ALL, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  S_OK);
        ASSERT_TRUE(object);
        EXPECT_EQ(Counted::live, 1);
    });
    EXPECT_EQ(Counted::live, 0);

    // object is preset to a non-null value to show that a failed activation nulls it.
    void* object = &factory;
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_ALL, IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // The class was registered for CLSCTX_INPROC_SERVER only, and 1 & 4 = 0, so no registration
    // matches.
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(kOtherClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    // Revoking dropped the registry's reference, and a second revoke of the same cookie names
    // nothing.
    EXPECT_EQ(factory.refs(), 0u);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
}

TEST(ClassRegistry, RefusesWhatIsNotAnInProcessFactory) {
    Counted* notFactory = new Counted;
    notFactory->AddRef();
    Factory factory;
    // cookie is preset to 7 to show that a failed registration writes 0.
    DWORD cookie = 7;
    EXPECT_EQ(CoRegisterClassObject(kClsid, notFactory, CLSCTX_INPROC_SERVER, 0, &cookie),
              E_NOINTERFACE);
    EXPECT_EQ(cookie, 0u);
    // Still 1: the rejected object was queried but not retained.
    EXPECT_EQ(notFactory->refs(), 1u);
    EXPECT_EQ(CoRegisterClassObject(kClsid, &factory, CLSCTX_LOCAL_SERVER, 0, &cookie),
              E_INVALIDARG);
    EXPECT_EQ(CoRegisterClassObject(kClsid, nullptr, CLSCTX_INPROC_SERVER, 0, &cookie),
              E_INVALIDARG);
    // The context is checked before QueryInterface, so the rejected registration took no reference
    // on the factory.
    EXPECT_EQ(factory.refs(), 0u);
    notFactory->Release();
}

TEST(CoInitialize, CountsPerThread) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // A changed model leaves the count unchanged, at 2.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    OnNewThread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    });
    // Count goes 2 to 1, so the next CoInitialize is still a repeat.
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // one initialisation still open
    CoUninitialize();
    CoUninitialize();
    // The count reached 0 on the previous line, so a new model is accepted.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);  // fully closed: fresh start
    CoUninitialize();
    CoUninitialize();  // unbalanced: ignored
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
    int reserved = 0;
    EXPECT_EQ(CoInitialize(&reserved), E_INVALIDARG);
}

std::u16string TakeDescription() {
    com::ptr<IErrorInfo> info;
    // GetErrorInfo takes the thread's information, so a later call finds none.
    if (GetErrorInfo(0, &info) != S_OK || !info) return u"<none>";
    BSTR text = nullptr;
    EXPECT_EQ(info->GetDescription(&text), S_OK);
    // The length comes from the prefix, not from a terminator.
    std::u16string out(text, SysStringLen(text));
    SysFreeString(text);
    return out;
}

TEST(ErrorInfo, BelongsToTheThreadAndIsTakenOnce) {
    com::SetErrorDescription(u"package is locked");
    OnNewThread([] {
        // The new thread sees none of the main thread's information, and the information it sets
        // stays on that thread.
        EXPECT_EQ(TakeDescription(), u"<none>");
        com::SetErrorDescription(u"other thread");
    });
    EXPECT_EQ(TakeDescription(), u"package is locked");
    // info is preset to a non-null value to check that GetErrorInfo nulls it on S_FALSE.
    IErrorInfo* info = reinterpret_cast<IErrorInfo*>(&info);
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    EXPECT_EQ(info, nullptr);

    com::SetErrorDescription(u"replaced");
    // Each set replaces the previous one, so only the latest is taken.
    com::SetErrorDescription(u"latest");
    EXPECT_EQ(TakeDescription(), u"latest");
    com::SetErrorDescription(u"cleared");
    // A null info empties the slot, dropping "cleared".
    EXPECT_EQ(SetErrorInfo(0, nullptr), S_OK);
    EXPECT_EQ(TakeDescription(), u"<none>");
}

TEST(TaskMemory, StringsAndBlocks) {
    WCHAR* copy = com::TaskStringDup(u"vqd_temp.csv");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"vqd_temp.csv");
    CoTaskMemFree(copy);
    EXPECT_EQ(com::TaskStringDup(nullptr), nullptr);

    // Reallocating null behaves as an allocation.
    auto* block = static_cast<char*>(CoTaskMemRealloc(nullptr, 4));
    ASSERT_NE(block, nullptr);
    const char bytes[4] = {'a', 'b', 'c', 'd'};
    std::memcpy(block, bytes, sizeof bytes);
    block = static_cast<char*>(CoTaskMemRealloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, bytes, sizeof bytes), 0);
    // A block with size 0 is freed and null is returned.
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);  // freed
    // A zero-byte request asks malloc for 1 byte, so a non-null block comes back.
    void* empty = CoTaskMemAlloc(0);
    EXPECT_NE(empty, nullptr);
    CoTaskMemFree(empty);
    CoTaskMemFree(nullptr);
}

TEST(Bstr, KeepsItsLengthIncludingEmbeddedZeros) {
    const WCHAR text[] = {u'a', 0, u'b'};
    // The prefix holds 6 bytes, so the embedded zero does not shorten the length.
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(std::u16string(s, 3), std::u16string(text, 3));
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);

    // With null text the 2 units are zero-filled.
    BSTR blank = SysAllocStringLen(nullptr, 2);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 2u);
    EXPECT_EQ(blank[0], 0);
    SysFreeString(blank);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    // 0x80000000 exceeds the limit of 2147483646 units.
    EXPECT_EQ(SysAllocStringLen(u"", 0x80000000u), nullptr);  // byte length would not fit
}

TEST(Variant, ClearReleasesWhatItOwns) {
    auto* object = new Counted;
    // Two references, so the clear drops one and the object survives for the count check.
    object->AddRef();
    object->AddRef();
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = object;
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(object->refs(), 1u);
    object->Release();

    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(u"freed by the clear");
    EXPECT_EQ(VariantClear(&v), S_OK);  // the sanitizer build sees a leak otherwise
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(Guid, TextRoundTrip) {
    EXPECT_EQ(com::GuidToString(kClsid), u"{22FE5761-1131-49B3-B1E5-39A0001C4197}");
    struct Case {
        std::u16string text;
        bool ok;
    };
    // Rejected cases: a lone opening brace gives 37 characters, G is not hex, a dash moved from
    // position 23 fails the dash check, and the empty text is rejected.
    const Case cases[] = {
        {u"{22FE5761-1131-49B3-B1E5-39A0001C4197}", true},
        {u"22fe5761-1131-49b3-b1e5-39a0001c4197", true},
        {u"{22fe5761-1131-49b3-b1e5-39a0001c4197", false},
        {u"{22FE5761-1131-49B3-B1E5-39A0001C419G}", false},
        {u"{22FE5761-1131-49B3-B1E539A0001C41970}", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // parsed starts as kOtherClsid, so a failed parse must leave it unchanged.
        GUID parsed = kOtherClsid;
        EXPECT_EQ(com::GuidFromString(c.text, parsed), c.ok);
        EXPECT_EQ(parsed, c.ok ? kClsid : kOtherClsid);
    }
}

}  // namespace
