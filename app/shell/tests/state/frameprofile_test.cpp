#include "fennocshell/frameprofile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "win32/text.h"

namespace {

constexpr char16_t kPdfDriver[] = u"PDF Output Driver";

APPPROFILEINFO Profile(int unit, std::u16string printer, std::u16string driver) {
    APPPROFILEINFO profile;
    profile.lengthUnit = unit;
    profile.printerName = std::move(printer);
    profile.driverName = std::move(driver);
    return profile;
}

// Answers by kind; a missing kind fails. Records the kinds asked.
struct FakeComposition {
    std::map<int, int> answers;
    std::vector<int> asked;
    shell::CompositionQuery Query() {
        return [this](int kind) -> std::optional<int> {
            asked.push_back(kind);
            const auto found = answers.find(kind);
            if (found == answers.end()) return std::nullopt;
            return found->second;
        };
    }
};

TEST(FrameProfile, UnitAndDriverFamilyFollowTheProfile) {
    struct Case {
        int unit;
        const char16_t* driver;
        const char16_t* expectedUnit;
        bool qr;
    };
    const Case cases[] = {
        {0, u"", u"mm", false},
        {1, u"ORVEX VELTRIM QR-500", u"inch", true},
        {2, u"Office ORVEX VELTRIM QR", u"inch", false},
        {0, u"orvex veltrim qr", u"mm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.driver));
        shell::FrameProfile frame;
        FakeComposition composition;
        shell::ApplyProfile(frame, Profile(c.unit, u"", c.driver), kPdfDriver, composition.Query());
        EXPECT_EQ(frame.unit, c.expectedUnit);
        EXPECT_EQ(frame.qrSeriesDriver, c.qr);
        EXPECT_TRUE(frame.applied);
        EXPECT_EQ(frame.profile.driverName, c.driver);
    }
}

TEST(FrameProfile, CompositionFlagsFromThePrinter) {
    struct Case {
        std::map<int, int> answers;
        bool flag0, flag1, flag2;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}, {2, 1}}, true, true, true},
        {{{0, 1}, {1, 0}, {2, 0}}, false, false, false},
        {{{0, 5}}, true, false, false},
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answers));
        shell::FrameProfile frame;
        frame.compositionFlag0 = frame.compositionFlag1 = frame.compositionFlag2 = true;
        FakeComposition composition{c.answers, {}};
        shell::ApplyProfile(frame, Profile(0, u"Printer", u"Driver"), kPdfDriver,
                            composition.Query());
        EXPECT_EQ(composition.asked, (std::vector<int>{1, 0, 2}));
        EXPECT_EQ(frame.compositionFlag0, c.flag0);
        EXPECT_EQ(frame.compositionFlag1, c.flag1);
        EXPECT_EQ(frame.compositionFlag2, c.flag2);
        EXPECT_EQ(shell::PrinterButtonTextId(frame), c.flag1 ? 491u : 486u);
    }
}

TEST(FrameProfile, PdfDriverClearsTheFlagsAndNoPrinterKeepsThem) {
    FakeComposition composition{{{0, 0}, {1, 1}, {2, 1}}, {}};
    shell::FrameProfile frame;
    frame.compositionFlag0 = frame.compositionFlag1 = frame.compositionFlag2 = true;
    shell::ApplyProfile(frame, Profile(0, u"", u"Driver"), kPdfDriver, composition.Query());
    EXPECT_TRUE(frame.compositionFlag0 && frame.compositionFlag1 && frame.compositionFlag2);
    shell::ApplyProfile(frame, Profile(0, u"PDF", kPdfDriver), kPdfDriver, composition.Query());
    EXPECT_FALSE(frame.compositionFlag0 || frame.compositionFlag1 || frame.compositionFlag2);
    EXPECT_TRUE(composition.asked.empty());
    EXPECT_EQ(shell::PrinterButtonTextId(frame), 486u);
}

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
