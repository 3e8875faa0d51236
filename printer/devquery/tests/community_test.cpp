/*
 * Checks ReadCommunity against the registry value. It covers the default when the key is absent,
 * UTF-16 text given back as UTF-8, and refusal of values it cannot use.
 */
#include <gtest/gtest.h>

#include <string>

#include "community.h"
#include "community_setting.h"
#include "win32/registry.h"

namespace devquery {
namespace {

using testing::WriteCommunitySetting;

class CommunitySetting : public ::testing::Test {
protected:
    // The key is deleted after every test, so each test starts with no setting.
    void TearDown() override { testing::RemoveCommunitySetting(); }
};

TEST_F(CommunitySetting, DefaultsWhenNotSet) {
    EXPECT_EQ(ReadCommunity(), "kestel");
}

TEST_F(CommunitySetting, ReadsTheSetValue) {
    struct Case {
        std::u16string text;
        bool terminated;
        std::string expected;
    };
    // U+00E4 becomes the two UTF-8 bytes C3 A4. 255 units are accepted, while 256 are refused in
    // UnusableValueIsNoCommunity.
    const Case cases[] = {
        {u"private-ro", true, "private-ro"},
        {u"unterminated", false, "unterminated"},
        {u"gemeinschaft-\u00e4", true, "gemeinschaft-\xC3\xA4"},
        {std::u16string(255, u'c'), true, std::string(255, 'c')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        WriteCommunitySetting(c.text, c.terminated);
        EXPECT_EQ(ReadCommunity(), c.expected);
    }
}

TEST_F(CommunitySetting, UnusableValueIsNoCommunity) {
    WriteCommunitySetting(u"");
    EXPECT_EQ(ReadCommunity(), std::nullopt);
    WriteCommunitySetting(std::u16string(256, u'c'));
    EXPECT_EQ(ReadCommunity(), std::nullopt);
    // A REG_DWORD is refused even though it holds data.
    const DWORD number = 5;
    WriteCommunitySetting(REG_DWORD, &number, sizeof number);
    EXPECT_EQ(ReadCommunity(), std::nullopt);
}

}  // namespace
}  // namespace devquery
