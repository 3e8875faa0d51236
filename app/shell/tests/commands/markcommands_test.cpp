// The context category's commands on the selected marks: the texts the
// size, number and rotation edits accept, and the attribute each element's
// value becomes, over a view that records what it is asked.
#include "fennocshell/commands/markcommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "docfakes.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/commands/fontsizes.h"
#include "fennocshell/commands/ribbonrefresh.h"

namespace {

using commands::ReadFontSize;
using commands::WholeNumberOfText;
using shell::CommandInput;

// The fake always reports a selection, eight pages and one fixed window-text colour. It records
// each batch of attributes, each page-number setting, each text written back and each validity
// verdict, in order.
class FakeMarkView final : public commands::IMarkView {
public:
    bool HasMarkSelection() const override { return true; }
    void ApplyAttributes(const std::vector<MarkAttribute>& changes) override {
        attributes.insert(attributes.end(), changes.begin(), changes.end());
    }
    void SetPageNumberSettings(int first, int second) override {
        numbers.emplace_back(first, second);
    }
    void ShowNumberText(int id, const std::u16string& text) override {
        shownTexts.emplace_back(id, text);
    }
    void MarkNumberValid(int id, bool valid) override { verdicts.emplace_back(id, valid); }
    void ShowSelectionValues() override { ++valuesShown; }
    IMessageBox& Messages() override { return messages; }
    // EachElementChangesItsAttribute expects red 0x11, green 0x22 and blue 0x33 from this value,
    // so its low byte is taken as red.
    long WindowTextColour() const override { return 0x332211; }
    long PageCount() const override { return 8; }

