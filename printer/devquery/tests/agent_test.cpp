// The three queries against a real agent (net-snmp's snmpd) serving the
// maker's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "records.h"
#include "snmp_wire.h"
#include "testsupport/snmpd_agent.h"

namespace devquery {
namespace {

using namespace std::chrono_literals;

using testing::kEnterprise;
// Thirty characters, so the name field keeps only its first twenty.
const std::string kLongName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";  // 30 characters

std::string Override(const std::string& object, const std::string& type, const std::string& value) {
    return testsupport::OverrideLine(kEnterprise + object, type, value);
}

// Rows in every state with values of every kind, and the named state table.
std::string RowsAndStateTableConfig() {
    std::string config;
    // States of rows 2, 3, 4, 1, 5.
    config += Override(".1.2.1.2.1.1.6.2", "integer", "1");
    config += Override(".1.2.1.2.1.1.6.3", "integer", "4");
    config += Override(".1.2.1.2.1.1.6.4", "integer", "6");
    config += Override(".1.2.1.2.1.1.6.1", "integer", "5");
    config += Override(".1.2.1.2.1.1.6.5", "integer", "2");
    // Values of rows 2, 3, 4, 1; row 5 has none.
    config += Override(".1.2.1.2.1.1.5.2", "integer", "305419896");
    config += Override(".1.2.1.2.1.1.4.2", "integer", "200");
    // When row 3 is asked, 1200 bytes push the answer past the first buffer of 2 × 512 + 6 + 34 =
    // 1064 bytes for two slots and community "kestel". The exchange doubles the buffer and sends
    // again, and only the first four bytes are kept.
    config += Override(".1.2.1.2.1.1.5.3", "octet_str", std::string(1200, 'A'));
    config += Override(".1.2.1.2.1.1.4.3", "integer", "0");
    // -1 and 65536 arrive as FF and 01 00 00, read back unsigned as 255 and 65536.
    config += Override(".1.2.1.2.1.1.5.4", "integer", "-1");
    config += Override(".1.2.1.2.1.1.4.4", "integer", "65536");
    config += Override(".1.2.1.2.1.1.5.1", "integer", "1");
    config += Override(".1.2.1.2.1.1.4.1", "integer", "2");
    // The named state table.
    config += Override(".1.2.2.2.5.3.0", "integer", "2");
    config += Override(".1.2.2.2.5.6.0", "integer", "9");
    // Row names: one over twenty characters, a multi-byte UTF-8 one, 70 bytes cut to 64 that
    // convert to 64 units and leave the field alone, one expected to read back empty, and nineteen
    // letters before a surrogate pair.
    const std::string names[] = {kLongName, "日本語の名前", std::string(70, 'x'), "\"\"",
                                 "abcdefghijklmnopqrs\xF0\x9F\x98\x80"};
    for (int k = 1; k <= 30; ++k) {
        const std::string row = "." + std::to_string(k);
        // Row 2 has state 0, row 3 state 2 (which FillStateTable ignores) and every other row 1.
        const char* state = k == 2 ? "0" : k == 3 ? "2" : "1";
        const std::string name = k <= 5 ? names[k - 1] : "Row" + std::to_string(k);
        config += Override(".1.2.2.2.6.1.2" + row, "integer", state);
        config += Override(".1.2.2.2.6.1.3" + row, "octet_str", name);
    }
    return config;
}

class AgentQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_agent = testsupport::SnmpdAgent::Start(RowsAndStateTableConfig(), s_error);
    }
    static void TearDownTestSuite() { s_agent.reset(); }
    // A failed start leaves s_agent null; every test then fails with the agent's error message.
    void SetUp() override { ASSERT_TRUE(s_agent) << s_error; }

    static QueryTarget Target() { return QueryTarget{"127.0.0.1", s_agent->port(), 5s}; }

    static std::unique_ptr<testsupport::SnmpdAgent> s_agent;
    static std::string s_error;
};
std::unique_ptr<testsupport::SnmpdAgent> AgentQuery::s_agent;
std::string AgentQuery::s_error;

TEST_F(AgentQuery, StatesAreMapped) {
    SNMPSTATEINFO states{};
    ASSERT_EQ(QueryRecord(Target(), "kestel", &states, SNMPINFO_STATE), status::kOk);
    // Rows 2, 3, 4, 1, 5 answered 1, 4, 6, 5, 2.
    const LONG expected[] = {1, 4, 5, 0, 2};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), states.state));
}

