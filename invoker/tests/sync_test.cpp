// The synchronous methods against the fake platform: each calls its platform
// function once with the arguments in order, inside the run lock, and treats
// a failure as its rule says.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "invoker_fixture.h"
#include "piececore/printing.h"

namespace {

using fakeplatform::Value;
using invoker_test::D;
using invoker_test::g_rect;
using invoker_test::kAny;
using invoker_test::kDc;
using invoker_test::kDoc;
using invoker_test::kHandle;
using invoker_test::N;
using invoker_test::P;
using invoker_test::T;

// What a failed call does with the platform's error pair.
enum class Expect {
    Posts,  // reads it and posts it to the error window
    Drops,  // reads it (clearing it) and posts nothing
    Keeps,  // leaves it for the caller
};

// One synchronous method under test: how to force its platform function to fail or succeed, what a
// failure does with the error pair, how to call the method, and which arguments the platform must
// receive.
struct SyncCase {
    const char* function;
    std::function<void()> fail;     // makes the platform report a failure
    std::function<void()> succeed;  // and a success
    Expect onFailure;
    Value (*call)(CZT7Invoker& invoker);  // the method, its result recorded like an argument
    std::vector<Value> args;              // what the platform function receives
    // A method that returns the platform's own result gives its failure value;
    // every other result on failure is zero.
    Value failure = kAny;
};

// Builds a SyncCase from a platform function name. The name becomes the case's string, failure and
// success become forced fake results, and the trailing arguments become the expected platform
// arguments. The failure value, converted to a Value, is also the accepted failure result.
#define SYNC_CASE(function, failure, success, expect, call, ...)                                        \
    SyncCase {                                                                                          \
#function,                                                                                      \
            [] { FAKE_RESULT(function, failure); },                                                     \
                                                 [] { FAKE_RESULT(function, success); }, expect,        \
                                                                                      call,             \
                                                                                      {__VA_ARGS__ },   \
                                                                                       fakeplatform::   \
                                                                                           ToValue(     \
                                                                                               failure) \
    }
// A platform function with no result.
#define SYNC_VOID_CASE(function, call, ...)             \
    SyncCase {                                          \
#function, [] {}, [] {}, Expect::Keeps, call, { \
            __VA_ARGS__                                 \
        }                                               \
    }

// Records a method's result the same way fake arguments are recorded, so results and failure
// values can be compared as Values.
template <class T>
Value V(const T& result) {
    return fakeplatform::ToValue(result);
}

// Accepts what a method gives on failure when that is not the platform's own failure value. This
// covers kAny, which the cases of methods without a result return, or a zero in any recorded form.
// A list of doubles counts only when every entry is 0, so {0, 0, 0, 0} passes and {0, 1, 0, 0}
// does not.
bool IsZero(const Value& value) {
    if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
        for (double number : *numbers) {
            if (number != 0.0) return false;
        }
        return true;
    }
    return value == kAny || value == N(0) || value == D(0.0) || value == P(nullptr);
}

// A writable static string, so methods taking WCHAR* can be handed the same text on every call;
// its contents are expected as T(u"text").
WCHAR* Text() {
    static WCHAR text[] = u"text";
    return text;
}

// An arbitrary non-null pointer that the cases compare by value as it passes through the invoker.
auto* const kObject = reinterpret_cast<PageAttributeObj*>(0x0B);
// These globals give pointer arguments fixed addresses that the expected lists can name; the case
// lambdas take no captures, because they must convert to the plain function pointer in SyncCase.
GRAPHICSOBJECTATTRIBUTE g_record{};
SERIALNUMBERATTRIBUTE g_serial{};
PRINTER_INFO_MINIMUM* g_printers = nullptr;
DWORD g_printerCount = 0;
void* g_composition = nullptr;
UINT g_compositionSize = 0;
PrintAttribute g_attribute{};

