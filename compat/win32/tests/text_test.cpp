/*
 * Checks the text and path helpers by feeding them literal inputs and comparing exact outputs. The
 * helpers covered are UTF-8/UTF-16 conversion with replacement of ill-formed input, the
 * well-formedness test for UTF-16, printf- and scanf-style formatting on char16_t strings, the
 * bounded copy and print functions with their return codes, case-insensitive comparison, and
 * splitting a path into folder, name and extension. Any change in padding, rounding or error
 * values shows up here.
 */
#include <gtest/gtest.h>

#include "win32/text.h"

namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
    // The expected text ends with a character above U+FFFF, so the conversion has to produce a
    // surrogate pair one way and consume it the other way.
    const std::string utf8 = "a\xC3\xA9\xE5\x8D\xB0\xE5\x88\xB7\xE4\xB8\xAD\xF0\x9F\x93\xAE";
    const std::u16string wide = win32::Utf8ToUtf16(utf8);
    EXPECT_EQ(wide, u"aé印刷中\U0001F4EE");
    EXPECT_EQ(win32::Utf16ToUtf8(wide), utf8);
}

TEST(Text, InvalidSequencesBecomeReplacementCharacters) {
    EXPECT_EQ(win32::Utf8ToUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(win32::Utf8ToUtf16("\xC0\x80"), u"\uFFFD");      // overlong
    EXPECT_EQ(win32::Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // surrogate
    // A lone high surrogate has no UTF-8 form, so this direction also emits the replacement
    // character instead of failing.
    EXPECT_EQ(win32::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Text, WellFormedUtf16HasNoLoneSurrogate) {
    const struct {
        std::u16string text;
        bool wellFormed;
    } cases[] = {
        {u"", true},
        {u"a\U0001F4EEb", true},
        {u"\xD83D\xDCEE\xD83D\xDCEE", true},
        {{u'a', 0xD800, u'b'}, false},
        {u"a\xD800", false},
        {{0xDC00, u'a'}, false},
        {u"\xDCEE\xD83D", false},
        {u"\xD83D\xD83D\xDCEE", false},
    };
    // The failing cases are a lone high surrogate in the middle and at the end, a lone low
    // surrogate at the start, a reversed pair, and a high surrogate before a full pair. Only
    // correctly ordered pairs pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(win32::IsWellFormedUtf16(c.text), c.wellFormed);
    }
}

TEST(Text, FormatsTheConversionsTheSystemUses) {
    struct Case {
        std::u16string got;
        std::u16string want;
    };
    const Case cases[] = {
        {win32::Format(u"%d|%u|%i", -5, 4000000000u, 7), u"-5|4000000000|7"},
        {win32::Format(u"\\StringFileInfo\\%04x%04x\\ProductVersion", 0x411, 0x4b0),
         u"\\StringFileInfo\\041104b0\\ProductVersion"},
        {win32::Format(u"%s.dll", u"OrvexPackageVqdLib"), u"OrvexPackageVqdLib.dll"},
        {win32::Format(u"%hs/%S", "narrow", "also"), u"narrow/also"},
        {win32::Format(u"[%5d][%-4d][%05d][%.2f][%X]", 42, 7, -3, 2.345, 255),
         u"[   42][7   ][-0003][2.35][FF]"},
        {win32::Format(u"%s", nullptr), u"(null)"},
        {win32::Format(u"100%% %c", u'x'), u"100% x"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Text, ScanStopsWhereTheInputStopsMatching) {
    int a = -1, b = -1, c = -1, d = -1;
    // Scan returns how many conversions it assigned. On a short input it stops after the last
    // match and leaves later targets untouched; on an empty input it returns -1.
    EXPECT_EQ(win32::Scan(u"2.1.0.15", u"%d.%d.%d.%d", &a, &b, &c, &d), 4);
    EXPECT_EQ((std::vector{a, b, c, d}), (std::vector{2, 1, 0, 15}));
    a = b = c = d = -1;
    EXPECT_EQ(win32::Scan(u"3.4", u"%d.%d.%d.%d", &a, &b, &c, &d), 2);
    EXPECT_EQ((std::vector{a, b, c, d}), (std::vector{3, 4, -1, -1}));
    EXPECT_EQ(win32::Scan(u"", u"%d", &a), -1);
    EXPECT_EQ(win32::Scan(u"x", u"%d", &a), 0);
}

TEST(Text, SecureCopiesReportOverflowAndEmptyTheDestination) {
    WCHAR buf[4] = {u'z', u'z', u'z', u'z'};
    EXPECT_EQ(wcscpy_s(buf, 4, u"abc"), 0);
    EXPECT_EQ(std::u16string(buf), u"abc");
    // When the source plus its terminator does not fit in the count, the copy fails and the
    // destination is emptied rather than left half written.
    EXPECT_EQ(wcscpy_s(buf, 4, u"abcd"), 34);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(wcscpy_s(buf, 4, nullptr), 22);
    EXPECT_EQ(wcsncpy_s(buf, 4, u"abcdef", _TRUNCATE), 0);
    EXPECT_EQ(std::u16string(buf), u"abc");
    // Both print functions return -1 when the result does not fit. With _TRUNCATE, _snwprintf_s
    // still keeps the first count-1 units, so "12345" in four units becomes "123".
    EXPECT_EQ(swprintf_s(buf, 4, u"%d", 12345), -1);
    EXPECT_EQ(_snwprintf_s(buf, 4, _TRUNCATE, u"%d", 12345), -1);
    EXPECT_EQ(std::u16string(buf), u"123");
}

TEST(Text, CaseFoldingCoversTheNamesTheRegistryCompares) {
    EXPECT_EQ(win32::CompareNoCase(u"Software\\Classes", u"SOFTWARE\\classes"), 0);
    EXPECT_EQ(win32::CompareNoCase(u"ÄÖ", u"äö"), 0);
    EXPECT_LT(win32::CompareNoCase(u"abc", u"abd"), 0);
    EXPECT_LT(win32::CompareNoCase(u"ab", u"abc"), 0);
}

}  // namespace

#include "win32/paths.h"

namespace {

TEST(Paths, SplitsFolderNameAndExtension) {
    WCHAR dir[64], name[64], ext[16];
    ASSERT_EQ(_wsplitpath_s(u"/opt/tolvane/bin/Fennoc", nullptr, 0, dir, 64, name, 64, ext, 16), 0);
    EXPECT_EQ(std::u16string(dir), u"/opt/tolvane/bin/");
    EXPECT_EQ(std::u16string(name), u"Fennoc");
    EXPECT_EQ(std::u16string(ext), u"");
    ASSERT_EQ(_wsplitpath_s(u"C:\\Data\\mail.piece.vqd", nullptr, 0, dir, 64, name, 64, ext, 16),
              0);
    EXPECT_EQ(std::u16string(dir), u"C:\\Data\\");
    EXPECT_EQ(std::u16string(name), u"mail.piece");
    EXPECT_EQ(std::u16string(ext), u".vqd");
}

TEST(Paths, SplitReportsBadArgumentsAndShortBuffers) {
    WCHAR name[4] = {u'x', 0};
    EXPECT_EQ(_wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, name, 4, nullptr, 0), 22);
    // A non-zero size paired with a null buffer is refused as a bad argument, just as a null path
    // is.
    EXPECT_EQ(_wsplitpath_s(u"/a/b", nullptr, 0, nullptr, 5, name, 4, nullptr, 0), 22);
    EXPECT_EQ(_wsplitpath_s(u"/a/long", nullptr, 0, nullptr, 0, name, 4, nullptr, 0), 34);
    EXPECT_EQ(name[0], 0);
}

}  // namespace