TEST_F(AgentQuery, ValuesOfEachIndexComeFromItsRow) {
    struct Case {
        LONG index;
        LONG first;
        LONG second;
    };
    const Case cases[] = {
        {1, 0x12345678, 200},
        {2, 0x41414141, 0},  // an answer larger than the first buffer
        {3, 255, 65536},     // the bytes read as unsigned
        {4, 1, 2},           // index 4 asks row 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // -7 in both values shows whether the record was written.
        SNMPVALUEINFO values{c.index, -7, -7};
        ASSERT_EQ(QueryRecord(Target(), "kestel", &values, SNMPINFO_VALUE), status::kOk);
        EXPECT_EQ(values.index, c.index);
        EXPECT_EQ(values.firstValue, c.first);
        EXPECT_EQ(values.secondValue, c.second);
    }
}

TEST_F(AgentQuery, MissingObjectFailsAndLeavesTheRecord) {
    SNMPVALUEINFO values{5, -7, -7};
    // Index 5 asks row 5, which has no values; the expected answer carries a nonzero error-status,
    // and kind 1 fills nothing on failure.
    EXPECT_EQ(QueryRecord(Target(), "kestel", &values, SNMPINFO_VALUE), status::kErrorStatus);
    EXPECT_EQ(values.firstValue, -7);
    EXPECT_EQ(values.secondValue, -7);
}

TEST_F(AgentQuery, OtherCommunityIsNotAnswered) {
    SNMPSTATEINFO states;
    std::fill(std::begin(states.state), std::end(states.state), 9);
    // The agent does not answer community "public", so the 300 ms wait ends in a time-out; kind 0
    // still writes every state, each 0 as nothing was received.
    const QueryTarget target{"127.0.0.1", s_agent->port(), 300ms};
    EXPECT_EQ(QueryRecord(target, "public", &states, SNMPINFO_STATE), status::kTimeout);
    for (const LONG state : states.state) EXPECT_EQ(state, 0);
}

std::u16string NameField(const SNMPSTATETABLEINFO& table, std::size_t row) {
    return std::u16string(table.name[row], SNMP_STATETABLE_NAME_LENGTH);
}

std::u16string Padded(std::u16string text) {
    text.resize(SNMP_STATETABLE_NAME_LENGTH, u'\0');
    return text;
}

TEST_F(AgentQuery, StateTableIsFilled) {
    auto table = std::make_unique<SNMPSTATETABLEINFO>();
    std::fill(std::begin(table->state), std::end(table->state), 7);
    for (auto& name : table->name) std::fill(std::begin(name), std::end(name), u'Z');
    ASSERT_EQ(QueryRecord(Target(), "kestel", table.get(), SNMPINFO_STATETABLE), status::kOk);

    // Flag 2 reads as 1; with value 9 nonzero the record is valid.
    EXPECT_EQ(table->flag, 1);
    EXPECT_EQ(table->value, 9);
    EXPECT_EQ(table->valid, 1);
    EXPECT_EQ(table->state[0], 1);
    EXPECT_EQ(table->state[1], 0);
    EXPECT_EQ(table->state[2], 7);  // state 2 leaves the row's state alone
    EXPECT_EQ(table->state[29], 1);

    // The rest of each field is zeroed after the kept characters.
    EXPECT_EQ(NameField(*table, 0), Padded(u"ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(NameField(*table, 1), Padded(u"日本語の名前"));
    // The 64-unit name is too long for the conversion room, so its prefilled Z's stay.
    EXPECT_EQ(NameField(*table, 2), std::u16string(SNMP_STATETABLE_NAME_LENGTH, u'Z'));
    EXPECT_EQ(NameField(*table, 3), Padded(u""));
    // Nineteen letters and an emoji make 21 units; cutting at 20 would end on a high surrogate, so
    // 19 are kept.
    EXPECT_EQ(NameField(*table, 4), Padded(u"abcdefghijklmnopqrs"));  // no half pair
    EXPECT_EQ(NameField(*table, 29), Padded(u"Row30"));
}

}  // namespace
}  // namespace devquery
