/*
 * Checks how the quick access toolbar's command ids are read from and written to a MemoryProfile.
 * They are kept as one comma-separated entry, QuickAccessCommands, in the Workspace section, and
 * the number read back is capped at kMaxQuickAccessCommands.
 */
#include "fennocshell/quickaccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memoryprofile.h"

namespace {

struct StoredCase {
    std::u16string stored;
    std::vector<int> read;
};

TEST(QuickAccess, StoredCommandsReadBackWithoutWhatIsNoCommand) {
    // An absent entry gives the default commands, but "0" gives an empty list. Empty, non-numeric,
    // negative, repeated and out-of-range items such as 65536 and 123456 are dropped, so
    // "57607,,x,-5,57607,65536,123456,374" reads as 57607 and 374.
    const std::vector<StoredCase> cases = {
        {u"", shell::DefaultQuickAccessCommands()},
        {u"0", {}},
        {u"57607,185", {57607, 185}},
        {u"57607,,x,-5,57607,65536,123456,374", {57607, 374}},
        {u"1,", {1}},
    };
    for (const StoredCase& c : cases) {
        statetest::MemoryProfile profile;
        if (!c.stored.empty()) profile.values[{u"Workspace", u"QuickAccessCommands"}] = c.stored;
        EXPECT_EQ(shell::ReadQuickAccessCommands(profile), c.read)
            << std::string(c.stored.begin(), c.stored.end());
    }
}

TEST(QuickAccess, WrittenCommandsComeBackAndAnEmptyBarStaysEmpty) {
    statetest::MemoryProfile profile;
    ASSERT_TRUE(shell::WriteQuickAccessCommands(profile, std::vector<int>{374, 57607}));
    EXPECT_EQ(shell::ReadQuickAccessCommands(profile), (std::vector<int>{374, 57607}));
    // An empty bar must read back empty, not as the defaults, so what is stored for it has to
    // differ from an absent entry.
    ASSERT_TRUE(shell::WriteQuickAccessCommands(profile, {}));
    EXPECT_EQ(shell::ReadQuickAccessCommands(profile), std::vector<int>{});

    std::vector<int> many;
    for (int id = 1; id <= 40; ++id) many.push_back(id);
    ASSERT_TRUE(shell::WriteQuickAccessCommands(profile, many));
    // Forty ids are written, but only kMaxQuickAccessCommands of them come back.
    EXPECT_EQ(shell::ReadQuickAccessCommands(profile).size(), shell::kMaxQuickAccessCommands);
}

}  // namespace