using I = CZT7Invoker;
// Short names keep the case table in columns.
constexpr Expect kPosts = Expect::Posts;
constexpr Expect kKeeps = Expect::Keeps;
constexpr Expect kDrops = Expect::Drops;

const std::vector<SyncCase>& SyncCases() {
    // Built once on first use and shared by the three loop tests. Each expected list follows the
    // platform function's parameter order. Getters that return a count fail with a negative or
    // zero value and are accepted by that value, while boolean methods fail with false.
    static const std::vector<SyncCase> cases = {
        // Package and life cycle, ini file.
        SYNC_CASE(CreatePackage, nullptr, kHandle, kPosts, ([](I& i) {
                      // CreatePackage gives nothing back, so the case returns kAny; its forced
                      // failure is a null handle, and the platform receives no arguments.
                      i.ZT7_CreatePackage();
                      return kAny;
                  })),
        SYNC_CASE(ClosePackage, false, true, kPosts, ([](I& i) { return V(i.ZT7_ClosePackage()); }),
                  P(kHandle)),
        SYNC_CASE(GetSystemVersion, false, true, kPosts, ([](I& i) {
                      // The four references start as 1 to 4 and are recorded with the values they
                      // carry when passed in.
                      int a = 1, b = 2, c = 3, d = 4;
                      return V(i.ZT7_GetSystemVersion(a, b, c, d));
                  }),
                  N(1), N(2), N(3), N(4)),
        SYNC_CASE(GetCopyright, nullptr, Text(), kPosts,
                  ([](I& i) { return V(i.ZT7_GetCopyright()); })),
        SYNC_CASE(Get_AppProfileString, nullptr, Text(), kPosts,
                  ([](I& i) { return V(i.ZT7_Get_AppProfileString(APPPROFILE_PRINTERNAME)); }),
                  N(4)),
        SYNC_CASE(Set_AppProfileString, false, true, kPosts, ([](I& i) {
                      // The text pointer is recorded by its contents, so the expected argument is
                      // the string itself.
                      return V(i.ZT7_Set_AppProfileString(APPPROFILE_DRIVERNAME, Text()));
                  }),
                  N(5), T(u"text")),
        // Package settings.
        SYNC_CASE(GetPageSize, false, true, kKeeps,
                  ([](I& i) { return V(i.ZT7_GetPageSize(MAILPAGETYPE_ENCLOSURE)); }), P(kHandle),
                  N(2), kAny),
        SYNC_CASE(SetPageSize, false, true, kPosts, ([](I& i) {
                      // The paper-size record reaches the platform whole and is recorded as one
                      // list of its code, width and height.
                      return V(i.ZT7_SetPageSize(MAILPAGETYPE_ENVELOPE,
                                                 {PAPERSIZETYPE_A4, 793.5, 1122.5}));
                  }),
                  P(kHandle), N(1), std::vector<double>{9, 793.5, 1122.5}),
        SYNC_CASE(GetMailInputTray, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetMailInputTray(MAILPAGETYPE_ENCLOSURE)); }),
                  P(kHandle), N(2), kAny),
        SYNC_CASE(SetMailInputTray, false, true, kPosts, ([](I& i) {
                      // Setters pass the handle, then the page kind, then the new value, in that
                      // order.
                      return V(i.ZT7_SetMailInputTray(MAILPAGETYPE_ENVELOPE, INPUTTRAY_TRAY3));
                  }),
                  P(kHandle), N(1), N(3)),
        SYNC_CASE(GetEnvOrientation, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetEnvOrientation()); }), P(kHandle), kAny),
        SYNC_CASE(SetEnvOrientation, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetEnvOrientation(ORIENTATION_LANDSCAPE)); }),
                  P(kHandle), N(1)),
        SYNC_CASE(GetPerforation, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetPerforation()); }), P(kHandle), kAny),
        SYNC_CASE(SetPerforation, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetPerforation(PERFORATION_2)); }), P(kHandle), N(2)),
        SYNC_CASE(GetMediaType, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetMediaType(MAILPAGETYPE_ENCLOSURE)); }), P(kHandle),
                  N(2), kAny),
        SYNC_CASE(SetMediaType, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetMediaType(MAILPAGETYPE_ENCLOSURE, MEDIATYPE_4)); }),
                  P(kHandle), N(2), N(4)),
        SYNC_CASE(GetDuplex, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE)); }), P(kHandle),
                  N(2), kAny),
        SYNC_CASE(SetDuplex, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetDuplex(MAILPAGETYPE_ENCLOSURE, DUPLEXTYPE_2)); }),
                  P(kHandle), N(2), N(2)),
        SYNC_CASE(GetDocPattern, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetDocPattern()); }), P(kHandle), kAny),
        SYNC_CASE(SetDocPattern, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetDocPattern(DOCPATTERNTYPE_ADDRESS_LIST)); }),
                  P(kHandle), N(2)),
        SYNC_CASE(GetVariablePattern, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetVariablePattern()); }), P(kHandle), kAny),
        SYNC_CASE(SetVariablePattern, false, true, kPosts, ([](I& i) {
                      return V(i.ZT7_SetVariablePattern(VARIABLEPATTERNTYPE_HEAD2_TAIL1));
                  }),
                  P(kHandle), N(6)),
        SYNC_CASE(GetMailsAllPageCount, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetMailsAllPageCount()); }), P(kHandle), kAny),
        // Mails.
        SYNC_CASE(AddMail, false, true, kPosts, ([](I& i) { return V(i.ZT7_AddMail()); })),
        SYNC_CASE(DeleteMail, false, true, kPosts, ([](I& i) { return V(i.ZT7_DeleteMail(3)); }),
                  N(3)),
        SYNC_CASE(DeleteAllMail, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteAllMail()); })),
        SYNC_CASE(DeleteAllEnclosure, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteAllEnclosure(1)); }), N(1)),
        SYNC_CASE(DeleteAllEnvelopeAndPDF, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteAllEnvelopeAndPDF()); })),
        SYNC_CASE(DeleteVariableMailPDF, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeletePDF()); })),
        SYNC_CASE(DeletePagesAndPDF, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeletePagesAndPDF(nullptr, 2)); }), P(nullptr), N(2)),
        SYNC_CASE(GetMailCount, -1, 0, kPosts, ([](I& i) { return V(i.ZT7_GetMailCount()); })),
        SYNC_CASE(GetMailPageCount, -1, 4, kPosts,
                  ([](I& i) { return V(i.ZT7_GetMailPageCount(2)); }), N(2)),
        SYNC_CASE(SetEnclosurePageTray, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetEnclosurePageTray(3, INPUTTRAY_TRAY2)); }), N(3),
                  N(2)),
        SYNC_CASE(GetTrayValueEnclosurePage, -1, -2, kPosts,
                  ([](I& i) { return V(i.ZT7_GetTrayValueEnclosurePage(5)); }), N(5)),
        SYNC_CASE(DeleteEnclosurePageTrayMoreThanMaxPage, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteEnclosurePageTrayMoreThanMaxPage(6)); }), N(6)),
        // Pages and page attributes.
        SYNC_CASE(GetContentsPageCount, -1, 0, kPosts,
                  ([](I& i) { return V(i.ZT7_GetContentsPageCount()); })),
        SYNC_CASE(GetVariableMailPageCount, -2, 0, kPosts,
                  ([](I& i) { return V(i.ZT7_GetVariableMailPageCount()); })),
        SYNC_CASE(CreatePageAttributeObj, nullptr, kObject, kPosts,
                  ([](I& i) { return V(i.ZT7_CreatePageAttributeObj(7)); }), P(kHandle), N(7)),
        SYNC_CASE(DeletePageAttributeObj, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeletePageAttributeObj(kObject)); }), P(kObject)),
        SYNC_CASE(GetPageAttribute, false, true, kPosts, ([](I& i) {
                      // The six out-references start with distinct values, so the recorded list
                      // shows each one in its place after the object.
                      UINT v = 1;
                      NUP n = NUP_4;
                      auto d = static_cast<NUP_DIRECTION>(1);
                      int k = 5;
                      auto c = static_cast<CONTENTSPAGETYPE>(3);
                      INPUTTRAY t = INPUTTRAY_TRAY1;
                      return V(i.ZT7_GetPageAttribute(kObject, v, n, d, k, c, t));
                  }),
                  P(kObject), N(1), N(2), N(1), N(5), N(3), N(1)),
        SYNC_CASE(SetPageAttribute, false, true, kPosts, ([](I& i) {
                      UINT v = 1;
                      NUP n = NUP_4;
                      auto d = static_cast<NUP_DIRECTION>(1);
                      int k = 5;
                      auto c = static_cast<CONTENTSPAGETYPE>(3);
                      INPUTTRAY t = INPUTTRAY_TRAY1;
                      return V(i.ZT7_SetPageAttribute(kObject, v, n, d, k, c, t));
                  }),
                  P(kObject), N(2), N(1), N(5), N(3), N(1)),
        SYNC_CASE(GetPageAttributeM, false, true, kPosts, ([](I& i) {
                      // The references id, r, k and m reach the platform in this order, after the
                      // object.
                      UINT id = 8;
                      int r = 9;
                      MAILPAGETYPE k = MAILPAGETYPE_ENCLOSURE;
                      int m = 3;
                      return V(i.ZT7_GetPageAttributeM(kObject, id, r, k, m));
                  }),
                  P(kObject), N(8), N(9), N(2), N(3)),
        SYNC_CASE(SetPageAttributeM, false, true, kPosts, ([](I& i) {
                      UINT id = 8;
                      int v = 9;
                      MAILPAGETYPE k = MAILPAGETYPE_ENVELOPE;
                      return V(i.ZT7_SetPageAttributeM(kObject, id, v, k));
                  }),
                  P(kObject), N(9), N(1)),
        SYNC_CASE(GetFormImageAttribute, false, true, kPosts, ([](I& i) {
                      // The region reference BACK and the other references are recorded with their
                      // starting values.
                      UINT id = 8;
                      int r = 9;
                      REGIONTYPE g = REGIONTYPE_BACK;
                      int x = 2;
                      return V(i.ZT7_GetFormImageAttribute(kObject, id, r, g, x));
                  }),
                  P(kObject), N(8), N(9), N(3), N(2)),
        SYNC_CASE(SetPageType, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetPageType(2, 3, MAILPAGETYPE_ENCLOSURE)); }), N(2),
                  N(3), N(2)),
        SYNC_CASE(DeletePage, false, true, kPosts, ([](I& i) { return V(i.ZT7_DeletePage(11)); }),
                  N(11)),
        SYNC_CASE(DeleteVmPage, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteVmPage(4, true)); }), N(4), N(1)),
        SYNC_CASE(MovePage, false, true, kPosts, ([](I& i) { return V(i.ZT7_MovePage(12, 3)); }),
                  N(12), N(3)),
        SYNC_CASE(MovePageToOtherMail, false, true, kPosts, ([](I& i) {
                      // The new-id reference starts at 5 and is expected last, after the four
                      // position arguments.
                      ULONG id = 5;
                      return V(i.ZT7_MovePageToOtherMail(1, 2, 3, 4, id));
                  }),
                  N(1), N(2), N(3), N(4), N(5)),
        SYNC_CASE(CopyPageToOtherMail, false, true, kPosts, ([](I& i) {
                      // Copying passes the same five arguments as moving, in the same order.
                      ULONG id = 5;
                      return V(i.ZT7_CopyPageToOtherMail(1, 2, 3, 4, id));
                  }),
                  N(1), N(2), N(3), N(4), N(5)),
        SYNC_CASE(GetPageNumber, 0, 1, kPosts, ([](I& i) { return V(i.ZT7_GetPageNumber(13)); }),
                  N(13)),
        SYNC_CASE(AddTitlePage, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_AddTitlePage(1)); }), N(1)),
        SYNC_CASE(ClearCover, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_ClearCover(REGIONTYPE_FRONT)); }), N(2)),
        SYNC_CASE(GetCoverImage, false, true, kDrops,
                  ([](I& i) { return V(i.ZT7_GetCoverImage(REGIONTYPE_BACK, 1.5, u"cover.png")); }),
                  P(kHandle), N(3), D(1.5), T(u"cover.png")),
        SYNC_CASE(GetContentsImage, false, true, kDrops,
                  ([](I& i) { return V(i.ZT7_GetContentsImage(2, 0.5, u"page.png")); }), P(kHandle),
                  N(2), D(0.5), T(u"page.png")),
        // Import documents.
        SYNC_CASE(CreateImportDoc, nullptr, kDoc, kPosts,
                  ([](I& i) { return V(i.ZT7_CreateImportDoc(Text())); }), T(u"text")),
        SYNC_VOID_CASE(DeteleImportDoc, ([](I& i) {
                           // The delete has no result, so its case has no failure to force and
                           // expects the pair to stay as set.
                           i.ZT7_DeteleImportDoc(kDoc);
                           return kAny;
                       }),
                       P(kDoc)),
        SYNC_CASE(GetImportPageCount, 0, 12, kPosts,
                  ([](I& i) { return V(i.ZT7_GetImportPageCount(kDoc)); }), P(kDoc)),
        // Form images.
        SYNC_CASE(AddImage, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_AddImage(REGIONTYPE_FRONT)); }), N(2)),
        SYNC_CASE(DeleteImage, false, true, kPosts, ([](I& i) { return V(i.ZT7_DeleteImage(1)); }),
                  N(1)),
        SYNC_CASE(DeleteImage_2, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteImage_2(REGIONTYPE_BACK)); }), N(3)),
        SYNC_CASE(DeleteAllImage, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteAllImage()); })),
        SYNC_CASE(DeleteFormImagePDF, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteFormImagePDF(REGIONTYPE_WHOLE_SHEET)); }), N(4)),
        SYNC_CASE(GetFormImageReferenceCount, false, true, kPosts, ([](I& i) {
                      // The count reference starts at 6 and is expected after the region.
                      int count = 6;
                      return V(i.ZT7_GetFormImageReferenceCount(REGIONTYPE_FRONT, count));
                  }),
                  N(2), N(6)),
        SYNC_CASE(GetFormImageId, false, true, kPosts, ([](I& i) {
                      // The id reference starts at 7 and is expected after the region.
                      UINT id = 7;
                      return V(i.ZT7_GetFormImageId(REGIONTYPE_BACK, id));
                  }),
                  N(3), N(7)),
        SYNC_CASE(IsExistImage, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_IsExistImage(REGIONTYPE_OTHER)); }), N(5)),
        SYNC_CASE(GetFormImageCount, -1, 0, kPosts,
                  ([](I& i) { return V(i.ZT7_GetFormImageCount()); })),
        SYNC_CASE(SetTargetRegion, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetTargetRegion(REGIONTYPE_FRONT, 2)); }), N(2), N(2)),
        SYNC_CASE(GetTargetRegion, false, true, kPosts, ([](I& i) {
                      // Here the region is the reference and the index is the plain input.
                      REGIONTYPE r = REGIONTYPE_BACK;
                      return V(i.ZT7_GetTargetRegion(r, 1));
                  }),
                  N(3), N(1)),
        SYNC_CASE(SetCutRect, false, true, kPosts, ([](I& i) {
                      // The rectangle record is recorded as its four doubles, in member order.
                      return V(i.ZT7_SetCutRect(REGIONTYPE_FRONT, {1, 2, 3, 4}));
                  }),
                  N(2), std::vector<double>{1, 2, 3, 4}),
        SYNC_CASE(GetCutRect, false, true, kPosts, ([](I& i) {
                      // The reference rectangle is recorded by the values it holds when passed.
                      DBLRECT r{5, 6, 7, 8};
                      return V(i.ZT7_GetCutRect(REGIONTYPE_BACK, r));
                  }),
                  N(3), std::vector<double>{5, 6, 7, 8}),
        SYNC_CASE(SetPastingType, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetPastingType(REGIONTYPE_FRONT, PASTINGTYPE_2)); }),
                  N(2), N(2)),
        SYNC_CASE(GetPastingType, false, true, kPosts, ([](I& i) {
                      // The pasting-type reference is recorded by its starting value.
                      PASTINGTYPE t = PASTINGTYPE_1;
                      return V(i.ZT7_GetPastingType(REGIONTYPE_BACK, t));
                  }),
                  N(3), N(1)),
        SYNC_CASE(SetOffset, false, true, kPosts, ([](I& i) {
                      // The point record is recorded as its two doubles.
                      return V(i.ZT7_SetOffset(REGIONTYPE_FRONT, {1.5, 2.5}));
                  }),
                  N(2), std::vector<double>{1.5, 2.5}),
        SYNC_CASE(GetOffset, false, true, kPosts, ([](I& i) {
                      // The point reference is recorded by its starting values.
                      POINT_2D p{3, 4};
                      return V(i.ZT7_GetOffset(REGIONTYPE_BACK, p));
                  }),
                  N(3), std::vector<double>{3, 4}),
        SYNC_CASE(SetPasteRect, false, true, kPosts, ([](I& i) {
                      // The paste rectangle follows the cut rectangle's pattern, for the whole
                      // sheet.
                      return V(i.ZT7_SetPasteRect(REGIONTYPE_WHOLE_SHEET, {9, 8, 7, 6}));
                  }),
                  N(4), std::vector<double>{9, 8, 7, 6}),
        SYNC_CASE(GetPasteRect, false, true, kPosts, ([](I& i) {
                      // The reference rectangle is recorded by the values it holds when passed.
                      DBLRECT r{1, 1, 2, 2};
                      return V(i.ZT7_GetPasteRect(REGIONTYPE_FRONT, r));
                  }),
                  N(2), std::vector<double>{1, 1, 2, 2}),
        // Address CSV and page text.
        SYNC_CASE(DeleteAddressCsv, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteAddressCsv()); })),
        SYNC_CASE(GetCsvData, false, true, kPosts, ([](I& i) {
                      // The path pointer points at the static text, so the recorded contents match
                      // T(u"text").
                      WCHAR* path = Text();
                      return V(i.ZT7_GetCsvData(path));
                  }),
                  T(u"text")),
        SYNC_CASE(GetCsvEncode, false, true, kPosts, ([](I& i) {
                      // The encoding reference is recorded by the value it holds when passed.
                      STRING_CODE code = STRING_CODE_UTF8;
                      return V(i.ZT7_GetCsvEncode(code));
                  }),
                  N(0xA3)),
        SYNC_CASE(GetPDFTextSpecifyArea, -1, 1, kPosts, ([](I& i) {
                      // The out-text pointer's address belongs to this lambda's local, so it is
                      // matched by kAny; failure is -1.
                      WCHAR* text = nullptr;
                      return V(i.ZT7_GetPDFTextSpecifyArea(1, 2, {10, 20, 30, 40}, &text,
                                                           PAPERSIZETYPE_A4, 3));
                  }),
                  P(kHandle), N(1), N(2), std::vector<double>{10, 20, 30, 40}, kAny, N(9), N(3)),
        // Graphics objects.
        SYNC_CASE(GetGraphicsObjectCount, -1, 0, kPosts,
                  ([](I& i) { return V(i.ZT7_GetGraphicsObjectCount(REGIONTYPE_FRONT)); }), N(2)),
        SYNC_CASE(SetGraphicsObjectAttribute, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_SetGraphicsObjectAttribute(&g_record)); }),
                  P(&g_record)),
        SYNC_CASE(AddGraphicsObject, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_AddGraphicsObject(REGIONTYPE_BACK, &g_record)); }),
                  N(3), P(&g_record)),
        SYNC_CASE(DeleteGraphicsObject, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DeleteGraphicsObject(&g_record)); }), P(&g_record)),
        SYNC_CASE(GetGraphicsObjectAttribute, false, true, kPosts, ([](I& i) {
                      // The record pointer is a global's address, so the expected list can name
                      // it.
                      return V(i.ZT7_GetGraphicsObjectAttribute(REGIONTYPE_FRONT, 4, &g_record));
                  }),
                  N(2), N(4), P(&g_record)),
        SYNC_CASE(GetSerialNumberObjectAttribute, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_GetSerialNumberObjectAttribute(5, &g_serial)); }),
                  N(5), P(&g_serial)),
        // Drawing on the calling thread.
        SYNC_CASE(DrawEnclosure, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DrawEnclosure(kDc, 2.0, 3, &g_rect)); }), P(kHandle),
                  P(kDc), D(2.0), N(3), P(&g_rect), N(0), N(0)),
        SYNC_CASE(DrawEnvelop, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_DrawEnvelop(kDc, 0.5, 1, nullptr)); }), P(kHandle),
                  P(kDc), D(0.5), N(1), P(nullptr), N(0), N(1), N(0)),
        // Printing and printers.
        SYNC_VOID_CASE(SetPrintingAttribute, ([](I& i) {
                           // The platform function takes its own copy of the attribute, so the one
                           // recorded argument is matched by kAny rather than by address.
                           i.ZT7_SetPrintingAttribute(&g_attribute);
                           return kAny;
                       }),
                       kAny),
        SYNC_CASE(DeletePrintingData, false, true, kKeeps, ([](I& i) {
                      // The result, if any, is ignored; on failure the pair is left for the
                      // caller.
                      i.ZT7_DeletePrintingData();
                      return kAny;
                  })),
        SYNC_CASE(EnumTargetPrinters, false, true, kPosts,
                  ([](I& i) { return V(i.ZT7_EnumTargetPrinters(&g_printers, &g_printerCount)); }),
                  P(&g_printers), P(&g_printerCount)),
        SYNC_CASE(GetPrinterComposition, false, true, kKeeps, ([](I& i) {
                      // The out pointers are globals, so their addresses can be expected; on
                      // failure the pair is left for the caller.
                      return V(i.ZT7_GetPrinterComposition(u"printer", &g_composition,
                                                           &g_compositionSize));
                  }),
                  T(u"printer"), P(&g_composition), P(&g_compositionSize)),
        SYNC_CASE(GetPrinterCompositionDetail, false, true, kKeeps, ([](I& i) {
                      // The rectangle pointer and the value reference both reach the platform; on
                      // failure the pair is left for the caller.
                      int value = 4;
                      return V(i.ZT7_GetPrinterCompositionDetail(&g_rect, 11,
                                                                 PRINTERCOMPOSITION_VALUE1, value));
                  }),
                  P(&g_rect), N(11), N(3), N(4)),
        SYNC_CASE(SnmpGetInfo, false, true, kKeeps, ([](I& i) {
                      // The printer name is recorded by contents and the record by address; on
                      // failure the pair is left for the caller.
                      return V(i.ZT7_SnmpGetInfo(u"printer", SNMPINFO_VALUE, &g_record));
                  }),
                  T(u"printer"), N(1), P(&g_record)),
    };
    // Returning a reference to the static keeps a single table across all the tests.
    return cases;
}

