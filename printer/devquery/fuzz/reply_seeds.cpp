// Seeds of the reply fuzz target: a whole answer and answers wrong in one
// field each, built by the tests' reply builder.
#include "fuzzsupport/seeds.h"
#include "reply.h"
#include "snmp_wire.h"

using namespace devquery;
using namespace devquery::testing;

namespace {

// The well-formed answer every other seed starts from: the fuzz request's community and id, and
// one binding per slot in slot order, the second an integer of 100000 (0x0186A0) in four bytes.
ReplySpec Answer() {
    const auto slots = fuzz::RequestSlots();
    ReplySpec reply;
    reply.community = std::string(fuzz::kCommunity);
    reply.requestId = TwoByteId(fuzz::kRequestId);
    reply.bindings = {IntegerBinding(slots[0].oid, {3}),
                      IntegerBinding(slots[1].oid, {0x00, 0x01, 0x86, 0xA0}),
                      StringBinding(slots[2].oid, "Tray 1 \xE7\xB4\x99")};
    return reply;
}

}  // namespace

int main(int argc, char** argv) {
    const fuzzsupport::SeedFolder seeds(argc, argv);
    seeds.Add("answer", BuildReply(Answer()));

    ReplySpec longName = Answer();
    // 300 bytes exceed the name slot's capacity of 64.
    longName.bindings[2] = StringBinding(longName.bindings[2].oid, std::string(300, 'n'));
    seeds.Add("long-value", BuildReply(longName));  // lengths in the long form

    ReplySpec missing = Answer();
    // Drops the name binding, so the third slot goes unanswered.
    missing.bindings.pop_back();
    seeds.Add("missing-binding", BuildReply(missing));

    ReplySpec extra = Answer();
    // Puts an object nobody asked for before the requested ones, so they no longer sit at their
    // slot positions.
    extra.bindings.insert(extra.bindings.begin(),
                          IntegerBinding(".2.999.4294967295.0", {0xFF}));  // widest arcs
    seeds.Add("other-object", BuildReply(extra));

    ReplySpec error = Answer();
    error.errorStatus = 2;
    error.errorIndex = 1;
    seeds.Add("error-status", BuildReply(error));

    ReplySpec wrongId = Answer();
    wrongId.requestId = TwoByteId(fuzz::kRequestId + 1);
    seeds.Add("other-request-id", BuildReply(wrongId));

    ReplySpec request = Answer();
    request.pduTag = ber::kGetRequest;
    seeds.Add("not-a-response", BuildReply(request));

    // Half of a whole answer, so an outer length claims more bytes than remain.
    Bytes cut = BuildReply(Answer());
    cut.resize(cut.size() / 2);
    seeds.Add("cut-short", cut);
    return 0;
}
