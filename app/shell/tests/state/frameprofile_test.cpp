/*
 * Checks pure helpers of the frame profile: the unit name for a unit code, the string id of the
 * printer button's text, and the three status texts built from envelope and enclosure paper sizes
 * and a duplex code. The status texts take a string lookup as a parameter. NumberText supplies
 * that lookup, so each expected string shows which string ids were asked for rather than
 * translated words.
 */
#include "fennocshell/frameprofile.h"

#include <gtest/gtest.h>

#include <string>

#include "win32/text.h"

namespace {

TEST(FrameProfile, UnitNameAndPrinterButtonText) {
    // Unit code 0 gives millimetres, and both 1 and 2 give inches.
    EXPECT_EQ(shell::UnitName(0), u"mm");
    EXPECT_EQ(shell::UnitName(1), u"inch");
    EXPECT_EQ(shell::UnitName(2), u"inch");
    EXPECT_EQ(shell::PrinterButtonTextId(true), 491u);
    EXPECT_EQ(shell::PrinterButtonTextId(false), 486u);
}

// Turns a string id into "#" followed by its decimal digits, so 106 gives "#106".
std::u16string NumberText(unsigned int id) {
    return u"#" + win32::Utf8ToUtf16(std::to_string(id));
}

TEST(StatusTexts, LabelsWithTheValuesOfTheCodes) {
    struct Case {
        int envelope, enclosure;
        double enclosureHeight;
        int duplex;
        shell::StatusTexts expected;
    };
    // A code with no known text leaves only the label and its space, as envelope 270, enclosure 77
    // and duplex 3 show. With an enclosure height of 0, the enclosure and duplex texts are the
    // bare labels with no trailing space, while the envelope text keeps "#106 ".
    const Case cases[] = {
        {262, 9, 297, 1, {u"#106 #128", u"#107 #390", u"#108 #388"}},
        {261, 1, 279, 0, {u"#106 #40001", u"#107 #392", u"#108 #387"}},
        {263, 13, 257, 2, {u"#106 #129", u"#107 #391", u"#108 #389"}},
        {270, 5, 355, 0, {u"#106 ", u"#107 #393", u"#108 #387"}},
        {261, 77, 100, 3, {u"#106 #40001", u"#107 ", u"#108 "}},
        // No enclosure paper yet: the labels alone.
        {262, 9, 0, 1, {u"#106 ", u"#107", u"#108"}},
        {0, 0, 0, 0, {u"#106 ", u"#107", u"#108"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.envelope << " " << c.enclosure << " " << c.duplex);
        // Only the size type and the enclosure height change between cases; the widths 233 and 210
        // and the envelope height 391 stay fixed.
        const PAPERSIZE envelope{static_cast<PAPERSIZETYPE>(c.envelope), 233, 391};
        const PAPERSIZE enclosure{static_cast<PAPERSIZETYPE>(c.enclosure), 210, c.enclosureHeight};
        const shell::StatusTexts texts =
            shell::MakeStatusTexts(envelope, enclosure, c.duplex, NumberText);
        EXPECT_EQ(texts.envelope, c.expected.envelope);
        EXPECT_EQ(texts.enclosure, c.expected.enclosure);
        EXPECT_EQ(texts.duplex, c.expected.duplex);
    }
}

}  // namespace
