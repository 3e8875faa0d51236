// What is checked before anything is sent, and record filling the real agent
// cannot show.
#include <gtest/gtest.h>

#include <memory>

#include "fake_agent.h"
#include "records.h"

namespace devquery {
namespace {

using testing::FakeAgent;
using testing::IntegerBinding;

using testing::kEnterprise;

// The fake agent, which answers every exchange.
QueryTarget RecordsTarget(const FakeAgent& agent) {
    // Each call builds a new target for the same agent, so the agent's request log collects every
    // exchange a test makes.
    return testing::TargetOf(agent, testing::kAnsweredWait);
}

// Index 0, index 6 and a negative index are each refused. The -7 sentinels show that a refused
// call writes nothing into the record.
TEST(Records, BadKindOrIndexIsRefusedWithoutSending) {
    FakeAgent agent(testing::AnswerFrom({}));
    for (const LONG index : {0, 6, -1}) {
        SCOPED_TRACE(index);
        SNMPVALUEINFO values{index, -7, -7};
        EXPECT_EQ(QueryRecord(RecordsTarget(agent), "kestel", &values, SNMPINFO_VALUE),
                  status::kBadArguments);
        EXPECT_EQ(values.firstValue, -7);
    }
    SNMPSTATEINFO states{};
    // Kinds 3 and -1 are refused for a states record too, and so is a null record pointer.
    EXPECT_EQ(QueryRecord(RecordsTarget(agent), "kestel", &states, 3), status::kBadArguments);
    EXPECT_EQ(QueryRecord(RecordsTarget(agent), "kestel", &states, -1), status::kBadArguments);
    EXPECT_EQ(QueryRecord(RecordsTarget(agent), "kestel", nullptr, SNMPINFO_STATE),
              status::kBadArguments);
    // Every call above shares one agent, so an empty log shows that none of the refused calls sent
    // anything.
    EXPECT_TRUE(agent.requests().empty());
}

// A default QueryTarget has no address. The states start at 9, so the loop below shows that the
// call sets each state to 0 before it reports the failure.
TEST(Records, NoAddressFailsWithStatesZero) {
    SNMPSTATEINFO states;
    std::fill(std::begin(states.state), std::end(states.state), 9);
    EXPECT_EQ(QueryRecord(QueryTarget{}, "kestel", &states, SNMPINFO_STATE), status::kNoAddress);
    for (const LONG state : states.state) EXPECT_EQ(state, 0);
}

TEST(Records, StatesAnsweredAreKeptWhenOthersAreMissing) {
    // Only rows 2 and 1 (the first and fourth states) answer.
    FakeAgent agent(testing::AnswerFrom({IntegerBinding(kEnterprise + ".1.2.1.2.1.1.6.2", {4}),
                                         IntegerBinding(kEnterprise + ".1.2.1.2.1.1.6.1", {6})}));
    SNMPSTATEINFO states;
    std::fill(std::begin(states.state), std::end(states.state), 9);
    EXPECT_EQ(QueryRecord(RecordsTarget(agent), "kestel", &states, SNMPINFO_STATE),
              status::kMissingBinding);
    // Row 2's answer 4 lands in position 0, and row 1's answer 6 is stored as 5 in position 3. The
    // unanswered positions become 0 rather than keeping 9, even though the call reports
    // kMissingBinding.
    const LONG expected[] = {4, 0, 0, 5, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), states.state));
}

TEST(Records, StateTableIsValidOnlyWithFlagAndValue) {
    struct Case {
        std::uint8_t flag;
        std::uint8_t value;
        LONG expectedFlag;
        LONG expectedValid;
    };
    // A non-zero flag is read back as 1 (200 gives 1), the value passes through unchanged, and
    // valid is 1 only when both the flag and the value are non-zero: {200, 0} gives a valid of 0.
    const Case cases[] = {{1, 3, 1, 1}, {0, 3, 0, 0}, {200, 0, 1, 0}};
    for (const Case& c : cases) {
        // Gives each case a distinct trace, e.g. flag 200 with value 0 gives 200000.
        SCOPED_TRACE(int{c.flag} * 1000 + c.value);
        std::vector<testing::ReplyBinding> objects = {
            IntegerBinding(kEnterprise + ".1.2.2.2.5.3.0", {c.flag}),
            IntegerBinding(kEnterprise + ".1.2.2.2.5.6.0", {c.value})};
        // Rows 1 to 30 of both table columns are answered so that the query can return kOk; only
        // the flag and the value change between cases.
        for (int k = 1; k <= 30; ++k) {
            objects.push_back(
                IntegerBinding(kEnterprise + ".1.2.2.2.6.1.2." + std::to_string(k), {1}));
            objects.push_back(
                testing::StringBinding(kEnterprise + ".1.2.2.2.6.1.3." + std::to_string(k), "n"));
        }
        FakeAgent agent(testing::AnswerFrom(objects));
        auto table = std::make_unique<SNMPSTATETABLEINFO>();
        ASSERT_EQ(QueryRecord(RecordsTarget(agent), "kestel", table.get(), SNMPINFO_STATETABLE),
                  status::kOk);
        EXPECT_EQ(table->flag, c.expectedFlag);
        EXPECT_EQ(table->value, c.value);
        EXPECT_EQ(table->valid, c.expectedValid);
    }
}

}  // namespace
}  // namespace devquery