    std::vector<MarkAttribute> attributes;
    std::vector<std::pair<int, int>> numbers;
    std::vector<std::pair<int, std::u16string>> shownTexts;
    std::vector<std::pair<int, bool>> verdicts;
    int valuesShown = 0;
    doc_test::FakeMessageBox messages;
};

// The value defaults to 0, which the number edits treat as a committed entry; a value of 1 means
// still being typed.
CommandInput Input(int id, long value = 0, std::u16string text = {}) {
    CommandInput input;
    input.id = id;
    input.value = value;
    input.text = std::move(text);
    return input;
}

TEST(MarkCommandTexts, FontSizesAndWholeNumbers) {
    // Font sizes accept whole and half points, and 0 is raised to 1, while "10.25" is refused.
    // Whole numbers read an optional minus and then digits, skip commas ("1,234" gives 1234) and
    // stop at other text ("12pt" gives 12, "10.5" gives 10). A lone or doubled minus, full-width
    // digits and overflow give nothing.
    const struct {
        std::u16string text;
        std::optional<double> size;
        std::optional<long> number;
    } cases[] = {
        {u"12", 12.0, 12},
        {u"10.5", 10.5, 10},
        {u"0", 1.0, 0},
        {u"", std::nullopt, std::nullopt},
        {u"10.25", std::nullopt, 10},
        {u"1,234", std::nullopt, 1234},
        {u"-45", std::nullopt, -45},
        {u"-", std::nullopt, std::nullopt},
        {u"--1", std::nullopt, std::nullopt},
        {u"12pt", std::nullopt, 12},
        {u"\uFF11\uFF12", std::nullopt, std::nullopt},  // full-width digits
        {u"99999999999999999999999999", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(ReadFontSize(c.text), c.size);
        EXPECT_EQ(WholeNumberOfText(c.text), c.number);
    }
}

TEST(MarkCommands, EachElementChangesItsAttribute) {
    FakeMarkView view;
    int preset = commands::ID_TRANSPARENCY_DEFAULT;
    commands::MarkCommands marks(view, preset);

    // The four calls give five attributes, because one alignment value is split into a vertical
    // part (2) and a horizontal part (1).
    marks.SetTextColour(Input(commands::ID_CONTEXT_TEXT_COLOUR, commands::kNoColour));
    marks.SetFillColour(Input(commands::ID_CONTEXT_FILL_COLOUR, commands::kNoColour));
    marks.SetAlignment(Input(commands::ID_CONTEXT_ALIGNMENT, 7));
    marks.SetTransparency(Input(commands::ID_TRANSPARENCY_FIRST + 4));
    ASSERT_EQ(view.attributes.size(), 5u);
    // No text colour is the system's window text; no fill is transparent.
    const auto text = std::get<DRAWCOLOR>(view.attributes[0].value);
    EXPECT_EQ((std::vector<int>{text.alpha, text.red, text.green, text.blue, text.none}),
              (std::vector<int>{255, 0x11, 0x22, 0x33, 0}));
    EXPECT_EQ(std::get<DRAWCOLOR>(view.attributes[1].value).none, 1);
    EXPECT_EQ(view.attributes[2].id, MARKATTRIBUTE_VERT_ALIGN);
    EXPECT_EQ(std::get<int>(view.attributes[2].value), 2);
    EXPECT_EQ(view.attributes[3].id, MARKATTRIBUTE_HORZ_ALIGN);
    EXPECT_EQ(std::get<int>(view.attributes[3].value), 1);
    // The fifth transparency preset gives 102, and the caller's preset id is updated to it.
    EXPECT_EQ(std::get<int>(view.attributes[4].value), 102);  // 40 % of 255
    EXPECT_EQ(preset, commands::ID_TRANSPARENCY_FIRST + 4);
}

TEST(MarkCommands, NumbersTakeEffectOnceCommitted) {
    FakeMarkView view;
    int preset = commands::ID_TRANSPARENCY_DEFAULT;
    commands::MarkCommands marks(view, preset);

    // Typed (1): nothing yet; committed (0): the number.
    marks.SetRotation(Input(commands::ID_CONTEXT_ROTATION, 1, u"45"));
    EXPECT_TRUE(view.attributes.empty());
    marks.SetRotation(Input(commands::ID_CONTEXT_ROTATION, 0, u"45"));
    ASSERT_EQ(view.attributes.size(), 1u);
    EXPECT_EQ(view.attributes[0].id, MARKATTRIBUTE_ANGLE);
    marks.SetFirstPageNumber(Input(commands::ID_CONTEXT_FIRST_NUMBER, 1, u"3"));
    EXPECT_TRUE(view.numbers.empty());
    marks.SetFirstPageNumber(Input(commands::ID_CONTEXT_FIRST_NUMBER, 0, u"3"));
    EXPECT_EQ(view.numbers, (std::vector<std::pair<int, int>>{{3, -1}}));
}

// The last page number, typed or committed, is held to the 8 pages of the
// first group and shown as held; a typed number beyond them is refused.
TEST(MarkCommands, TheLastPageNumberIsHeldToThePagesAndShownSo) {
    // The text is read as a whole number and held to 1..8, then written back as held: "30" becomes
    // 8, and "", "0" and "-2" become 1. A verdict is given only while typing, and it is true only
    // when the typed number already lay within the pages.
    const struct {
        std::u16string text;
        long live;
        int held;
        std::optional<bool> valid;
    } cases[] = {
        {u"5", 1, 5, true},          {u"5", 0, 5, std::nullopt},
        {u"8", 1, 8, true},          {u"30", 1, 8, false},
        {u"30", 0, 8, std::nullopt}, {u"1,0", 1, 8, false},
        {u"0", 1, 1, false},         {u"-2", 0, 1, std::nullopt},
        {u"", 1, 1, false},          {u"99999999999999999999999999", 1, 8, false},
    };
    constexpr int kId = commands::ID_CONTEXT_SECOND_NUMBER;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + (c.live != 0 ? " typed" : ""));
        FakeMarkView view;
        int preset = commands::ID_TRANSPARENCY_DEFAULT;
        commands::MarkCommands marks(view, preset);
        marks.SetSecondPageNumber(Input(kId, c.live, c.text));
        EXPECT_EQ(view.numbers, (std::vector<std::pair<int, int>>{{-1, c.held}}));
        const std::string held = std::to_string(c.held);
        EXPECT_EQ(view.shownTexts, (std::vector<std::pair<int, std::u16string>>{
                                       {kId, std::u16string(held.begin(), held.end())}}));
        std::vector<std::pair<int, bool>> verdicts;
        if (c.valid) verdicts.emplace_back(kId, *c.valid);
        EXPECT_EQ(view.verdicts, verdicts);
    }
}

TEST(MarkCommands, ARefusedFontSizeIsToldAndTheListShowsTheMarksAgain) {
    FakeMarkView view;
    int preset = commands::ID_TRANSPARENCY_DEFAULT;
    commands::MarkCommands marks(view, preset);

    // A refused size adds no attribute, raises one error and shows the selection's values again. A
    // size of 14 is then applied as the double 14.0.
    marks.SetFontSize(Input(commands::ID_CONTEXT_FONT_SIZE, 0, u"9.5"));
    EXPECT_TRUE(view.attributes.empty());
    EXPECT_EQ(view.messages.errors, (std::vector<std::pair<int, int>>{{0, 10017}}));
    EXPECT_EQ(view.valuesShown, 1);
    marks.SetFontSize(Input(commands::ID_CONTEXT_FONT_SIZE, 0, u"14"));
    ASSERT_EQ(view.attributes.size(), 1u);
    EXPECT_EQ(std::get<double>(view.attributes[0].value), 14.0);
}

}  // namespace
