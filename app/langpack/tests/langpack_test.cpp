// The language libraries as modules (strings, resources, language) and the
// generator's checks of its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "spooler/printer.h"
#include "testsupport/runprogram.h"
#include "testsupport/tempdir.h"
#include "win32/module.h"
#include "win32/resource.h"
#include "win32/text.h"
#include "win32/version.h"

namespace fs = std::filesystem;

namespace {

fs::path LibDir() {
    return fs::path(std::getenv("TOLVANE_TEST_LIB"));
}

struct Module {
    explicit Module(const fs::path& path)
        : handle(LoadLibraryW(win32::Utf8ToUtf16(path.string()).c_str())) {}
    ~Module() {
        if (handle != nullptr) FreeLibrary(handle);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    HMODULE handle;
};

std::u16string LoadString(HMODULE module, UINT id) {
    WCHAR buffer[256];
    const int length = LoadStringW(module, id, buffer, 256);
    return std::u16string(buffer, static_cast<std::size_t>(length));
}

WORD Language(const fs::path& path) {
    const std::u16string name = win32::Utf8ToUtf16(path.string());
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
    std::string block(size, '\0');
    LPVOID value = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoW(name.c_str(), handle, size, block.data()) ||
        !VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length))
        return 0;
    return static_cast<WORD>(*static_cast<const DWORD*>(value) & 0xFFFF);
}

}  // namespace

TEST(Langpack, EachLanguageCarriesItsLanguageStringsAndResources) {
    struct Case {
        fs::path path;
        WORD language;
    };
    for (const Case& c : {Case{LibDir() / "liblangpack.so", 1033},
                          Case{LibDir() / "ja" / "liblangpack.so", 1041}}) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(Language(c.path), c.language);
        const Module module(c.path);
        ASSERT_NE(module.handle, nullptr);
        EXPECT_EQ(LoadString(module.handle, 102), u"TolvaneMainFrame");
        // The dialogs recognise the PDF output driver by this text.
        EXPECT_EQ(LoadString(module.handle, 117), PDF_DRIVER_PRINTER_NAME);
        EXPECT_FALSE(LoadString(module.handle, 143).empty());
        // A new document's title, which names its print jobs.
        EXPECT_FALSE(LoadString(module.handle, 142).empty());
        // Each fault of an address list has its own text.
        std::set<std::u16string> addressErrors;
        for (const UINT id : {144, 153, 154, 155, 156, 157, 158, 168, 169, 170, 171, 172}) {
            const std::u16string text = LoadString(module.handle, id);
            EXPECT_FALSE(text.empty()) << id;
            addressErrors.insert(text);
        }
        EXPECT_EQ(addressErrors.size(), 12u);

        HRSRC about = FindResourceW(module.handle, MAKEINTRESOURCEW(192), u"RT_RCDATA");
        ASSERT_NE(about, nullptr);
        EXPECT_GT(SizeofResource(module.handle, about), 0U);
        EXPECT_NE(LockResource(LoadResource(module.handle, about)), nullptr);
        // The type is a name, not the predefined number.
        EXPECT_EQ(FindResourceW(module.handle, MAKEINTRESOURCEW(192), RT_RCDATA), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
        HRSRC xrc = FindResourceW(module.handle, MAKEINTRESOURCEW(1), u"XRC");
        ASSERT_NE(xrc, nullptr);
        const std::string_view text(static_cast<const char*>(LockResource(xrc)),
                                    SizeofResource(module.handle, xrc));
        EXPECT_NE(text.find("<resource"), std::string_view::npos);
    }
}

// The enclosure chooser's first filter takes PDF files and every document
// kind the converter turns into PDF.
TEST(Langpack, DocumentFilterTakesEveryKindTheConverterReads) {
    for (const fs::path& path : {LibDir() / "liblangpack.so", LibDir() / "ja" / "liblangpack.so"}) {
        SCOPED_TRACE(path.string());
        const Module module(path);
        ASSERT_NE(module.handle, nullptr);
        const std::string filter = win32::Utf16ToUtf8(LoadString(module.handle, 40004));
        // Fields: unused, description, patterns.
        const std::size_t patterns = filter.find('\n', filter.find('\n') + 1);
        ASSERT_NE(patterns, std::string::npos) << filter;
        std::vector<std::string> kinds;
        std::string rest = filter.substr(patterns + 1) + ";";
        for (std::size_t end = 0; (end = rest.find(';')) != std::string::npos;
             rest.erase(0, end + 1)) {
            kinds.push_back(rest.substr(0, end));
        }
        for (const char* kind : {"*.pdf", "*.doc", "*.docx", "*.rtf", "*.odt", "*.xls", "*.xlsx",
                                 "*.ods", "*.ppt", "*.pptx", "*.odp"}) {
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
        }
    }
}

