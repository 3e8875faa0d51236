/*
 * Exercises the private-profile functions end to end on real files in a temporary folder: string
 * and integer reads, section and key lists with their Windows counts when cut to the buffer,
 * writes that alter only the named entry while keeping every other byte, line end and file
 * encoding, and refusals of input that would change the file's structure. The helpers pre-fill
 * caller buffers with '#' and a guard unit, so a test sees exactly which units a call wrote and
 * what it left in the last error. Names and Entries rebuild the whole file through the query
 * calls, so writes are judged by how the file reads afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/file_writes.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/profile.h"
#include "win32/text.h"

namespace {

using namespace std::string_literals;

using testsupport::Wide;

struct Result {
    std::u16string buffer;  // every unit of the caller's buffer; unwritten ones stay '#'
    // The call's return: units written before the final terminator.
    DWORD count;
    DWORD error;
};

// Allocates size + 1 units of '#' but passes only size, leaving one guard unit; the last error is
// set to 0xDEAD first, so a call that leaves it untouched shows 0xDEAD rather than a leftover
// code.
Result Read(const char16_t* app, const char16_t* key, const char16_t* def, DWORD size,
            const std::u16string& file) {
    std::vector<WCHAR> buffer(size + 1, u'#');
    SetLastError(0xDEAD);
    const DWORD count = GetPrivateProfileStringW(app, key, def, buffer.data(), size, file.c_str());
    const DWORD error = GetLastError();
    // The guard unit must still be '#', so the call stayed within size.
    EXPECT_EQ(buffer[size], u'#') << "written past the buffer";
    return {std::u16string(buffer.data(), size), count, error};
}

// Keeps exactly count units, dropping the terminator; a missing key reads as "<default>".
std::u16string ReadValue(const char16_t* app, const char16_t* key, const std::u16string& file) {
    WCHAR buffer[256];
    const DWORD count = GetPrivateProfileStringW(app, key, u"<default>", buffer, 256, file.c_str());
    return std::u16string(buffer, count);
}

// Section and key names match in any case; spaces around keys and values are trimmed; one matching
// pair of double or single quotes is removed with the spaces inside kept, unmatched quotes stay;
// the first of duplicate keys wins; a section header is trimmed inside its brackets; only the
// first '=' splits; CR LF ends are read like LF.
TEST(Profile, ReadsValuesAsWindowsDoes) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "app.ini",
                           "; comment before any section\n"
                           "orphan=outside every section\n"
                           "[Print]\n"
                           "  printername =  Office Printer  \t\n"
                           "quoted=\"  spaced  \"\n"
                           "single='x'\n"
                           "mismatched=\"abc'\n"
                           "empty=\n"
                           "dup=first\n"
                           "dup=second\n"
                           "Spaced Key = v\n"
                           "; commented=1\n"
                           "no equals sign\n"
                           "[ layout ]\r\n"
                           "lengthunit=1=2\r\n");
    const std::u16string file = Wide(dir / "app.ini");
    struct Case {
        const char16_t* app;
        const char16_t* key;
        const char16_t* def;
        std::u16string want;
        DWORD error;
    };
    // A key not found returns the default and ERROR_FILE_NOT_FOUND: the default loses trailing
    // spaces and tabs but keeps leading ones, and a null default gives "". A line before any
    // section, a comment and a line without '=' never count as keys.
    const Case cases[] = {
        {u"print", u"PRINTERNAME", u"d", u"Office Printer", ERROR_SUCCESS},
        {u"Print", u"quoted", u"d", u"  spaced  ", ERROR_SUCCESS},
        {u"Print", u"single", u"d", u"x", ERROR_SUCCESS},
        {u"Print", u"mismatched", u"d", u"\"abc'", ERROR_SUCCESS},
        {u"Print", u"empty", u"d", u"", ERROR_SUCCESS},
        {u"Print", u"dup", u"d", u"first", ERROR_SUCCESS},
        {u"Print", u"spaced key", u"d", u"v", ERROR_SUCCESS},
        {u"LAYOUT", u"lengthunit", u"d", u"1=2", ERROR_SUCCESS},
        {u"Print", u"commented", u"d", u"d", ERROR_FILE_NOT_FOUND},
        {u"Print", u"no equals sign", u"d", u"d", ERROR_FILE_NOT_FOUND},
        {u"Print", u"orphan", u"d", u"d", ERROR_FILE_NOT_FOUND},
        {u"Print", u"missing", u"fallback \t ", u"fallback", ERROR_FILE_NOT_FOUND},
        {u"nosection", u"printername", u"  kept leading", u"  kept leading", ERROR_FILE_NOT_FOUND},
        {u"Print", u"missing", nullptr, u"", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.key));
        const Result r = Read(c.app, c.key, c.def, 64, file);
        // Checks the terminator too: the first count + 1 units must be the wanted text then '\0'.
        EXPECT_EQ(r.buffer.substr(0, r.count + 1), c.want + u'\0');
        EXPECT_EQ(r.count, c.want.size());
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(Profile, CutsResultsToTheBufferWithWindowsCounts) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "cut.ini", "[a]\nk=abcdef\n[bb]\nx=1\ny=2\n");
    const std::u16string file = Wide(dir / "cut.ini");
    struct Case {
        const char* label;
        const char16_t* app;
        const char16_t* key;
        DWORD size;
        std::u16string want;  // the whole buffer
        DWORD count;
        DWORD error;
    };
    // "abcdef" is 6 units: size 7 holds it and its terminator, count 6; size 6 keeps 5 units and a
    // terminator, count 5, ERROR_MORE_DATA. The section list "a\0bb\0\0" needs 6 units, count 5
    // leaving out the final terminator; at size 5 it becomes "a\0b\0\0", count 3, still ending in
    // two terminators. A missing section lists as "\0\0", count 0, with success.
    const Case cases[] = {
        {"value with room", u"a", u"k", 9, u"abcdef\0##"s, 6, ERROR_SUCCESS},
        {"value filling the buffer", u"a", u"k", 7, u"abcdef\0"s, 6, ERROR_SUCCESS},
        {"value cut", u"a", u"k", 6, u"abcde\0"s, 5, ERROR_MORE_DATA},
        {"value into one unit", u"a", u"k", 1, u"\0"s, 0, ERROR_MORE_DATA},
        {"default cut", u"a", u"missing", 4, u"<de\0"s, 3, ERROR_MORE_DATA},
        {"sections with room", nullptr, nullptr, 8, u"a\0bb\0\0##"s, 5, ERROR_SUCCESS},
        {"sections filling the buffer", nullptr, nullptr, 6, u"a\0bb\0\0"s, 5, ERROR_SUCCESS},
        {"sections cut", nullptr, nullptr, 5, u"a\0b\0\0"s, 3, ERROR_MORE_DATA},
        {"keys cut", u"BB", nullptr, 3, u"x\0\0"s, 1, ERROR_MORE_DATA},
        {"keys of a missing section", u"zz", nullptr, 4, u"\0\0##"s, 0, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case passes "<default>", so the cut default at size 4 is "<de" and a terminator.
        const Result r = Read(c.app, c.key, u"<default>", c.size, file);
        EXPECT_EQ(r.buffer, c.want);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(Profile, MissingFilesGiveTheDefault) {
    testsupport::TempDir dir;
    for (const auto& path : {dir / "absent.ini", dir / "no-folder" / "absent.ini"}) {
        SCOPED_TRACE(path.string());
        // The trailing space of "none " is dropped, as for any default.
        const Result r = Read(u"print", u"printername", u"none ", 16, Wide(path));
        EXPECT_EQ(r.buffer.substr(0, r.count + 1), u"none\0"s);
        EXPECT_EQ(GetPrivateProfileIntW(u"tray", u"envelop_tray", 4, Wide(path).c_str()), 4u);
        // A missing file lists no sections: two terminators, count 0, and the default "x" is not
        // used.
        const Result sections = Read(nullptr, nullptr, u"x", 4, Wide(path));
        EXPECT_EQ(sections.buffer, u"\0\0##"s);
        EXPECT_EQ(sections.count, 0u);
    }
    // Reads never create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.ini"));
}

// The value's leading number is read after spaces, with an optional sign; text after it is
// ignored; text alone or a "0x" prefix gives 0; an empty value gives the default like a missing
// key; quotes are removed first; -7 wraps to its UINT value.
TEST(Profile, ReadsIntegersFromTheLeadingNumber) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "int.ini",
                           "[Printing]\n"
                           "plain=42\n"
                           "negative= -7 \n"
                           "signed=+5\n"
                           "trailing=12abc\n"
                           "text=abc\n"
                           "hex=0x10\n"
                           "empty=\n"
                           "quoted=\"300\"\n");
    const std::u16string file = Wide(dir / "int.ini");
    struct Case {
        const char16_t* key;
        UINT want;
    };
    const Case cases[] = {
        {u"plain", 42},   {u"negative", static_cast<UINT>(-7)},
        {u"signed", 5},   {u"trailing", 12},
        {u"text", 0},     {u"hex", 0},
        {u"empty", 999},  {u"missing", 999},
        {u"quoted", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.key));
        EXPECT_EQ(GetPrivateProfileIntW(u"printing", c.key, 999, file.c_str()), c.want);
    }
}

// Writes keep the existing key's spelling, put a new key after the last key of its section ahead
// of that section's comment and blank line, remove a key for a null value and a whole section with
// all its lines for a null key, and append a new section at the end. New lines take the first
// line's CR LF, and the last line, which had no end, gets one.
TEST(Profile, WritesChangeOnlyWhatTheyNameAndKeepTheRest) {
    testsupport::TempDir dir;
    const std::string before =
        "; written by hand\r\n"
        "\r\n"
        "[print]\r\n"
        "PrinterName=Old\r\n"
        "drivername=Driver\r\n"
        "; end of print\r\n"
        "\r\n"
        "[tray]\r\n"
        "envelop_tray=4\r\n"
        "odd line \xFF\xFE kept as bytes\r\n"
        "[wizard]\r\n"
        "paper_finish=0\r\n"
        "mail_kind=0";
    testsupport::WriteFile(dir / "w.ini", before);
    const std::u16string file = Wide(dir / "w.ini");

    ASSERT_TRUE(WritePrivateProfileStringW(u"PRINT", u"printername", u"New Printer", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"print", u"port", u"LPT1:", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"wizard", u"mail_kind", nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"tray", nullptr, nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"limit", u"max_enclosure_num", u"4", file.c_str()));
    // Deleting what is not there changes nothing and succeeds.
    ASSERT_TRUE(WritePrivateProfileStringW(u"nothing", nullptr, nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"print", u"nothing", nullptr, file.c_str()));

    EXPECT_EQ(testsupport::ReadFile(dir / "w.ini"),
              "; written by hand\r\n"
              "\r\n"
              "[print]\r\n"
              "PrinterName=New Printer\r\n"
              "drivername=Driver\r\n"
              "port=LPT1:\r\n"
              "; end of print\r\n"
              "\r\n"
              "[wizard]\r\n"
              "paper_finish=0\r\n"
              "[limit]\r\n"
              "max_enclosure_num=4\r\n");
    EXPECT_EQ(ReadValue(u"print", u"PRINTERNAME", file), u"New Printer");
    EXPECT_EQ(ReadValue(u"tray", u"envelop_tray", file), u"<default>");
}

TEST(Profile, SeveralKeysAreWrittenInOneReplaceOrNotAtAll) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "v.ini", "[Common]\nViewAuto=1\nKept=yes\n");
    const std::u16string file = Wide(dir / "v.ini");
    testsupport::FileWrites writes(dir / "v.ini");
    // Each Take gives the file replacements seen since the one before, as the 1 then 0 below show.
    ASSERT_EQ(writes.Take(), 0);

    const win32::ProfileValue values[] = {
        {u"ViewAuto", u"0"}, {u"SavePath", u"\"/srv/out\""}, {u"ReplaceSamename", u"1"}};
    // Three pairs in one call make one replacement: the present key changes in place, the new ones
    // follow in order.
    ASSERT_TRUE(win32::WritePrivateProfileValues(u"Common", values, file.c_str()));
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_EQ(testsupport::ReadFile(dir / "v.ini"),
              "[Common]\nViewAuto=0\nKept=yes\nSavePath=\"/srv/out\"\nReplaceSamename=1\n");
    // The values already there: the file is left alone.
    ASSERT_TRUE(win32::WritePrivateProfileValues(u"Common", values, file.c_str()));
    EXPECT_EQ(writes.Take(), 0);

    // One pair refused refuses them all.
    for (const win32::ProfileValue bad :
         {win32::ProfileValue{u"a=b", u"v"}, win32::ProfileValue{u"k", u"two\nlines"},
          win32::ProfileValue{u"k", nullptr}}) {
        const win32::ProfileValue mixed[] = {{u"ViewAuto", u"5"}, bad};
        SetLastError(0);
        // A key with '=', a value with a line break or a null value fails the whole call with
        // ERROR_INVALID_PARAMETER, so ViewAuto is not written either and no replacement happens.
        EXPECT_FALSE(win32::WritePrivateProfileValues(u"Common", mixed, file.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(writes.Take(), 0);
    EXPECT_EQ(ReadValue(u"Common", u"ViewAuto", file), u"0");
}

TEST(Profile, UnchangedLinesKeepTheirBytes) {
    testsupport::TempDir dir;
    // A line that is not UTF-8 must be copied byte for byte when another key is added.
    const std::string odd = "odd=\xFF\xFE not UTF-8\n";
    testsupport::WriteFile(dir / "b.ini", "[s]\n" + odd);
    const std::u16string file = Wide(dir / "b.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(u"s", u"k", u"v", file.c_str()));
    EXPECT_EQ(testsupport::ReadFile(dir / "b.ini"), "[s]\n" + odd + "k=v\n");

    // Each line keeps its own end; a changed line too, a new one takes the
    // first line's.
    testsupport::WriteFile(dir / "b.ini", "[s]\r\na=1\nb=2\r\r\nc=3\r");
    ASSERT_TRUE(WritePrivateProfileStringW(u"s", u"b", u"two", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"s", u"d", u"4", file.c_str()));
    // Only '\n' ends a line: "b=two" keeps its CR CR LF, while "c=3\r" has no end, so it gets the
    // first line's CR LF before "d=4" is appended.
    EXPECT_EQ(testsupport::ReadFile(dir / "b.ini"), "[s]\r\na=1\nb=two\r\r\nc=3\r\r\nd=4\r\n");
}

// A list of zero-terminated names, as the name queries return it.
std::vector<std::u16string> Names(const char16_t* app, const std::u16string& file) {
    // A null key asks for the list of names; the loop steps by each name's length + 1. For
    // "a\0bb\0\0", count 5: names at 0 and 2, and the loop stops at 5.
    std::vector<WCHAR> buffer(4096);
    const DWORD count =
        GetPrivateProfileStringW(app, nullptr, u"", buffer.data(), 4096, file.c_str());
    std::vector<std::u16string> names;
    for (std::size_t at = 0; at < count; at += names.back().size() + 1) {
        names.emplace_back(buffer.data() + at);
    }
    return names;
}

// Every entry of the file by "section/key", as the queries read it.
std::map<std::u16string, std::u16string> Entries(const std::u16string& file) {
    std::map<std::u16string, std::u16string> all;
    for (const std::u16string& section : Names(nullptr, file)) {
        for (const std::u16string& key : Names(section.c_str(), file)) {
            std::u16string name = section;
            name.append(u"/").append(key);
            // Values are read through the same queries, and the map makes the comparison ignore
            // order.
            all[name] = ReadValue(section.c_str(), key.c_str(), file);
        }
    }
    return all;
}

// For each case the file starts from the same text, the entries read before the write must equal
// wanted, and after the write every other entry must read as before, with only the named one set
// or removed.
TEST(Profile, AWriteLeavesEveryOtherEntryAsItReadWhateverTheLineEnds) {
    testsupport::TempDir dir;
    const std::string original =
        "[a]\n"
        "lf=1\n"
        "crlf=2\r\n"
        "crcrlf=3\r\r\n"
        "[b\r\r\n"
        "k=4\r\r\n"
        "[c]\r\n"
        "last=5\r";
    const std::map<std::u16string, std::u16string> wanted = {
        {u"a/lf", u"1"}, {u"a/crlf", u"2"}, {u"a/crcrlf", u"3"}, {u"b/k", u"4"}, {u"c/last", u"5"},
    };
    struct Case {
        const char* label;
        const char16_t* app;
        const char16_t* key;
        const char16_t* value;  // null removes the key
    };
    const Case cases[] = {
        {"changed key", u"a", u"crlf", u"two"},
        {"changed key at a CR CR LF", u"a", u"crcrlf", u"three"},
        {"new key", u"b", u"n", u"6"},
        {"new key after the last line", u"c", u"n", u"6"},
        {"removed key", u"a", u"lf", nullptr},
        {"new section", u"d", u"n", u"6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto path = dir / "ends.ini";
        testsupport::WriteFile(path, original);
        const std::u16string file = Wide(path);
        auto expected = Entries(file);
        EXPECT_EQ(expected, wanted);
        ASSERT_TRUE(WritePrivateProfileStringW(c.app, c.key, c.value, file.c_str()));
        const std::u16string name = std::u16string(c.app) + u"/" + c.key;
        if (c.value != nullptr) {
            expected[name] = c.value;
        } else {
            expected.erase(name);
        }
        EXPECT_EQ(Entries(file), expected);
    }
}

// An unpaired high or low surrogate in the section, key or value fails with
// ERROR_NO_UNICODE_TRANSLATION and leaves the file unchanged; a surrogate pair is one character
// and reads back the same.
TEST(Profile, LoneSurrogatesAreRefusedNotReplaced) {
    testsupport::TempDir dir;
    const std::string original = "[print]\nprintername=Kept\n";
    testsupport::WriteFile(dir / "s.ini", original);
    const std::u16string file = Wide(dir / "s.ini");
    const std::u16string high = u"name\xD800";
    const std::u16string low = u"name\xDC00";
    struct Case {
        const char16_t* app;
        const char16_t* key;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"print", high.c_str(), u"v"},   {u"print", low.c_str(), u"v"},
        {u"print", u"k", high.c_str()},   {high.c_str(), u"k", u"v"},
        {high.c_str(), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.app) + u"/" +
                                            (c.key ? c.key : u"(null)") + u"=" +
                                            (c.value ? c.value : u"(null)")));
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringW(c.app, c.key, c.value, file.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
    EXPECT_EQ(testsupport::ReadFile(dir / "s.ini"), original);
    // A pair is one character and is written.
    ASSERT_TRUE(
        WritePrivateProfileStringW(u"print", u"mark\xD83D\xDCEE", u"\xD83D\xDCEE", file.c_str()));
    EXPECT_EQ(ReadValue(u"print", u"mark\U0001F4EE", file), u"\U0001F4EE");
}

// A new file is written as plain UTF-8 with LF ends and no leading mark, and the Windows-style
// path with backslashes is accepted. A write into a missing folder fails with ERROR_PATH_NOT_FOUND
// without creating it; deleting from an absent file succeeds without creating it; the count of 1
// shows nothing else is left in the folder.
TEST(Profile, NewFilesAreUtf8AndFoldersAreNeverMade) {
    testsupport::TempDir dir;
    std::u16string file = Wide(dir.path()) + u"\\sub\\new.ini";
    std::filesystem::create_directory(dir / "sub");
    ASSERT_TRUE(WritePrivateProfileStringW(u"print", u"printername", u"印刷機", file.c_str()));
    EXPECT_EQ(testsupport::ReadFile(dir / "sub/new.ini"),
              "[print]\nprintername=\xE5\x8D\xB0\xE5\x88\xB7\xE6\xA9\x9F\n");
    EXPECT_EQ(ReadValue(u"print", u"printername", file), u"印刷機");

    const std::u16string nowhere = Wide(dir / "missing" / "new.ini");
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringW(u"print", u"printername", u"x", nowhere.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // Deleting from a file that does not exist does not make it.
    const std::u16string absent = Wide(dir / "absent.ini");
    EXPECT_TRUE(WritePrivateProfileStringW(u"print", u"printername", nullptr, absent.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.ini"));
    // The folder holds nothing but the profile files: no temporary left over.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"),
                            std::filesystem::directory_iterator()),
              1);
}

// "utf-8 bom" puts the three-byte mark before UTF-8; any other name gives UTF-16 with its two-byte
// mark, big-endian only for "utf-16be". Each unit is split into high and low bytes in that order,
// so a surrogate pair is written as its two units.
std::string Encode(std::u16string_view text, const std::string& encoding) {
    if (encoding == "utf-8 bom") return "\xEF\xBB\xBF" + win32::Utf16ToUtf8(text);
    const bool big = encoding == "utf-16be";
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        out += big ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// A file read as UTF-16 of either order or as UTF-8 with its mark is read in any case, and a write
// appends the new line in the same encoding and with the same mark and CR LF ends.
TEST(Profile, KeepsTheEncodingTheFileWasReadIn) {
    testsupport::TempDir dir;
    for (const std::string encoding : {"utf-16le", "utf-16be", "utf-8 bom"}) {
        SCOPED_TRACE(encoding);
        const auto path = dir / (encoding + ".ini");
        testsupport::WriteFile(path, Encode(u"[Printing]\r\nname=印刷\r\n", encoding));
        const std::u16string file = Wide(path);
        EXPECT_EQ(ReadValue(u"printing", u"NAME", file), u"印刷");
        ASSERT_TRUE(WritePrivateProfileStringW(u"Printing", u"extra", u"\U0001F4EE", file.c_str()));
        EXPECT_EQ(testsupport::ReadFile(path),
                  Encode(u"[Printing]\r\nname=印刷\r\nextra=\U0001F4EE\r\n", encoding));
    }
}

TEST(Profile, RefusesUnsafeWritesAndOversizedFiles) {
    testsupport::TempDir dir;
    const std::string original = "[print]\nprintername=Kept\n";
    testsupport::WriteFile(dir / "safe.ini", original);
    const std::u16string file = Wide(dir / "safe.ini");
    struct Case {
        const char16_t* app;
        const char16_t* key;
        const char16_t* value;
    };
    // A value with line breaks, a key that holds '=', starts with '[' or ';', or is blank, a
    // section name with ']' or a line break, and a null section each fail with
    // ERROR_INVALID_PARAMETER before the file changes.
    const Case unsafe[] = {
        {u"print", u"printername", u"x\r\n[evil]\r\nk=v"},
        {u"print", u"a=b", u"v"},
        {u"print", u"[evil]", u"v"},
        {u"print", u";note", u"v"},
        {u"print", u"  ", u"v"},
        {u"print]x", u"k", u"v"},
        {u"new\nsection", nullptr, nullptr},
        {nullptr, u"k", u"v"},
    };
    for (const Case& c : unsafe) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.value ? c.value : u"(null)"));
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringW(c.app, c.key, c.value, file.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(testsupport::ReadFile(dir / "safe.ini"), original);

    struct Refused {
        const char* label;
        std::string bytes;
    };
    // 5u << 20 adds 5,242,880 bytes; the ""s literal keeps the zero bytes, giving 7 bytes, so the
    // UTF-16 text ends in half a unit.
    const Refused refused[] = {
        {"too large", original + std::string(5u << 20, ';')},
        {"line too long", "[print]\nk=" + std::string(70000, 'v') + "\n"},
        {"utf-16 cut in a unit", "\xFF\xFE[\0p\0]"s},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.label);
        const auto path = dir / "refused.ini";
        testsupport::WriteFile(path, r.bytes);
        // A refused file reads as the default with ERROR_INVALID_DATA; only the first 5 units are
        // checked, since the count is not.
        const Result read = Read(u"print", u"printername", u"none", 8, Wide(path));
        EXPECT_EQ(read.buffer.substr(0, 5), u"none\0"s);
        EXPECT_EQ(read.error, ERROR_INVALID_DATA);
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringW(u"print", u"k", u"v", Wide(path).c_str()));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
        // The write is refused with the same error and the file keeps its bytes.
        EXPECT_EQ(testsupport::ReadFile(path), r.bytes);
    }
}

// 4 threads each write 40 distinct keys into one new file, 160 in all; after join each key must
// read back its own name, so no write may drop another's.
TEST(Profile, ConcurrentWritersLoseNothing) {
    testsupport::TempDir dir;
    const std::u16string file = Wide(dir / "shared.ini");
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 40;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&file, w] {
            for (int k = 0; k < kKeysEach; ++k) {
                const std::u16string key = win32::Format(u"w%d-k%d", w, k);
                WritePrivateProfileStringW(u"shared", key.c_str(), key.c_str(), file.c_str());
            }
        });
    }
    for (auto& writer : writers) writer.join();
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeysEach; ++k) {
            const std::u16string key = win32::Format(u"w%d-k%d", w, k);
            ASSERT_EQ(ReadValue(u"shared", key.c_str(), file), key);
        }
    }
}

TEST(Profile, WindowsProfileIsTheFileAtItsLocation) {
    // WriteProfileStringW and the GetProfile calls act on the file at the WindowsProfile location:
    // lookups match in any case, a missing key gives its default, and the count for "1000" is 4.
    ASSERT_TRUE(WriteProfileStringW(u"Printing", u"SleepTimeLimit", u"1000"));
    EXPECT_EQ(GetProfileIntW(u"printing", u"sleeptimelimit", 5000), 1000u);
    EXPECT_EQ(GetProfileIntW(u"Printing", u"EmfMaxSize", 123456), 123456u);
    WCHAR buffer[16];
    EXPECT_EQ(GetProfileStringW(u"Printing", u"SleepTimeLimit", u"", buffer, 16), 4u);
    EXPECT_EQ(std::u16string(buffer), u"1000");
    EXPECT_EQ(testsupport::ReadFile(win32::LocationPath(win32::Location::WindowsProfile)),
              "[Printing]\nSleepTimeLimit=1000\n");
}

}  // namespace
