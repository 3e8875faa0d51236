/*
 * Checks text histories read from a profile section as entries Text1 to Text5, followed by fixed
 * default texts, and checks the registry-backed profile. A push moves or inserts a text at the
 * front. It then writes only the slots whose value changed, from the highest changed slot down to
 * Text1, while the defaults stay at the end and are never stored.
 */
#include "fennocshell/texthistory.h"

#include <gtest/gtest.h>

#include "memoryprofile.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::u16string>;
using statetest::MemoryProfile;

// Five stored prefix texts A to E and the default.
class PrefixHistory : public testing::Test {
protected:
    // The push test calls this again after each case to restore A to E, because a push rewrites
    // the stored entries.
    void SetUp() override {
        const char16_t* texts[] = {u"A", u"B", u"C", u"D", u"E"};
        for (int i = 0; i < 5; ++i) {
            // u'1' + i gives the entry names Text1 to Text5.
            m_profile.values[{u"PrefixText", u"Text" + std::u16string(1, u'1' + i)}] = texts[i];
        }
    }
    // The arguments are the section, the default texts placed after the stored ones, and the
    // profile used for reading and writing.
    shell::TextHistory Load() { return {u"PrefixText", {u"Dear"}, m_profile}; }
    MemoryProfile m_profile;
};

TEST_F(PrefixHistory, ReadsStoredEntriesThenTheDefault) {
    EXPECT_EQ(Load().Entries(), (Strings{u"A", u"B", u"C", u"D", u"E", u"Dear"}));
}

TEST_F(PrefixHistory, PushMovesAndStoresOnlyWhatChanged) {
    struct Case {
        const char16_t* text;
        Strings entries;
        Strings writes;
    };
    // Pushing the front entry or a default changes nothing and writes nothing. Pushing "C" shifts
    // A and B down one slot and writes three entries. A new text drops "E", the last stored entry,
    // and rewrites all five slots.
    const Case cases[] = {
        {u"A", {u"A", u"B", u"C", u"D", u"E", u"Dear"}, {}},
        {u"Dear", {u"A", u"B", u"C", u"D", u"E", u"Dear"}, {}},
        {u"C", {u"C", u"A", u"B", u"D", u"E", u"Dear"}, {u"Text3=B", u"Text2=A", u"Text1=C"}},
        {u"E",
         {u"E", u"A", u"B", u"C", u"D", u"Dear"},
         {u"Text5=D", u"Text4=C", u"Text3=B", u"Text2=A", u"Text1=E"}},
        {u"new",
         {u"new", u"A", u"B", u"C", u"D", u"Dear"},
         {u"Text5=D", u"Text4=C", u"Text3=B", u"Text2=A", u"Text1=new"}},
        // Compared exactly: another case is another text.
        {u"a",
         {u"a", u"A", u"B", u"C", u"D", u"Dear"},
         {u"Text5=D", u"Text4=C", u"Text3=B", u"Text2=A", u"Text1=a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        // Only the writes of this case's push are compared; SetUp fills values directly and
        // records no writes.
        m_profile.writes.clear();
        shell::TextHistory history = Load();
        history.Push(c.text);
        EXPECT_EQ(history.Entries(), c.entries);
        EXPECT_EQ(m_profile.writes, c.writes);
        SetUp();
    }
}

TEST(TextHistories, SuffixDefaultsOnlyWithAJapaneseInterface) {
    MemoryProfile profile;
    const shell::TextHistories english =
        shell::LoadTextHistories(profile, u"Dear", u"sama", u"dono", false);
    EXPECT_EQ(english.prefix.Entries().back(), u"Dear");
    EXPECT_EQ(english.suffix.Entries(), (Strings{u"", u"", u"", u"", u"", u"", u""}));
    shell::TextHistories japanese =
        shell::LoadTextHistories(profile, u"Dear", u"sama", u"dono", true);
    EXPECT_EQ(japanese.suffix.Entries(), (Strings{u"", u"", u"", u"", u"", u"sama", u"dono"}));
    // A default suffix is never stored; a new one goes to the suffix section.
    japanese.suffix.Push(u"dono");
    japanese.suffix.Push(u"Esq.");
    EXPECT_EQ(profile.Read(u"SuffixText", u"Text1"), u"Esq.");
    EXPECT_EQ(profile.Read(u"PrefixText", u"Text1"), u"");
}

// The test main gives the run a private machine root, so its own registry.
TEST(RegistryProfile, WritesReadBackPerSectionAndInANewObject) {
    {
        // The values are read back through a second object made after the first is gone. A written
        // empty value reads the same as the unwritten Text2.
        shell::RegistryProfile profile(shell::kCompanyKey, shell::kProductKey);
        EXPECT_EQ(profile.Read(u"PrefixText", u"Text1"), u"");
        ASSERT_TRUE(profile.Write(u"PrefixText", u"Text1", u"Mr."));
        ASSERT_TRUE(profile.Write(u"SuffixText", u"Text1", u""));
    }
    shell::RegistryProfile again(shell::kCompanyKey, shell::kProductKey);
    EXPECT_EQ(again.Read(u"PrefixText", u"Text1"), u"Mr.");
    EXPECT_EQ(again.Read(u"SuffixText", u"Text1"), u"");
    EXPECT_EQ(again.Read(u"PrefixText", u"Text2"), u"");
}

}  // namespace
