// The font combo lists the installed TrueType faces (the test machine has
// the DejaVu and IPA Gothic fonts) by the names their fonts record for the
// interface's language, and gives back the US-English family name.
#include "fennocshell/fontcombo.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <optional>

#include "fennocshell/fontfaces.h"
#include "langres/langres.h"
#include "win32/text.h"

namespace {

constexpr std::uint16_t kJapanese = 1041;
const std::u16string kGothicJapanese = u"IPA\u30B4\u30B7\u30C3\u30AF";

TEST(FontFaces, ReadsTheNamesAFontRecordsPerLanguage) {
    shell::FontFace face;
    ASSERT_TRUE(shell::FindFace(u"IPAGothic", face));
    EXPECT_EQ(shell::FamilyName(face, kLanguageUsEnglish), u"IPAGothic");
    EXPECT_EQ(shell::FamilyName(face, kJapanese), kGothicJapanese);
    // A font without a Japanese name keeps its family.
    ASSERT_TRUE(shell::FindFace(u"DejaVu Sans", face));
    EXPECT_EQ(shell::FamilyName(face, kJapanese), u"DejaVu Sans");
    // Found by its Japanese name too.
    ASSERT_TRUE(shell::FindFace(kGothicJapanese, face));
    EXPECT_EQ(shell::FamilyName(face, kLanguageUsEnglish), u"IPAGothic");
}

// A face name that is not installed reads the table of the font that stands
// in for it; an installed one its own.
TEST(FontFaces, AMissingFaceReadsItsSubstitutesNames) {
    shell::FontFace substitute;
    ASSERT_TRUE(shell::FindSubstituteFace(u"No Such Face", substitute));
    shell::FontFace installed;
    EXPECT_FALSE(shell::FindFace(u"No Such Face", installed));
    struct Case {
        std::u16string face;
        std::optional<std::u16string> english;
    };
    const Case cases[] = {
        {u"No Such Face", shell::FamilyName(substitute, kLanguageUsEnglish)},
        {u"IPAGothic", u"IPAGothic"},
        {kGothicJapanese, u"IPAGothic"},
        {u"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.face));
        CFontInfo info;
        ASSERT_EQ(shell::LoadNameTable(info, c.face), c.english.has_value());
        if (c.english) {
            EXPECT_EQ(info.FindName(kLanguageUsEnglish, kNameFamily), c.english);
        }
    }
    EXPECT_FALSE(substitute.family.empty());
}

TEST(FontFaces, ListsTrueTypeFacesOncePerFamily) {
    const std::vector<shell::FontFace> faces = shell::ListTrueTypeFaces();
    std::size_t dejaVuSans = 0;
    for (const shell::FontFace& face : faces) {
        if (face.family == "DejaVu Sans") ++dejaVuSans;
        CFontInfo info;
        EXPECT_TRUE(shell::LoadNameTable(info, face)) << face.file;
    }
    EXPECT_EQ(dejaVuSans, 1u);
}

TEST(FontCombo, ShowsTheInterfaceLanguagesNamesAndGivesTheEnglishName) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fonts");
    auto* combo = new CFontCombo(frame, wxID_ANY);
    const struct {
        std::uint16_t language;
        std::u16string shown;
    } cases[] = {{kLanguageUsEnglish, u"IPAGothic"}, {kJapanese, kGothicJapanese}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        combo->Fill(c.language);
        EXPECT_NE(combo->FindString(langres::ToWx(c.shown)), wxNOT_FOUND);
        EXPECT_NE(combo->FindString("DejaVu Sans"), wxNOT_FOUND);
        combo->SelectFace(u"IPAGothic");
        EXPECT_EQ(combo->GetValue(), langres::ToWx(c.shown));
        EXPECT_EQ(combo->GetFaceName(), u"IPAGothic");
    }
    // A face as a mark stores it: by its name in the list's language, a
    // face not installed by the names of the font standing in for it, and
    // one whose names cannot be read as the first face.
    shell::FontFace substitute;
    ASSERT_TRUE(shell::FindSubstituteFace(u"No Such Face", substitute));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        combo->Fill(c.language);
        combo->ShowFace(u"IPAGothic");
        EXPECT_EQ(combo->GetValue(), langres::ToWx(c.shown));
        combo->ShowFace(u"No Such Face");
        EXPECT_EQ(combo->GetValue(), langres::ToWx(shell::FamilyName(substitute, c.language)));
        combo->ShowFace(u"");
        EXPECT_EQ(combo->GetSelection(), 0);
    }
    // A typed name in another language, and a face not installed.
    combo->SetValue(langres::ToWx(kGothicJapanese));
    combo->Fill(kLanguageUsEnglish);
    combo->SetValue(langres::ToWx(kGothicJapanese));
    EXPECT_EQ(combo->GetFaceName(), u"IPAGothic");
    combo->SelectFace(u"No Such Face");
    EXPECT_EQ(combo->GetFaceName(), u"No Such Face");
    frame->Destroy();
}

}  // namespace
