// The export, from a printer's name through its port to the agent.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "community_setting.h"
#include "devquery/devquery.h"
#include "fake_agent.h"
#include "testsupport/printer_env.h"
#include "testsupport/snmpd_agent.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace devquery {
namespace {

using testing::kEnterprise;

// The states of five rows and the value of the first.
std::string RowStatesConfig() {
    std::string config;
    // Row r gets states[r-1] as its state object. Row 1 also gets the two value objects.
    const char* states[] = {"2", "1", "3", "4", "6"};  // rows 1 to 5
    for (int row = 1; row <= 5; ++row) {
        config += testsupport::OverrideLine(kEnterprise + ".1.2.1.2.1.1.6." + std::to_string(row),
                                            "integer", states[row - 1]);
    }
    config += testsupport::OverrideLine(kEnterprise + ".1.2.1.2.1.1.5.1", "integer", "1000");
    config += testsupport::OverrideLine(kEnterprise + ".1.2.1.2.1.1.4.1", "integer", "7");
    return config;
}

class PrinterQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One agent serves the whole suite. If it cannot start, s_error keeps the reason and each
        // SetUp fails with it.
        s_agent = testsupport::SnmpdAgent::Start(RowStatesConfig(), s_error);
    }
    static void TearDownTestSuite() { s_agent.reset(); }

    void SetUp() override {
#ifdef TOLVANE_RELEASE
        GTEST_SKIP() << "release builds always ask port 161";
#endif
        ASSERT_TRUE(s_agent) << s_error;
        printertest::UseNoCups(m_dir.path());
        printertest::WritePrintersConfig(
            "[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\naddress = 127.0.0.1\n"
            "[printer Plain]\ndriver = Plain Test Printer\naddress = 127.0.0.3\n"
            "[printer Loose]\ndriver = ORVEX Huemark 7150\n");
        // The variable sends the query to the agent's port instead of 161.
        UsePort(s_agent->port());
    }
    void TearDown() override {
        ::unsetenv("TOLVANE_TEST_SNMP_PORT");
        printertest::RemovePrintersConfig();
        testing::RemoveCommunitySetting();
    }

    static void UsePort(std::uint16_t port) {
        ::setenv("TOLVANE_TEST_SNMP_PORT", std::to_string(port).c_str(), 1);
    }

    testsupport::TempDir m_dir;
    static std::unique_ptr<testsupport::SnmpdAgent> s_agent;
    static std::string s_error;
};
std::unique_ptr<testsupport::SnmpdAgent> PrinterQuery::s_agent;
std::string PrinterQuery::s_error;

TEST_F(PrinterQuery, AsksThePrinterAtItsPortsHost) {
    // RTLD_DEFAULT searches the loaded objects for the plain, undecorated name.
    EXPECT_NE(::dlsym(RTLD_DEFAULT, "SnmpGetPrinterInfo"), nullptr);  // exported undecorated

    SNMPSTATEINFO states{};
    ASSERT_TRUE(SnmpGetPrinterInfo(u"Office QS", &states, SNMPINFO_STATE));
    // Row 5's agent value of 6 arrives as 5.
    const LONG expected[] = {1, 3, 4, 2, 5};  // rows 2, 3, 4, 1, 5
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), states.state));

    // The leading 4 is accepted here, while 6 is refused in BadKindOrRecordIsRefused.
    SNMPVALUEINFO values{4, 0, 0};
    ASSERT_TRUE(SnmpGetPrinterInfo(u"Office QS", &values, SNMPINFO_VALUE));
    // Both come from row 1: 1000 from .5.1 and 7 from .4.1.
    EXPECT_EQ(values.firstValue, 1000);
    EXPECT_EQ(values.secondValue, 7);
}

TEST_F(PrinterQuery, PrinterWithoutAnAddressFailsWithStatesZero) {
    // Another maker's port, a port the port library does not know, no printer.
    for (const char16_t* printer :
         {u"Plain", u"Loose", u"Nobody", static_cast<const char16_t*>(nullptr)}) {
        SCOPED_TRACE(printer == nullptr ? "null" : win32::Utf16ToUtf8(printer));
        SNMPSTATEINFO states;
        // Prefilled with 9, so zeros afterwards prove the call cleared them.
        std::fill(std::begin(states.state), std::end(states.state), 9);
        EXPECT_FALSE(SnmpGetPrinterInfo(printer, &states, SNMPINFO_STATE));
        for (const LONG state : states.state) EXPECT_EQ(state, 0);
    }
}

TEST_F(PrinterQuery, BadKindOrRecordIsRefused) {
    SNMPVALUEINFO values{6, -7, -7};
    EXPECT_FALSE(SnmpGetPrinterInfo(u"Office QS", &values, SNMPINFO_VALUE));
    // The refused call leaves the output untouched.
    EXPECT_EQ(values.firstValue, -7);
    // Record kind 3 is refused, and so is a null output below.
    EXPECT_FALSE(SnmpGetPrinterInfo(u"Office QS", &values, 3));
    EXPECT_FALSE(SnmpGetPrinterInfo(u"Office QS", nullptr, SNMPINFO_STATE));
}

TEST_F(PrinterQuery, SendsTheCommunityOfTheSetting) {
    testing::WriteCommunitySetting(u"private-ro");

    std::vector<testing::ReplyBinding> objects;
    for (int row = 1; row <= 5; ++row) {
        objects.push_back(
            testing::IntegerBinding(kEnterprise + ".1.2.1.2.1.1.6." + std::to_string(row), {1}));
    }
    // The fake answers each state object with 1 and records the request it got.
    testing::FakeAgent agent(testing::AnswerFrom(objects));
    // Applies only to this test, since TearDown clears the variable.
    UsePort(agent.port());
    SNMPSTATEINFO states{};
    EXPECT_TRUE(SnmpGetPrinterInfo(u"Office QS", &states, SNMPINFO_STATE));
    const auto requests = agent.requests();
    ASSERT_EQ(requests.size(), 1u);
    // One request carries all five objects, with the community from the setting.
    EXPECT_EQ(requests[0].community, "private-ro");
}

}  // namespace
}  // namespace devquery
