// The error box's text by the error pair, and its icon.
#include "document/errormessage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "document/appresources.h"
#include "win32/module.h"
#include "win32/resource.h"
#include "win32/text.h"

namespace {

// Stub string loader: it returns "S" followed by the decimal id, so id 10001 gives "S10001" and
// each test can see which id a box asked for without a resource library.
std::u16string NumberedString(UINT id) {
    return u"S" + win32::Utf8ToUtf16(std::to_string(id));
}

class ErrorMessage : public testing::Test {
protected:
    // Each test in this fixture gets the stub loader, and TearDown sets the loader back to nullptr
    // so the stub does not leak into the library-backed test further down.
    void SetUp() override { fennoc::SetStringLoader(&NumberedString); }
    void TearDown() override { fennoc::SetStringLoader(nullptr); }
};

// Each row is (category, code, expected id). Pairs with no text of their own map to 19997, and so
// do categories out of range such as 12 and -1. Category 7 codes are 32-bit unsigned values cast
// to int, so 0x80070005u is stored as a negative number.
TEST_F(ErrorMessage, PairsMapToTheirStrings) {
    const struct {
        int category;
        int code;
        int id;
    } rows[] = {
        {0, 10009, 10009},
        {0, 101, 101},
        {0, 10504, 10504},
        {0, 10006, 19997},
        {0, 0, 19997},
        {1, 15, 10508},
        {1, 16, 10509},
        {1, 17, 19997},
        {1, 2, 10531},
        {1, 10, 10536},
        {1, 14, 10539},
        {2, 0, 10011},
        {2, 3, 509},
        {2, 1, 19997},
        {3, 151, 10007},
        {3, 152, 10003},
        {3, 17, 19997},
        {3, 172, 10542},
        {3, 173, 10543},
        {3, 175, 10545},
        {3, 176, 10000},
        {4, 151, 19997},
        {5, 57474, 10007},
        {5, 12, 10031},
        {5, 13, 10032},
        {5, 0, 19997},
        {6, 0, 19997},
        {6, 2, 10000},
        {6, 3, 10020},
        {6, 5, 10001},
        {6, 21, 10520},
        {6, 39, 10021},
        {6, 112, 10021},
        {6, 1460, 10522},
        {6, 1722, 10523},
        {6, 1801, 10524},
        {6, 1, 19997},
        {6, 29, 19997},
        {6, 32, 10009},
        {7, static_cast<int>(0x80030003u), 10000},
        {7, static_cast<int>(0x80070002u), 10000},
        {7, static_cast<int>(0x80070003u), 10000},
        {7, static_cast<int>(0x80070005u), 10001},
        {7, static_cast<int>(0x8013150Au), 10001},
        {7, static_cast<int>(0x80131537u), 10003},
        {7, static_cast<int>(0x80040154u), 10510},
        {7, static_cast<int>(0x80070020u), 10009},
        {7, 2, 19997},
        {8, 0, 10551},
        {9, 7, 10014},
        {12, 0, 19997},
        {-1, 0, 19997},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.category << ", " << row.code);
        // The trace adds the pair to any failure, so a failing row can be found among the many
        // rows.
        EXPECT_EQ(GetErrorMessageId(row.category, row.code), row.id);
    }
}

// The caption is string 143. The text is the message, then CRLF, then the pair in parentheses with
// the code printed signed: 0x80070005u is printed as -2147024891. A first argument of 0 gives the
// error icon.
TEST_F(ErrorMessage, BoxShowsTheStringAndThePairSigned) {
    const ErrorBox access = MakeErrorBox(0, 7, static_cast<int>(0x80070005u));
    EXPECT_EQ(access.caption, u"S143");
    EXPECT_EQ(access.text, u"S10001\r\n(7, -2147024891)");
    EXPECT_EQ(access.style, MB_ICONERROR);
    // A converter code of its own has a text too.
    EXPECT_EQ(MakeErrorBox(0, 3, 17).text, u"S19997\r\n(3, 17)");
}

