/*
 * Checks the number edit's text rules without a window: which keys pass, when typing is undone,
 * how text is cleaned and what text the focus shows.
 */
#include <gtest/gtest.h>

#include "dialogs/numbertext.h"

namespace {

using namespace dialogs;

TEST(NumberEdit, TypedCharacters) {
    EXPECT_TRUE(NumberEditAccepts(u'7', 0));
    EXPECT_TRUE(NumberEditAccepts(8, 0));
    EXPECT_FALSE(NumberEditAccepts(u'.', 0));
    EXPECT_FALSE(NumberEditAccepts(u'a', 2));
    EXPECT_TRUE(NumberEditAccepts(u'.', 2));
    // A stop typed into empty text would come first, so it is undone.
    EXPECT_TRUE(NumberEditRefuses(u"", u".", u'.'));
    EXPECT_TRUE(NumberEditRefuses(u"1.2", u"1.2.", u'.'));
    EXPECT_FALSE(NumberEditRefuses(u"12", u"1.2", u'.'));
    EXPECT_FALSE(NumberEditRefuses(u"1.2", u"1.23", u'3'));
}

TEST(NumberEdit, TextIsCleanedAndFocusShowsTheDecimals) {
    EXPECT_EQ(NumberEditClean(u"a1b2", 0), u"12");
    EXPECT_EQ(NumberEditClean(u"1.5", 0), u"15");
    EXPECT_EQ(NumberEditClean(u"1.5.2", 2), u"1.52");
    EXPECT_EQ(NumberEditClean(u".5.2", 2), u"52");
    EXPECT_EQ(NumberEditFocusText(u"1.234", 2), u"1.23");
    // With no decimals the value is rounded, not cut.
    EXPECT_EQ(NumberEditFocusText(u"1.7", 0), u"2");
    EXPECT_EQ(NumberEditFocusText(u"", 2), u"");
}

}  // namespace
