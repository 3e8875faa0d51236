/*
 * Checks the BER helpers in both directions. Object identifiers go from dotted text to content
 * bytes and back. Lengths are written in short and long form, and a Reader walks elements in turn.
 * Each identifier case runs through EncodeOid and then DecodeOid, so the decoded text shows the
 * form given back, with a leading full stop.
 */
#include <gtest/gtest.h>

#include "ber.h"

namespace devquery {
namespace {

TEST(BerOid, EncodesAndDecodesIdentifiers) {
    struct Case {
        const char* text;
        Bytes contents;
        const char* decoded;
    };
    // The first two arcs share one byte: 1*40+3 = 43 = 0x2B. 32473 splits into base-128 digits 1,
    // 125 and 89, written 0x81, 0xFD, 0x59, with the high bit set on all but the last. Likewise
    // 2*40+100 = 180 = 1*128+52 gives 0x81 0x34.
    const Case cases[] = {
        {".1.3.6.1.4.1.32473.1", {0x2B, 6, 1, 4, 1, 0x81, 0xFD, 0x59, 1}, ".1.3.6.1.4.1.32473.1"},
        {"1.3.0", {0x2B, 0}, ".1.3.0"},  // no leading full stop
        {"1.3.4294967295", {0x2B, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, ".1.3.4294967295"},
        {"2.100.3", {0x81, 0x34, 3}, ".2.100.3"},  // first subidentifier above one byte
        {"0.39", {39}, ".0.39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto contents = ber::EncodeOid(c.text);
        ASSERT_TRUE(contents.has_value());
        EXPECT_EQ(*contents, c.contents);
        EXPECT_EQ(ber::DecodeOid(*contents), c.decoded);
    }
}

TEST(BerOid, RefusesInvalidText) {
    // "1" and ".1" lack a second arc and "3.1" has a first arc above 2. "1.40" has a second arc
    // above 39, and 4294967296 is one past the 32-bit limit.
    for (const char* text : {"", ".", "1", ".1", "1..3", "1.3.", "1.3.x", "1.-3", "3.1", "1.40",
                             "1.3.4294967296", "1.3 .6"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ber::EncodeOid(text).has_value());
    }
}

TEST(BerOid, RefusesInvalidContents) {
    // 0x81 leaves its continuation bit set with nothing after it. 0x90 as the first of five groups
    // sets bits above the 32nd, and six bytes exceed the five an arc may use.
    const Bytes cases[] = {
        {},                                       // empty
        {0x2B, 0x81},                             // ends inside an arc
        {0x2B, 0x90, 0x80, 0x80, 0x80, 0},        // beyond 32 bits
        {0x2B, 0x80, 0x80, 0x80, 0x80, 0x80, 1},  // more than five bytes
    };
    for (const Bytes& contents : cases) {
        EXPECT_FALSE(ber::DecodeOid(contents).has_value());
    }
}

TEST(BerLength, UsesShortFormBelow128AndLongFormAbove) {
    struct Case {
        std::size_t length;
        Bytes encoded;
    };
    // The long form's first byte is 0x80 plus the count of big-endian length bytes that follow,
    // with no leading zero byte.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x80}},
        {255, {0x81, 0xFF}},
        {256, {0x82, 0x01, 0x00}},
        {0x10000, {0x83, 0x01, 0x00, 0x00}},
        {0x1000000, {0x84, 0x01, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Bytes out;
        ber::AppendLength(out, c.length);
        EXPECT_EQ(out, c.encoded);
    }
}

TEST(BerReader, ReadsElementsInTurn) {
    Bytes data;
    ber::AppendElement(data, ber::kInteger, Bytes{7});
    // Contents of 300 bytes need a long-form header, so the reader meets both forms in turn.
    ber::AppendElement(data, ber::kOctetString, Bytes(300, 'a'));
    ber::Reader reader(data);
    const auto first = reader.Next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->tag, ber::kInteger);
    EXPECT_EQ(Bytes(first->contents.begin(), first->contents.end()), Bytes{7});
    const auto second = reader.Next();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->contents.size(), 300u);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Next().has_value());
}

TEST(BerReader, RefusesHeadersThatDoNotFit) {
    const Bytes cases[] = {
        {0x02},                                   // no length
        {0x02, 0x03, 1, 2},                       // claims more than remains
        {0x04, 0x81},                             // long form cut short
        {0x04, 0x82, 0x01},                       // long form cut short
        {0x04, 0x80, 1, 0, 0},                    // indefinite length
        {0x04, 0x85, 0, 0, 0, 0, 1, 0},           // length of five bytes
        {0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 0},  // huge length
    };
    for (const Bytes& data : cases) {
        ber::Reader reader(data);
        EXPECT_FALSE(reader.Next().has_value());
        // A failed Next leaves the position unmoved, so AtEnd stays false on input that is not
        // empty.
        EXPECT_FALSE(reader.AtEnd());  // nothing consumed
    }
}

}  // namespace
}  // namespace devquery