// Adds Prepare, which every loop iteration uses to set up its case from scratch.
class SyncCallTest : public invoker_test::InvokerTest {
protected:
    // The invoker holds a package; the platform holds pair; the platform
    // function gives what force makes it give.
    void Prepare(const std::function<void()>& force, std::pair<unsigned int, unsigned int> pair) {
        // Holding a package gives the methods that pass a handle the kHandle that the cases
        // expect.
        HoldPackage();
        // The pair is set before the result is forced, so a case can tell whether its method read
        // the pair.
        fakeplatform::SetError(pair.first, pair.second);
        force();
    }
};

TEST_F(SyncCallTest, EachMethodCallsItsPlatformFunctionOnceWithItsArgumentsInOrder) {
    for (const SyncCase& c : SyncCases()) {
        SCOPED_TRACE(c.function);
        // No success should touch {9, 9}, so a method that reads or posts the pair on success
        // fails the checks below.
        Prepare(c.succeed, {9, 9});
        // The result is not checked here; only the platform call and the pair matter.
        c.call(*m_invoker);
        invoker_test::ExpectOneCall(c.function, c.args);
        // A success leaves the pair unread and posts nothing.
        EXPECT_EQ(fakeplatform::Error(), std::make_pair(9u, 9u));
        EXPECT_TRUE(PostedErrors().empty());
    }
}