// Only the low byte of the first argument decides the icon. 0x101 warns just like 1 because its
// low byte is 1, while 0x100 has a low byte of 0 and gets the error icon.
TEST_F(ErrorMessage, OnlyTheWarningFlagsLowByteCounts) {
    EXPECT_EQ(MakeErrorBox(1, 0, 159).style, MB_ICONWARNING);
    EXPECT_EQ(MakeErrorBox(0x101, 0, 159).style, MB_ICONWARNING);
    EXPECT_EQ(MakeErrorBox(0x100, 0, 159).style, MB_ICONERROR);
}

// Every id an error box can show, swept over the categories and the codes
// the platform, the converter and the package library raise, has its text
// in both language libraries as built.
HMODULE g_library = nullptr;

// A missing id makes LoadStringW return 0, and a length of 0 or less gives an empty string, which
// the checks below treat as a missing text.
std::u16string LibraryString(UINT id) {
    WCHAR buffer[512];
    const int length = LoadStringW(g_library, id, buffer, 512);
    return std::u16string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// Every category from -1 to 12 is swept against every code. The ids gather in a set, so each one
// is checked only once per library.
TEST(ErrorMessageTexts, EveryShownIdHasItsTextInBothLanguages) {
    std::set<int> ids;
    std::vector<int> codes;
    for (int code = 0; code <= 2000; ++code) codes.push_back(code);
    for (int code = 10000; code <= 10600; ++code) codes.push_back(code);
    for (const std::uint32_t hr :
         {0x80030003u, 0x80070002u, 0x80070003u, 0x80070005u, 0x8013150Au, 0x80131537u, 0x80070020u,
          0x8002802Bu, 0x800700B7u, 0x8007000Eu, 0x80070057u, 0x80040154u, 0x80070070u, 0x80004005u,
          0x80004003u, 0x80004002u, 0x80004001u}) {
        codes.push_back(static_cast<int>(hr));
    }
    codes.push_back(57474);
    for (int category = -1; category <= 12; ++category) {
        for (const int code : codes) {
            const int id = GetErrorMessageId(category, code);
            EXPECT_GE(id, 0) << category << ", " << code << " shows no text";
            ids.insert(id);
        }
    }
    // Both the default and the ja language libraries are looked for under the directory named by
    // TOLVANE_TEST_LIB.
    const std::filesystem::path lib(std::getenv("TOLVANE_TEST_LIB"));
    for (const auto& path : {lib / "liblangpack.so", lib / "ja" / "liblangpack.so"}) {
        SCOPED_TRACE(path.string());
        g_library = LoadLibraryW(win32::Utf8ToUtf16(path.string()).c_str());
        ASSERT_NE(g_library, nullptr);
        // With this loader in place, MakeErrorBox at the end of the loop reads the real library
        // text instead of the stub.
        fennoc::SetStringLoader(&LibraryString);
        for (const int id : ids) {
            EXPECT_FALSE(LibraryString(static_cast<UINT>(id)).empty()) << id;
        }
        // These ids are checked as well; no error pair produces them.
        for (const UINT id : {IDS_AREA_ADDRESS_COLUMN, IDS_SERIAL_NUMBER_TEXT, IDS_PAGE_NUMBER_TEXT,
                              IDS_MARK_TEXT}) {
            EXPECT_FALSE(LibraryString(id).empty()) << id;
        }
        // The box's first line is the library's text, not a built-in one.
        EXPECT_EQ(MakeErrorBox(0, 3, 172).text, LibraryString(10542) + u"\r\n(3, 172)");
        // The loader is cleared before the library is freed, so nothing reads from an unloaded
        // module. g_library is then reset for the next path.
        fennoc::SetStringLoader(nullptr);
        FreeLibrary(g_library);
        g_library = nullptr;
    }
}

}  // namespace