// The print dialogs tell the printer families apart by strings 123 (the QR
// family) and 60007 to 60009 (the QT family) contained in the driver name.
TEST(Langpack, FamilyStringsOccurInTheirFamilysDriverNamesOnly) {
    struct Driver {
        std::u16string_view name;
        bool qr;
        bool qt;
    };
    constexpr Driver kDrivers[] = {
        {u"ORVEX VELTRIM QR 500", true, false},
        {u"ORVEX VELTRIM QR100", true, false},
        {u"ORVEX VELTRIM QT9", false, true},
        {u"ORVEX Huemark QT 80", false, true},
        {u"ORVEX Huemark QT7150", false, true},
        {u"ORVEX VELTRIM QS5250", false, false},
        {u"ORVEX Huemark QS 40", false, false},
        {u"ORVEX Huemark 7150", false, false},
        {PDF_DRIVER_PRINTER_NAME, false, false},
        // The model words alone, under no family's name.
        {u"Sidrun VELTRIM QT 9", false, false},
        {u"Sidrun VELTRIM QR 5", false, false},
    };
    for (const fs::path& path : {LibDir() / "liblangpack.so", LibDir() / "ja" / "liblangpack.so"}) {
        SCOPED_TRACE(path.string());
        const Module module(path);
        ASSERT_NE(module.handle, nullptr);
        const std::u16string qr = LoadString(module.handle, 123);
        std::vector<std::u16string> qt;
        for (const UINT id : {60007U, 60008U, 60009U}) qt.push_back(LoadString(module.handle, id));
        for (const Driver& driver : kDrivers) {
            SCOPED_TRACE(win32::Utf16ToUtf8(driver.name));
            auto contains = [&](const std::u16string& text) {
                return !text.empty() && driver.name.find(text) != std::u16string_view::npos;
            };
            EXPECT_EQ(contains(qr), driver.qr);
            EXPECT_EQ(std::any_of(qt.begin(), qt.end(), contains), driver.qt);
        }
    }
}

