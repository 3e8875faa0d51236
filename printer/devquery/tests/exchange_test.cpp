// The exchange against a fake responder: answers a real agent would not give.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "fake_agent.h"
#include "query.h"
#include "records.h"

namespace devquery {
namespace {

using namespace std::chrono_literals;
using testing::FakeAgent;
using testing::ParsedRequest;
using testing::ReplySpec;

using testing::kEnterprise;

// The fake agent, for an exchange it answers.
QueryTarget ExchangeTarget(const FakeAgent& agent) {
    return testing::TargetOf(agent, testing::kAnsweredWait);
}

// The fake agent, with half a second for an exchange it never answers.
QueryTarget UnansweredTarget(const FakeAgent& agent) {
    return testing::TargetOf(agent, 500ms);
}

// One slot, for the state object of row 2. Capacity 1 keeps only the first byte of its value.
std::vector<RequestSlot> OneSlot() {
    std::vector<RequestSlot> slots(1);
    slots[0].oid = kEnterprise + ".1.2.1.2.1.1.6.2";
    slots[0].capacity = 1;
    return slots;
}

// A good answer to the request, to be spoiled by change.
Bytes Answer(const ParsedRequest& request, const std::function<void(ReplySpec&)>& change = {}) {
    ReplySpec reply;
    reply.community = request.community;
    // The id goes back in its shortest form, which the query still takes as its own.
    reply.requestId = testing::ShortestId(request.requestId);
    for (const std::string& oid : request.oids) {
        // Every requested object is answered with the integer 3, so a slot holding {3} shows that
        // this answer was taken.
        reply.bindings.push_back(testing::IntegerBinding(oid, {3}));
    }
    // The change runs on the finished good answer, so a case may alter any field, the bindings
    // included.
    if (change) change(reply);
    return testing::BuildReply(reply);
}

TEST(Exchange, RefusesAnswersWithWrongFields) {
    struct Case {
        const char* what;
        std::function<Bytes(const ParsedRequest&)> answer;
        SnmpStatus expected;
    };
    const Case cases[] = {
        {"other community",
         [](const ParsedRequest& r) {
             return Answer(r, [](ReplySpec& s) { s.community = "public"; });
         },
         status::kWrongCommunity},
        {"error-status noSuchName",
         [](const ParsedRequest& r) { return Answer(r, [](ReplySpec& s) { s.errorStatus = 2; }); },
         status::kErrorStatus},
        {"value length beyond the datagram",
         [](const ParsedRequest& r) {
             Bytes whole = Answer(r);
             // The one-byte value is the last element, so its length byte sits second from the
             // end. The outer lengths still fit, so the datagram ends the query as kMalformed
             // rather than being skipped.
             whole[whole.size() - 2] = 0x84;  // the value's length becomes a 4-byte long form
             return whole;
         },
         status::kMalformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeAgent agent([&](const ParsedRequest& r) {
            return std::vector<FakeAgent::Datagram>{{c.answer(r), FakeAgent::Sender::Agent}};
        });
        std::vector<RequestSlot> slots = OneSlot();
        EXPECT_EQ(RunGetRequest(ExchangeTarget(agent), "kestel", slots), c.expected);
        // A refused answer leaves the slot unfilled.
        EXPECT_FALSE(slots[0].received);
    }
}

// Datagrams from the printer's address that are not the answer to this
// request: none ends the query.
const struct Stray {
    const char* what;
    std::function<Bytes(const ParsedRequest&)> datagram;
} kStrays[] = {
    {"other request id",
     [](const ParsedRequest& r) {
         return Answer(r, [&](ReplySpec& s) {
             // Flipping the low bit gives an id that is not the request's. The value 4 would show
             // in the slot if this datagram were taken.
             s.requestId = testing::TwoByteId(static_cast<std::uint16_t>(r.requestId ^ 1));
             s.bindings[0].value = {4};
         });
     }},
    {"garbage", [](const ParsedRequest&) { return Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x30, 0x7F}; }},
    {"empty datagram", [](const ParsedRequest&) { return Bytes{}; }},
    {"cut answer",
     [](const ParsedRequest& r) {
         Bytes whole = Answer(r);
         // Dropping the last three bytes cuts off the final value element.
         whole.resize(whole.size() - 3);
         return whole;
     }},
    {"outer length beyond the datagram",
     [](const ParsedRequest& r) {
         Bytes whole = Answer(r);
         // The outer length, in short form at index 1, now claims 127 bytes, more than the answer
         // holds.
         whole[1] = 0x7F;
         return whole;
     }},
    {"the request itself, echoed",
     [](const ParsedRequest& r) {
         // The request echoed back carries a GetRequest tag, so it is no response.
         return Answer(r, [](ReplySpec& s) { s.pduTag = ber::kGetRequest; });
     }},
};

TEST(Exchange, StrayDatagramsBeforeTheAnswerAreSkipped) {
    for (const Stray& stray : kStrays) {
        SCOPED_TRACE(stray.what);
        // A stray, garbage, then the printer's answer.
        FakeAgent agent([&](const ParsedRequest& r) {
            return std::vector<FakeAgent::Datagram>{
                {stray.datagram(r), FakeAgent::Sender::Agent},
                {Bytes{0x30, 0x03, 0x02, 0x01}, FakeAgent::Sender::Agent},
                {Answer(r), FakeAgent::Sender::Agent}};
        });
        std::vector<RequestSlot> slots = OneSlot();
        EXPECT_EQ(RunGetRequest(ExchangeTarget(agent), "kestel", slots), status::kOk);
        EXPECT_EQ(slots[0].value, Bytes{3});
        // No stray causes the request to be sent again.
        EXPECT_EQ(agent.requests().size(), 1u);
    }
}

// The strays come again and again for as long as the query waits: only its
// time-out can end the wait, and none of them has the request sent again.
TEST(Exchange, StrayDatagramsAloneEndInTimeOutAtTheTimeOut) {
    FakeAgent agent(
        [&](const ParsedRequest& r) {
            std::vector<FakeAgent::Datagram> datagrams;
            for (const Stray& stray : kStrays) {
                datagrams.push_back({stray.datagram(r), FakeAgent::Sender::Agent});
            }
            return datagrams;
        },
        20ms);
    std::vector<RequestSlot> slots = OneSlot();
    EXPECT_EQ(RunGetRequest(UnansweredTarget(agent), "kestel", slots), status::kTimeout);
    EXPECT_EQ(agent.requests().size(), 1u);
    EXPECT_FALSE(slots[0].received);
}

TEST(Exchange, IgnoresAnswersFromAnyoneButThePrinter) {
    for (const auto sender : {FakeAgent::Sender::OtherPort, FakeAgent::Sender::OtherAddress}) {
        // The cast lets the trace show which sender the case uses.
        SCOPED_TRACE(static_cast<int>(sender));
        // A forged answer arrives first; the printer's own answer follows.
        FakeAgent agent([&](const ParsedRequest& r) {
            // The forged answer carries 4 rather than 3, so a slot of {3} shows it was passed
            // over.
            const Bytes forged = Answer(r, [](ReplySpec& s) { s.bindings[0].value = {4}; });
            return std::vector<FakeAgent::Datagram>{{forged, sender},
                                                    {Answer(r), FakeAgent::Sender::Agent}};
        });
        std::vector<RequestSlot> slots = OneSlot();
        ASSERT_EQ(RunGetRequest(ExchangeTarget(agent), "kestel", slots), status::kOk);
        EXPECT_EQ(slots[0].value, Bytes{3});
    }
}

TEST(Exchange, ForgedAnswersAloneEndInTimeOut) {
    FakeAgent agent([&](const ParsedRequest& r) {
        // A correct answer from the wrong port is still ignored, so the query waits out its
        // time-out.
        return std::vector<FakeAgent::Datagram>{{Answer(r), FakeAgent::Sender::OtherPort}};
    });
    std::vector<RequestSlot> slots = OneSlot();
    EXPECT_EQ(RunGetRequest(UnansweredTarget(agent), "kestel", slots), status::kTimeout);
}

TEST(Exchange, SilenceIsATimeOutAndStatesAreZero) {
    FakeAgent agent([](const ParsedRequest&) { return std::vector<FakeAgent::Datagram>{}; });
    SNMPSTATEINFO states;
    // Filling with 0x5A first shows that the time-out clears the states rather than leaving them
    // untouched.
    std::memset(&states, 0x5A, sizeof states);
    EXPECT_EQ(QueryRecord(UnansweredTarget(agent), "kestel", &states, SNMPINFO_STATE),
              status::kTimeout);
    for (const LONG state : states.state) EXPECT_EQ(state, 0);
    EXPECT_EQ(agent.requests().size(), 1u);  // no retry
}

TEST(Exchange, LargeAnswerIsReceivedAfterTheRequestIsSentAgain) {
    // The answer buffer of one slot is 512 + 6 + 34 bytes.
    FakeAgent agent([](const ParsedRequest& r) {
        // A 1500-byte value exceeds the 552- and 1104-byte buffers, so the query sends again with
        // a larger buffer each time. Capacity 1 keeps only the first byte.
        const Bytes large = Answer(r, [](ReplySpec& s) { s.bindings[0].value = Bytes(1500, 7); });
        return std::vector<FakeAgent::Datagram>{{large, FakeAgent::Sender::Agent}};
    });
    std::vector<RequestSlot> slots = OneSlot();
    ASSERT_EQ(RunGetRequest(ExchangeTarget(agent), "kestel", slots), status::kOk);
    EXPECT_EQ(slots[0].value, Bytes{7});
    // 552 bytes, then 1104, then 2208: the same message three times.
    const auto requests = agent.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].requestId, requests[2].requestId);
}

