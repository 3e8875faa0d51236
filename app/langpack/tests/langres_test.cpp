// The windows' access to the language library: the current (English) one
// loaded by the test main, and the Japanese one beside it.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <filesystem>

#include "langres/langres.h"
#include "win32/text.h"

TEST(LangRes, TheCurrentLibraryIsEnglishWithItsTextsAndAbout) {
    langres::LangResources* current = langres::Current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Language(), langres::kLanguageEnglish);
    EXPECT_FALSE(current->IsJapanese());
    EXPECT_EQ(langres::String(102), u"TolvaneMainFrame");
    EXPECT_EQ(langres::WxString(102), "TolvaneMainFrame");
    EXPECT_TRUE(langres::String(65000).empty());
    EXPECT_NE(current->AboutText().find("Tolvane"), std::string::npos);
    EXPECT_FALSE(current->LoadBitmap(65000).IsOk());
}

TEST(LangRes, TheJapaneseLibraryReportsItsLanguageAndTexts) {
    const std::filesystem::path path =
        std::filesystem::path(std::getenv("TOLVANE_TEST_LIB")) / "ja" / "liblangpack.so";
    langres::LangResources japanese;
    ASSERT_TRUE(japanese.Load(win32::Utf8ToUtf16(path.string())));
    EXPECT_TRUE(japanese.IsJapanese());
    EXPECT_EQ(japanese.LoadString(102), u"TolvaneMainFrame");
    // The about text is UTF-8 and holds Japanese.
    EXPECT_NE(japanese.AboutText().find("\xe5\x8d\xb0\xe5\x88\xb7"), std::string::npos);
}

TEST(LangRes, AMissingLibraryDoesNotLoad) {
    langres::LangResources missing;
    EXPECT_FALSE(missing.Load(u"/nonexistent/liblangpack.so"));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_TRUE(missing.LoadString(102).empty());
    EXPECT_FALSE(missing.LoadXrc());
}

TEST(LangRes, TextsRoundTripBetweenUtf16AndTheToolkit) {
    const std::u16string text = u"\u5c01\u7b52 envelope \U0001F4E8";
    EXPECT_EQ(langres::FromWx(langres::ToWx(text)), text);
}

// Dialog templates and their controls are found by their numeric ids.
TEST(LangRes, NumericNamesAndIdsOfXrcStayTheResourceIds) {
    const char xrc[] =
        "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\" "
        "version=\"2.5.3.0\"><object class=\"wxDialog\" name=\"9999\"><object "
        "class=\"wxStaticText\" name=\"1073\"><label>v</label></object></object></resource>";
    wxMemoryInputStream stream(xrc, sizeof xrc - 1);
    auto* document = new wxXmlDocument(stream);
    ASSERT_TRUE(document->IsOk());
    ASSERT_TRUE(wxXmlResource::Get()->LoadDocument(document, "ids-test"));
    wxDialog dialog;
    ASSERT_TRUE(langres::LoadDialog(dialog, nullptr, 9999));
    EXPECT_NE(dialog.FindWindow(1073), nullptr);
    EXPECT_EQ(XRCID("1073"), 1073);
    wxXmlResource::Get()->Unload("ids-test");
}

// The context category's text pictures: the text-direction list (bitmap 312,
// labelled by string 290) offers horizontal and vertical text, the alignment
// gallery (bitmap 339, labelled by string 337) its nine places, 32 pixels
// each; the labels name what each element changes.
TEST(LangRes, TheTextDirectionListAndTheAlignmentGalleryCarryTheirPicturesAndNames) {
    const std::filesystem::path lib(std::getenv("TOLVANE_TEST_LIB"));
    struct Case {
        std::filesystem::path path;
        std::u16string direction;
        std::u16string alignment;
    };
    for (const Case& c : {Case{lib / "liblangpack.so", u"Text Direction", u"Alignment"},
                          Case{lib / "ja" / "liblangpack.so", u"\u6587\u5b57\u306e\u65b9\u5411",
                               u"\u914d\u7f6e"}}) {
        SCOPED_TRACE(c.path.string());
        langres::LangResources library;
        ASSERT_TRUE(library.Load(win32::Utf8ToUtf16(c.path.string())));
        const wxBitmap directions = library.LoadBitmap(312);
        const wxBitmap places = library.LoadBitmap(339);
        ASSERT_TRUE(directions.IsOk());
        ASSERT_TRUE(places.IsOk());
        EXPECT_EQ(directions.GetWidth(), 2 * 32);
        EXPECT_EQ(places.GetWidth(), 9 * 32);
        EXPECT_EQ(library.LoadString(290), c.direction);
        EXPECT_EQ(library.LoadString(337), c.alignment);
    }
}
