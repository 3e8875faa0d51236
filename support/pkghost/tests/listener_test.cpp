/*
 * Tests ProgressEventListener, which relays progress to an open and a save callback through direct
 * calls and through IDispatch::Invoke, where dispatch id 1 is open and 2 is save. RecordOpen and
 * RecordSave append to the shared g_calls, so each test clears it before comparing. The last test
 * also checks reference counts, the interfaces QueryInterface answers, and what a copy keeps.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "pkghost/pkghost.h"

namespace {

using namespace pkghost_test;
using OrvexPackageVqdLib::ProgressEventListener;

// Only the field matching VT_R8 or VT_I4 is filled and the other number is ignored, so Arg(VT_I4,
// 0, 42) carries 42 in lVal alone.
VARIANT Arg(VARTYPE vt, double r8, LONG i4) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    if (vt == VT_R8) v.dblVal = r8;
    if (vt == VT_I4) v.lVal = i4;
    return v;
}

TEST(ProgressEventListener, InvokeRelaysByDispatchId) {
    constexpr ULONG kUntouched = 0xDEAD;
    struct Case {
        const char* name;
        DISPID id;
        const IID* riid;
        bool withArg;
        VARIANT arg;
        bool callbacks;
        HRESULT hr;
        VARTYPE resultType;
        ULONG result;
        std::vector<Call> calls;
    };
    // Only a VT_R8 argument reaches a callback as given: the save case with an I4 of 42 and the
    // open case with no argument both record 0.0. Without callbacks the answer is 1. Id 3 sets the
    // type to VT_UI4 but leaves the value unchanged. A riid other than IID_NULL is refused, and
    // the result keeps VT_EMPTY.
    const Case cases[] = {
        {"save, double",
         2,
         &IID_NULL,
         true,
         Arg(VT_R8, 42.5, 0),
         true,
         S_OK,
         VT_UI4,
         kSaveAnswer,
         {{'s', 42.5}}},
        {"save, integer",
         2,
         &IID_NULL,
         true,
         Arg(VT_I4, 0, 42),
         true,
         S_OK,
         VT_UI4,
         kSaveAnswer,
         {{'s', 0.0}}},
        {"open, double",
         1,
         &IID_NULL,
         true,
         Arg(VT_R8, 3.25, 0),
         true,
         S_OK,
         VT_UI4,
         kOpenAnswer,
         {{'o', 3.25}}},
        {"open, no arguments",
         1,
         &IID_NULL,
         false,
         {},
         true,
         S_OK,
         VT_UI4,
         kOpenAnswer,
         {{'o', 0.0}}},
        {"no callback", 2, &IID_NULL, true, Arg(VT_R8, 50, 0), false, S_OK, VT_UI4, 1, {}},
        {"other id", 3, &IID_NULL, true, Arg(VT_R8, 50, 0), true, S_OK, VT_UI4, kUntouched, {}},
        {"riid not null",
         2,
         &IID_IDispatch,
         true,
         Arg(VT_R8, 50, 0),
         true,
         E_INVALIDARG,
         VT_EMPTY,
         kUntouched,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        ProgressEventListener listener =
            c.callbacks ? ProgressEventListener(RecordOpen, RecordSave) : ProgressEventListener();
        VARIANT arg = c.arg;
        DISPPARAMS params{c.withArg ? &arg : nullptr, nullptr, c.withArg ? 1u : 0u, 0};
        VARIANT result;
        VariantInit(&result);
        // VariantInit sets only the type, so the sentinel is written afterwards to show which
        // cases leave the value unwritten.
        result.ulVal = kUntouched;
        EXPECT_EQ(
            listener.Invoke(c.id, *c.riid, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            c.hr);
        EXPECT_EQ(result.vt, c.resultType);
        EXPECT_EQ(result.ulVal, c.result);
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST(ProgressEventListener, DirectCallsAnswerOneWithoutCallbacks) {
    g_calls.clear();
    ProgressEventListener empty;
    EXPECT_EQ(empty.OpenProgress(5.0), 1u);
    EXPECT_EQ(empty.SaveProgress(5.0), 1u);
    ProgressEventListener relaying(RecordOpen, RecordSave);
    EXPECT_EQ(relaying.OpenProgress(5.0), kOpenAnswer);
    EXPECT_EQ(relaying.SaveProgress(6.0), kSaveAnswer);
    EXPECT_EQ(g_calls, (std::vector<Call>{{'o', 5.0}, {'s', 6.0}}));
}

TEST(ProgressEventListener, CountsReferencesAndAnswersItsInterfaces) {
    auto* listener = new ProgressEventListener(RecordOpen, nullptr);
    void* object = nullptr;
    ULONG expected = 0;
    // Each QueryInterface adds a reference to a listener that starts at zero, so after three the
    // AddRef below answers 4.
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_IProgressEvent}) {
        ASSERT_EQ(listener->QueryInterface(*iid, &object), S_OK);
        EXPECT_EQ(object, static_cast<IProgressEvent*>(listener));
        ++expected;
    }
    // Made non-null first so the refusal can be seen clearing it.
    object = listener;
    EXPECT_EQ(listener->QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(listener->AddRef(), expected + 1);

    UINT count = 5;
    EXPECT_EQ(listener->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(listener->GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(listener->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), E_NOTIMPL);

    // A copy takes both callbacks and the count.
    ProgressEventListener copy(*listener);
    EXPECT_EQ(copy.AddRef(), expected + 2);
    g_calls.clear();
    EXPECT_EQ(copy.OpenProgress(8.0), kOpenAnswer);
    EXPECT_EQ(copy.SaveProgress(8.0), 1u);

    // Four references are held here, so the releases answer 3, 2 and 1, and the last one answers
    // 0. The stack copy counts on its own.
    for (ULONG left = expected; left > 0; --left) EXPECT_EQ(listener->Release(), left);
    EXPECT_EQ(listener->Release(), 0u);  // deleted: the sanitizer build sees a leak otherwise
}

}  // namespace