TEST(Exchange, RequestIdIsFreshTwoBytesAndPrinted) {
    FakeAgent agent([](const ParsedRequest& r) {
        return std::vector<FakeAgent::Datagram>{{Answer(r), FakeAgent::Sender::Agent}};
    });
    std::string printed;
    for (int i = 0; i < 4; ++i) {
        std::vector<RequestSlot> slots = OneSlot();
        ::testing::internal::CaptureStdout();
        // Output is captured per query, so the printed lines can be matched against the ids the
        // fake recorded.
        const SnmpStatus result = RunGetRequest(ExchangeTarget(agent), "kestel", slots);
        printed += ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, status::kOk);
    }
    const auto requests = agent.requests();
    ASSERT_EQ(requests.size(), 4u);
    std::string expected;
    bool allSame = true;
    for (const ParsedRequest& request : requests) {
        EXPECT_EQ(request.requestIdBytes.size(), 2u);
        // A two-byte id below 0x8000 keeps its high bit clear, so it reads as a positive INTEGER.
        EXPECT_LT(request.requestId, 0x8000);
        // Each query prints its id in exactly this line, in the order the requests went out.
        expected += "getRandomNumber =" + std::to_string(request.requestId) + "\n";
        allSame = allSame && request.requestId == requests[0].requestId;
    }
    EXPECT_EQ(printed, expected);
    // If all four ids were the same, no query would have drawn an id of its own.
    EXPECT_FALSE(allSame);
}

}  // namespace
}  // namespace devquery
