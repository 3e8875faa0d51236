/*
 * Tests of the page-number helpers: ReadWholeNumber reads text into an int and saturates rather
 * than wrapping, CorrectOnFocusLoss keeps the raw value but shows it within 1 and the limit, and
 * PagePositionOk and PageSpecifyOk decide what OK does with the typed text. Each case gives the
 * text with the value, the outcome and the shown text expected.
 */
#include "fennocshell/pagenumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace shell;

TEST(PageNumber, ReadsWithSaturation) {
    const struct {
        std::u16string text;
        int value;
    } cases[] = {
        {u"", 0},
        {u"12", 12},
        {u"  7x", 7},
        {u"-3", -3},
        {u"4294967295", INT_MAX},  // would wrap to -1
        {u"99999999999999999999999999999999", INT_MAX},
        {u"-99999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(ReadWholeNumber(c.text), c.value);
    }
}

TEST(PageNumber, FocusLossShowsTheNumberWithinOneToTheLimit) {
    const struct {
        std::u16string text;
        int value;
        std::u16string shown;
    } cases[] = {
        {u"40", 40, u"12"},
        {u"0", 0, u"1"},
        {u"12", 12, u"12"},
        {u"5", 5, u"5"},
        {u"4294967295", INT_MAX, u"12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const NumberEntry entry = CorrectOnFocusLoss(c.text, 12);
        EXPECT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.text, c.shown);
    }
}

// OK pressed while the edit still has the focus: the limit holds as on leaving.
TEST(PageNumber, OkEnforcesTheLimitOfFocusLoss) {
    const struct {
        std::u16string text;
        OkOutcome outcome;
        int value;
        std::u16string shown;
    } cases[] = {
        {u"40", OkOutcome::Close, 12, u"12"},         {u"3", OkOutcome::Close, 3, u"3"},
        {u"0", OkOutcome::StayEmptied, 0, u""},       {u"", OkOutcome::StayEmptied, 0, u""},
        {u"4294967295", OkOutcome::Close, 12, u"12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const OkResult result = PagePositionOk(c.text, 12);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.value, c.value);
        EXPECT_EQ(result.text, c.shown);
    }
}

TEST(PageNumber, PageCountMustSplitAllPagesIntoEqualMails) {
    const struct {
        std::u16string text;
        OkOutcome outcome;
        int value;
    } cases[] = {
        {u"2", OkOutcome::Close, 2},        // mails of 3 pages
        {u"4", OkOutcome::Close, 4},        // mails of 5 pages
        {u"3", OkOutcome::StayRefused, 3},  // 30 is no multiple of 4
        {u"0", OkOutcome::StayEmptied, 0},
        {u"40", OkOutcome::Close, 14},          // the limit, mails of 15 pages
        {u"4294967295", OkOutcome::Close, 14},  // no wrap to -1, no division by 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // 14 is the limit and 30 the page count; OK closes only when the value plus one divides
        // 30, after the value is clamped to the limit.
        const OkResult result = PageSpecifyOk(c.text, 14, 30);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.value, c.value);
    }
    // A refused value stays in the field as typed.
    EXPECT_EQ(PageSpecifyOk(u"3", 14, 30).text, u"3");
}

}  // namespace
