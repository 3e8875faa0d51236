/*
 * Checks how ReadPrinterOptions fills a PrinterState from a profile's printer and driver names and
 * from a composition query. FakeComposition stands in for the printer's composition: it answers
 * each kind from a map and records which kinds were asked. The tests can then check both the flags
 * that were set and the queries that were made.
 */
#include "document/printerstate.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/text.h"

namespace {

// Passed as the PDF driver name; a profile whose driver equals it takes the clearing path in the
// last test.
constexpr char16_t kPdfDriver[] = u"PDF Output Driver";

APPPROFILEINFO Profile(std::u16string printer, std::u16string driver) {
    APPPROFILEINFO profile;
    profile.printerName = std::move(printer);
    profile.driverName = std::move(driver);
    return profile;
}

// Answers by kind; a missing kind fails. Records the kinds asked.
struct FakeComposition {
    std::map<int, int> answers;
    std::vector<int> asked;
    CompositionQuery Query() {
        // The lambda holds this, so the FakeComposition must outlive every call of the returned
        // query.
        return [this](int kind) -> std::optional<int> {
            asked.push_back(kind);
            const auto found = answers.find(kind);
            if (found == answers.end()) return std::nullopt;
            return found->second;
        };
    }
};

TEST(PrinterState, DriverFamilyFollowsTheDriverName) {
    const struct {
        const char16_t* driver;
        bool qr;
    } cases[] = {
        {u"", false},
        {u"ORVEX VELTRIM QR-500", true},
        {u"Office ORVEX VELTRIM QR", false},
        {u"orvex veltrim qr", false},
    };
    // The cases show that the match is case-sensitive and fails when other text comes before the
    // family name.
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.driver));
        PrinterState state;
        FakeComposition composition;
        ReadPrinterOptions(state, Profile(u"", c.driver), kPdfDriver, composition.Query());
        EXPECT_EQ(state.qrSeriesDriver, c.qr);
    }
}

TEST(PrinterState, OptionsFromThePrintersComposition) {
    const struct {
        std::map<int, int> answers;
        bool optionFlag, fourthFeeder, mediaOption;
    } cases[] = {
        {{{0, 0}, {1, 1}, {2, 1}}, true, true, true},
        {{{0, 1}, {1, 0}, {2, 0}}, false, false, false},
        {{{0, 5}}, true, false, false},
        {{}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answers));
        PrinterState state;
        // All three flags start true, so a false result proves ReadPrinterOptions cleared it; the
        // empty-map case clears all three, so a failed read does not keep the old value.
        state.optionFlag = state.fourthFeeder = state.mediaOption = true;
        FakeComposition composition{c.answers, {}};
        ReadPrinterOptions(state, Profile(u"Printer", u"Driver"), kPdfDriver, composition.Query());
        // Each kind is asked once, in the order 1, 0, 2, even when no kind answers.
        EXPECT_EQ(composition.asked, (std::vector<int>{1, 0, 2}));
        EXPECT_EQ(state.optionFlag, c.optionFlag);
        EXPECT_EQ(state.fourthFeeder, c.fourthFeeder);
        EXPECT_EQ(state.mediaOption, c.mediaOption);
    }
}

TEST(PrinterState, PdfDriverClearsTheOptionsAndNoPrinterKeepsThem) {
    FakeComposition composition{{{0, 0}, {1, 1}, {2, 1}}, {}};
    PrinterState state;
    state.optionFlag = state.fourthFeeder = state.mediaOption = true;
    // An empty printer name leaves the flags as they were and makes no query.
    ReadPrinterOptions(state, Profile(u"", u"Driver"), kPdfDriver, composition.Query());
    EXPECT_TRUE(state.optionFlag && state.fourthFeeder && state.mediaOption);
    ReadPrinterOptions(state, Profile(u"PDF", kPdfDriver), kPdfDriver, composition.Query());
    EXPECT_FALSE(state.optionFlag || state.fourthFeeder || state.mediaOption);
    // Neither call reaches the composition, since asked stays empty across both.
    EXPECT_TRUE(composition.asked.empty());
}

}  // namespace