TEST(Langpack, MissingResourcesFailWithTheirError) {
    const Module module(LibDir() / "liblangpack.so");
    ASSERT_NE(module.handle, nullptr);
    EXPECT_EQ(FindResourceW(module.handle, MAKEINTRESOURCEW(65000), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(192), u"RT_RCDATA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(SizeofResource(module.handle, nullptr), 0U);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

namespace {

// Runs the generator over a strings folder of one language with English
// beside it; its exit code and what it wrote.
struct Generated {
    int exitCode;
    std::string source;
};

Generated Generate(const fs::path& folder, const std::string& xrc) {
    std::ofstream(folder / "about.txt") << "about";
    std::ofstream(folder / "one.xrc") << xrc;
    const fs::path output = folder / "out.cpp";
    const std::string program = std::string(std::getenv("TOLVANE_TEST_BIN")) + "/langpack_gen";
    const int exitCode = testsupport::RunProgram(
        {program, output.string(), (folder / "about.txt").string(), "--strings",
         (folder / "ja" / "a.txt").string(), "--fallback", (folder / "en" / "a.txt").string(),
         "--xrc", (folder / "one.xrc").string()});
    std::ifstream in(output);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {exitCode, source};
}

constexpr char kXrc[] =
    "<resource version=\"2.5.3.0\"><object class=\"wxDialog\" name=\"7\">"
    "<title>$(2)</title></object></resource>";

}  // namespace

TEST(LangpackGen, FillsTextsFromTheLanguageAndEnglishAndRefusesBadInput) {
    const testsupport::TempDir dir;
    fs::create_directories(dir.path() / "en");
    fs::create_directories(dir.path() / "ja");
    std::ofstream(dir.path() / "en" / "a.txt") << "# comment\n1\tOne\n2\tTwo & <two>\n";
    std::ofstream(dir.path() / "ja" / "a.txt") << "1\t\xe4\xb8\x80\\tx\n";

    const Generated good = Generate(dir.path(), kXrc);
    ASSERT_EQ(good.exitCode, 0);
    // Japanese text as UTF-16 with the escape turned into a tab; the missing
    // string 2 taken from English and escaped for XML.
    EXPECT_NE(good.source.find("{1, u\"\\x4e00\" u\"\\x0009\" u\"x\"}"), std::string::npos);
    EXPECT_NE(good.source.find("{2, u\"Two & <two>\"}"), std::string::npos);
    const std::string title = "<title>Two &amp; &lt;two&gt;</title>";
    std::string bytes;
    for (const char c : title) bytes += std::to_string(static_cast<unsigned char>(c)) + ",";
    std::string packed = good.source;
    std::erase_if(packed, [](char c) { return c == '\n' || c == ' '; });
    EXPECT_NE(packed.find(bytes), std::string::npos);

    struct Bad {
        const char* name;
        std::string strings;
        std::string xrc;
    };
    for (const Bad& bad : {Bad{"duplicate id", "1\ta\n1\tb\n", kXrc}, Bad{"no tab", "1 a\n", kXrc},
                           Bad{"unknown escape", "1\ta\\q\n", kXrc},
                           Bad{"missing string", "", "<resource>$(99)</resource>"},
                           Bad{"not XRC", "", "<object/>"}}) {
        SCOPED_TRACE(bad.name);
        std::ofstream(dir.path() / "ja" / "a.txt") << bad.strings;
        EXPECT_EQ(Generate(dir.path(), bad.xrc).exitCode, 1);
    }
}

// The colour buttons' colour names and the status bar's paper names are
// Japanese in the Japanese library, not the English fallback.
TEST(Langpack, ColourAndPaperNamesHaveTheirJapaneseTexts) {
    const Module english(LibDir() / "liblangpack.so");
    const Module japanese(LibDir() / "ja" / "liblangpack.so");
    ASSERT_NE(english.handle, nullptr);
    ASSERT_NE(japanese.handle, nullptr);
    std::vector<UINT> ids{392, 393};
    for (UINT id = 401; id <= 470; ++id) ids.push_back(id);
    for (const UINT id : ids) {
        const std::u16string text = LoadString(japanese.handle, id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_NE(text, LoadString(english.handle, id)) << id;
    }
}

// The guide shown once an address-list document is set up comes after the
// list was imported: its first step points at the list in the address pane,
// named by the pane's own title, in both languages.
TEST(Langpack, TheAddressListGuideStartsFromTheImportedList) {
    for (const fs::path& library :
         {LibDir() / "liblangpack.so", LibDir() / "ja" / "liblangpack.so"}) {
        SCOPED_TRACE(library.string());
        const Module module(library);
        ASSERT_NE(module.handle, nullptr);
        const std::u16string pane = LoadString(module.handle, 111);
        const std::u16string first = LoadString(module.handle, 45081);
        ASSERT_FALSE(pane.empty());
        EXPECT_NE(first.find(pane), std::u16string::npos) << win32::Utf16ToUtf8(first);
    }
}

// The Japanese library calls a mail and the address list one way each: no
// text says メール for a mail, and the new-document card, the ribbon's tab
// and button and the guide's heading name the address list alike.
TEST(Langpack, TheJapaneseLibraryNamesMailsAndTheAddressListOneWayThroughout) {
    const Module japanese(LibDir() / "ja" / "liblangpack.so");
    ASSERT_NE(japanese.handle, nullptr);
    for (UINT id = 1; id <= 0xFFFF; ++id) {
        const std::u16string text = LoadString(japanese.handle, id);
        EXPECT_EQ(text.find(u"メール"), std::u16string::npos)
            << id << ": " << win32::Utf16ToUtf8(text);
    }
    const std::u16string list = LoadString(japanese.handle, 45031);
    ASSERT_FALSE(list.empty());
    for (const UINT id : {30703U, 32947U}) EXPECT_EQ(LoadString(japanese.handle, id), list) << id;
    EXPECT_EQ(LoadString(japanese.handle, 45080).rfind(list, 0), 0U);
}
