// The printers configuration: what is taken, what is refused and said.
#include <gtest/gtest.h>

#include "config.h"

namespace spooler {
namespace {

TEST(PrintersConfigTest, ReadsPrintersAndQueues) {
    const PrintersConfig config = ParsePrintersConfig(
        "# virtual printers\n"
        "[printer Office QS]\n"
        "driver = ORVEX VELTRIM QS5250\n"
        "  address=qs.example  \r\n"
        "; a queue's settings\n"
        "[ queue plain ]\n"
        "refuse-levels = 3\n"
        "setting.836 = a = b\n");
    EXPECT_TRUE(config.errors.empty());
    ASSERT_EQ(config.printers.size(), 2u);
    const ConfiguredPrinter* office = config.Find(true, "Office QS");
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->Get("driver"), "ORVEX VELTRIM QS5250");
    EXPECT_EQ(office->Get("address"), "qs.example");
    EXPECT_EQ(office->Get("missing"), "");
    const ConfiguredPrinter* queue = config.Find(false, "plain");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->Get("setting.836"), "a = b");
    EXPECT_EQ(config.Find(true, "plain"), nullptr);
}

TEST(PrintersConfigTest, BadLinesAreReportedAndLeftOut) {
    const struct {
        const char* text;
        const char* error;
        std::size_t printers;
    } cases[] = {
        {"driver = x\n[printer A]\ndriver = d\n", "line 1: setting outside a section", 1},
        {"[scanner A]\ndriver = d\n", "line 1: unknown section kind", 0},
        {"[printer A\ndriver = d\n", "line 1: unterminated section", 0},
        {"[printer ]\n", "line 1: bad printer name", 0},
        {"[printer A]\ndriver = d\n[printer A]\ndriver = e\n", "line 3: printer listed twice", 1},
        {"[printer A]\nlocation = x\n", "printer A: no driver", 0},
        {"[printer A]\ndriver = d\njust words\n", "line 3: expected key = value", 1},
        {"[printer A]\ndriver = d\n = v\n", "line 3: empty key", 1},
        {"[printer A]\ndriver = d\n[queue q]\nx = 1\n", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PrintersConfig config = ParsePrintersConfig(c.text);
        EXPECT_EQ(config.printers.size(), c.printers);
        if (c.error[0] == 0) {
            EXPECT_TRUE(config.errors.empty());
        } else {
            ASSERT_EQ(config.errors.size(), 1u);
            EXPECT_EQ(config.errors.front(), c.error);
        }
    }
}

TEST(PrintersConfigTest, LimitsOfWhatIsRead) {
    std::string text = "[printer A]\ndriver = d\nlong = " + std::string(kMaxConfigLine, 'x') + "\n";
    PrintersConfig config = ParsePrintersConfig(text);
    EXPECT_EQ(config.printers.front().Get("long"), "");
    EXPECT_EQ(config.errors, std::vector<std::string>{"line 3: line too long"});

    text.clear();
    for (std::size_t i = 0; i <= kMaxConfigPrinters; ++i) {
        text += "[printer P" + std::to_string(i) + "]\ndriver = d\n";
    }
    config = ParsePrintersConfig(text);
    EXPECT_EQ(config.printers.size(), kMaxConfigPrinters);
    // The refused section's own settings are skipped without further errors.
    EXPECT_EQ(config.errors, std::vector<std::string>{"line 513: too many printers"});
}

TEST(PrintersConfigTest, QueueChoicesByTheFamilysCodes) {
    const std::string longest(kMaxChoiceBytes, 'C');
    const PrintersConfig config = ParsePrintersConfig(
        "[queue bound]\n"
        "input-slot.258 = Upper\n"
        "input-slot.0x103 = Lower\n"
        "input-slot.258 = Manual\n"
        "media-type.261 = Envelope\n"
        "input-slot.260 = " +
        longest +
        "\n"
        "input-slot.0 = Upper\n"
        "input-slot.32768 = Upper\n"
        "input-slot.x = Upper\n"
        "media-type.4294967296 = Plain\n"
        "media-type.262 = Two Words\n"
        "media-type.263 =\n"
        "input-slot.259 = A/B\n"
        "input-slot.259 = A:B\n"
        "input-slot.261 = " +
        longest +
        "C\n"
        "[printer P]\ndriver = d\ninput-slot.0 = not a queue's\n");
    std::vector<std::string> errors;
    for (int line = 7; line <= 15; ++line) {
        errors.push_back("line " + std::to_string(line) + ": bad choice entry");
    }
    EXPECT_EQ(config.errors, errors);
    const ConfiguredPrinter* queue = config.Find(false, "bound");
    ASSERT_NE(queue, nullptr);
    const QueueChoices choices = ReadQueueChoices(queue->settings);
    // Of two entries for one code the first counts.
    EXPECT_EQ(choices.inputSlots,
              (std::map<SHORT, std::string>{{258, "Upper"}, {259, "Lower"}, {260, longest}}));
    EXPECT_EQ(choices.mediaTypes, (std::map<DWORD, std::string>{{261, "Envelope"}}));
    // Entries that reach the reader malformed are left out there too.
    EXPECT_TRUE(
        ReadQueueChoices({{"input-slot.7", "A B"}, {"media-type.-1", "Plain"}}).inputSlots.empty());
}

TEST(PrintersConfigTest, Numbers) {
    const struct {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {
        {"0", true, 0},
        {" 42 ", true, 42},
        {"0x800000", true, 0x800000},
        {"0xFFFFFFFF", true, 0xFFFFFFFF},
        {"0x100000000", false, 0},
        {"-1", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"0x", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        long long value = -99;
        EXPECT_EQ(ParseConfigNumber(c.text, 0, 0xFFFFFFFFLL, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -99);
    }
}

}  // namespace
}  // namespace spooler