TEST_F(SyncCallTest, AFailurePostsThePlatformsPairOrNotAsItsRuleSaysAndGivesZero) {
    for (const SyncCase& c : SyncCases()) {
        SCOPED_TRACE(c.function);
        // {7, 0x9029} must come through unchanged when the rule says Posts.
        Prepare(c.fail, {7, 0x9029});
        const Value result = c.call(*m_invoker);
        // Passes either as the platform's own failure value, such as GetMailCount's -1, or as a
        // zero; methods without a result give kAny and pass as zero.
        EXPECT_TRUE(result == c.failure || IsZero(result)) << "result on failure";
        const auto posted = PostedErrors();
        switch (c.onFailure) {
            case Expect::Posts:
                EXPECT_EQ(posted, (std::vector<std::pair<int, int>>{{7, 0x9029}}));
                // Posting reads the pair, and reading it clears it.
                EXPECT_EQ(fakeplatform::Error(), std::make_pair(0u, 0u));
                break;
            case Expect::Drops:
                EXPECT_TRUE(posted.empty());
                // The pair was read, and so cleared, but nothing was posted.
                EXPECT_EQ(fakeplatform::Error(), std::make_pair(0u, 0u));
                break;
            case Expect::Keeps:
                EXPECT_TRUE(posted.empty());
                // The pair is left exactly as the platform set it.
                EXPECT_EQ(fakeplatform::Error(), std::make_pair(7u, 0x9029u));
                break;
        }
    }
}

// IsBusy is 1 from the moment a caller asks for the run lock until its body
// has returned.
struct RunLockState : CZT7Invoker {
    using CWorkerBase::IsBusy;
};

TEST_F(SyncCallTest, EachMethodCallsThePlatformInsideTheRunLockOnTheCallingThread) {
    for (const SyncCase& c : SyncCases()) {
        SCOPED_TRACE(c.function);
        Prepare(c.succeed, {0, 0});
        // Stays -1 if the platform function is never reached, which fails the check.
        int busy = -1;
        std::thread::id thread;
        fakeplatform::OnEveryCall([&](const fakeplatform::Call& call) {
            // Other platform calls the method makes are ignored; only its own function is checked.
            if (call.name != c.function) return;
            // IsBusy is read from inside the fake, so 1 means the platform call happened inside
            // the run lock.
            busy = RunLockState::IsBusy();
            thread = std::this_thread::get_id();
        });
        c.call(*m_invoker);
        // The hook captures this iteration's locals by reference, so it is removed before they go
        // out of scope.
        fakeplatform::OnEveryCall(nullptr);
        EXPECT_EQ(busy, 1);
        // The platform function runs on the caller's own thread, not on the worker's.
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

}  // namespace
