/*
 * Tests the SNMP message code without a socket. EncodeGetRequest is checked byte for byte.
 * ReadGetResponse and AnswersRequest are fed replies that BuildReply makes from a ReplySpec.
 * GoodReply is the answer to kId for the slots of TwoSlots. Each case spoils it by one change, so
 * each status can be traced to a single field.
 */
#include <gtest/gtest.h>

#include <functional>

#include "message.h"
#include "snmp_wire.h"

namespace devquery {
namespace {

using testing::BuildReply;
using testing::IntegerBinding;
using testing::ReplySpec;
using testing::StringBinding;

// 18 is 0x12, sent as the two bytes 00 12.
constexpr std::uint16_t kId = 18;
const std::string kState = ".1.3.6.1.4.1.32473.1.2.1.2.1.1.6.2";
const std::string kName = ".1.3.6.1.4.1.32473.1.2.2.2.6.1.3.1";

std::vector<RequestSlot> TwoSlots() {
    std::vector<RequestSlot> slots(2);
    slots[0].oid = kState;
    slots[0].capacity = 1;
    slots[1].oid = kName;
    // The name slot keeps at most four bytes of its value, and the state slot one.
    slots[1].capacity = 4;
    return slots;
}

ReplySpec GoodReply() {
    ReplySpec reply;
    reply.requestId = testing::TwoByteId(kId);
    reply.bindings = {IntegerBinding(kState, {3}), StringBinding(kName, "ab")};
    return reply;
}

TEST(GetRequest, EncodesTheMessageByteForByte) {
    std::vector<RequestSlot> slots(1);
    slots[0].oid = ".1.3.6.1.4.1.32473.1";
    // Each length counts the bytes after it. The binding holds a name of 11 and a NULL of 2,
    // making 13. The PDU holds id 4, error fields 6 and bindings 17, making 27 (0x1B). The message
    // holds version 3, community 8 and PDU 29, making 40 (0x28).
    const Bytes expected = {
        0x30, 0x28,                                                    // message
        0x02, 0x01, 0x00,                                              // version 1
        0x04, 0x06, 'k',  'e',  's',  't',  'e', 'l',                  // community
        0xA0, 0x1B,                                                    // GetRequest
        0x02, 0x02, 0x00, 0x12,                                        // request id, two bytes
        0x02, 0x01, 0x00, 0x02, 0x01, 0x00,                            // error-status, error-index
        0x30, 0x0F, 0x30, 0x0D,                                        // bindings, binding
        0x06, 0x09, 0x2B, 6,    1,    4,    1,   0x81, 0xFD, 0x59, 1,  // name
        0x05, 0x00,                                                    // NULL value
    };
    EXPECT_EQ(EncodeGetRequest("kestel", kId, slots), expected);
}

TEST(GetRequest, RefusesAnIdentifierThatCannotBeEncoded) {
    std::vector<RequestSlot> slots = TwoSlots();
    // One identifier that cannot be encoded refuses the whole request, not just its slot.
    slots[1].oid = "1.3.x";
    EXPECT_FALSE(EncodeGetRequest("kestel", kId, slots).has_value());
}

TEST(GetResponse, ChecksEveryHeaderField) {
    struct Case {
        const char* what;
        std::function<void(ReplySpec&)> change;
        SnmpStatus expected;
    };
    // A one-byte 0x12 echo is the same id as 00 12, so it passes. A version field of 1 is refused,
    // and an error-index on its own counts as an error.
    const Case cases[] = {
        {"good, id in two bytes", [](ReplySpec&) {}, status::kOk},
        {"id echoed in one byte", [](ReplySpec& r) { r.requestId = {0x12}; }, status::kOk},
        {"other id", [](ReplySpec& r) { r.requestId = {0x13}; }, status::kWrongRequestId},
        {"other id, high byte",
         [](ReplySpec& r) {
             // {0x01, 0x12} is 274, not 18.
             r.requestId = {0x01, 0x12};
         },
         status::kWrongRequestId},
        {"id in three bytes",
         [](ReplySpec& r) {
             // The value is still 18, but an id of three bytes is refused.
             r.requestId = {0, 0, 0x12};
         },
         status::kWrongRequestId},
        {"empty id", [](ReplySpec& r) { r.requestId = {}; }, status::kWrongRequestId},
        {"other community", [](ReplySpec& r) { r.community = "public"; }, status::kWrongCommunity},
        {"longer community", [](ReplySpec& r) { r.community = "kestel2"; },
         status::kWrongCommunity},
        {"shorter community", [](ReplySpec& r) { r.community = "kest"; }, status::kWrongCommunity},
        {"version 2c", [](ReplySpec& r) { r.version = 1; }, status::kWrongVersion},
        {"GetRequest, not a response", [](ReplySpec& r) { r.pduTag = ber::kGetRequest; },
         status::kMalformed},
        {"error-status noSuchName", [](ReplySpec& r) { r.errorStatus = 2; }, status::kErrorStatus},
        {"error-index set", [](ReplySpec& r) { r.errorIndex = 1; }, status::kErrorStatus},
        {"no bindings", [](ReplySpec& r) { r.bindings.clear(); }, status::kMissingBinding},
        {"one binding missing", [](ReplySpec& r) { r.bindings.pop_back(); },
         status::kMissingBinding},
        {"only an object not asked for",
         [](ReplySpec& r) { r.bindings = {IntegerBinding(kState + ".1", {1})}; },
         status::kMissingBinding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplySpec reply = GoodReply();
        c.change(reply);
        std::vector<RequestSlot> slots = TwoSlots();
        // Every reply is read against the same community and id, into fresh slots.
        EXPECT_EQ(ReadGetResponse(BuildReply(reply), "kestel", kId, slots), c.expected);
    }
}

// Only a GetResponse with the request's id is its answer; a wrong version or
// community in it is judged by ReadGetResponse, not skipped.
TEST(GetResponse, TheAnswerIsTheResponseCarryingTheRequestsId) {
    struct Case {
        const char* what;
        std::function<void(ReplySpec&)> change;
        bool answers;
    };
    const Case cases[] = {
        {"good", [](ReplySpec&) {}, true},
        {"id echoed in one byte", [](ReplySpec& r) { r.requestId = {0x12}; }, true},
        {"other community", [](ReplySpec& r) { r.community = "public"; }, true},
        {"version 2c", [](ReplySpec& r) { r.version = 1; }, true},
        {"error-status", [](ReplySpec& r) { r.errorStatus = 2; }, true},
        {"other id", [](ReplySpec& r) { r.requestId = {0x13}; }, false},
        {"empty id", [](ReplySpec& r) { r.requestId = {}; }, false},
        {"GetRequest", [](ReplySpec& r) { r.pduTag = ber::kGetRequest; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplySpec reply = GoodReply();
        c.change(reply);
        EXPECT_EQ(AnswersRequest(BuildReply(reply), kId), c.answers);
    }
    const Bytes whole = BuildReply(GoodReply());
    // A cut datagram does not decode: not an answer.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_FALSE(AnswersRequest(cut, kId));
    }
}

TEST(GetResponse, KeepsValuesUpToEachSlotsCapacity) {
    ReplySpec reply = GoodReply();
    // The bindings come in reverse order and still reach their slots by name. Each value is cut to
    // its slot's capacity: "abcdef" to "abcd" and {1, 2} to {1}.
    reply.bindings = {StringBinding(kName, "abcdef"), IntegerBinding(kState, {0x01, 0x02})};
    std::vector<RequestSlot> slots = TwoSlots();
    ASSERT_EQ(ReadGetResponse(BuildReply(reply), "kestel", kId, slots), status::kOk);
    EXPECT_EQ(slots[0].value, Bytes{0x01});
    EXPECT_EQ(slots[1].value, (Bytes{'a', 'b', 'c', 'd'}));
}

TEST(GetResponse, KeepsWhatCameWhenABindingIsMissing) {
    ReplySpec reply = GoodReply();
    reply.bindings.pop_back();
    std::vector<RequestSlot> slots = TwoSlots();
    EXPECT_EQ(ReadGetResponse(BuildReply(reply), "kestel", kId, slots), status::kMissingBinding);
    // The state binding that came is kept, even though the status is a failure.
    EXPECT_TRUE(slots[0].received);
    EXPECT_EQ(slots[0].value, Bytes{3});
    EXPECT_FALSE(slots[1].received);
}

TEST(GetResponse, RefusesEveryCutDatagram) {
    const Bytes whole = BuildReply(GoodReply());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // An exact-size copy, so that any read past the end is caught.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        std::vector<RequestSlot> slots = TwoSlots();
        EXPECT_EQ(ReadGetResponse(cut, "kestel", kId, slots), status::kMalformed);
        // A cut datagram fills no slot, not even from bindings before the cut.
        EXPECT_FALSE(slots[0].received || slots[1].received);
    }
}

TEST(GetResponse, RefusesLengthsThatLieAndKeepsNothingFromTheList) {
    struct Case {
        const char* what;
        Bytes binding;
    };
    const Case cases[] = {
        {"value claims more than the binding", {0x30, 0x06, 0x06, 0x01, 0x2B, 0x04, 0x05, 'a'}},
        {"name claims more than the binding", {0x30, 0x04, 0x06, 0x09, 0x2B, 0x00}},
        {"binding without a value", {0x30, 0x03, 0x06, 0x01, 0x2B}},
        {"binding that is no sequence", {0x04, 0x03, 0x06, 0x01, 0x2B}},
        {"name that is no identifier", {0x30, 0x05, 0x04, 0x01, 0x2B, 0x05, 0x00}},
        {"name cut inside an arc", {0x30, 0x05, 0x06, 0x01, 0x81, 0x05, 0x00}},
        {"indefinite length", {0x30, 0x80, 0x06, 0x01, 0x2B, 0x05, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplySpec reply = GoodReply();
        // The case's bytes go in as a third binding, after the two good ones.
        reply.bindings.push_back({"", 0, {}, c.binding});
        std::vector<RequestSlot> slots = TwoSlots();
        EXPECT_EQ(ReadGetResponse(BuildReply(reply), "kestel", kId, slots), status::kMalformed);
        // A malformed list fills no slot, even though good bindings come before the bad one; a
        // missing binding, by contrast, keeps what came.
        EXPECT_FALSE(slots[0].received || slots[1].received);
    }
}

TEST(GetResponse, RefusesAnOuterLengthBeyondTheDatagram) {
    Bytes datagram = BuildReply(GoodReply());
    // The outer length, one byte in short form, now claims one byte more than the datagram holds.
    datagram[1] = static_cast<std::uint8_t>(datagram[1] + 1);
    std::vector<RequestSlot> slots = TwoSlots();
    EXPECT_EQ(ReadGetResponse(datagram, "kestel", kId, slots), status::kMalformed);
}

}  // namespace
}  // namespace devquery
