// The sheets' drawing as script: glyphs placed off their advances are
// written again in the text's units, and only where that is sure; the font
// programs a script defines are told apart from the rest of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "renderer/drawing_script.h"

namespace {

constexpr char kContext[] = "<< /content //COLOR_ALPHA /width 10 /height 10 >> surface context\n";
// A run of two glyphs, the second 4 device pixels off its advance.
constexpr char kRun[] = "(ab) [1 2 <~!!~> 4 <~!!~>] <~!<E3%~> //FORWARD show-text-glyphs\n";

TEST(DrawingScript, GlyphDistancesAreWrittenInTheTextsUnitsOnlyWhereThatIsSure) {
    const struct {
        const char* name;
        std::string script;
        bool mended;
        const char* run;  // the run as it is sent
    } cases[] = {
        {"as drawn", std::string(kContext) + kRun, true, "[1 2 <~!!~> 4 <~!!~>]"},
        {"scaled", std::string(kContext) + "2 2 scale\n" + kRun, true,
         "[1 2 <~!!~> 2.000000 <~!!~>]"},
        {"a matrix without a turn", std::string(kContext) + "[8 0 0 8 0 0] set-matrix\n" + kRun,
         true, "[1 2 <~!!~> 0.500000 <~!!~>]"},
        {"a place, not a distance", std::string(kContext) + "2 2 scale\n[1 2 <~!!~> 3 4 <~!!~>]",
         true, "[1 2 <~!!~> 3 4 <~!!~>]"},
        {"a pattern's matrix",
         std::string(kContext) +
             "2 2 scale\ns1 pattern\n  [4 0 0 4 0 0] set-matrix\n  set-source\n" + kRun,
         true, "[1 2 <~!!~> 2.000000 <~!!~>]"},
        {"after a recorded picture",
         std::string(kContext) +
             "//COLOR_ALPHA [0 0 3 3] record\ndup context\n5 5 scale\npop pattern\n" + kRun,
         true, "[1 2 <~!!~> 4 <~!!~>]"},
        {"turned", std::string(kContext) + "[0 1 -1 0 0 0] set-matrix\n" + kRun, false, nullptr},
        {"an unknown matrix", std::string(kContext) + "2 2 scale\n3 4 translate\n" + kRun, false,
         nullptr},
        {"a font sent as shapes", std::string(kContext) + "<< /type 3 >> font pop\n" + kRun, false,
         nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::string script = each.script;
        ASSERT_EQ(pdfviewer::renderer::MendGlyphPlacing(script), each.mended);
        if (!each.mended) {
            EXPECT_EQ(script, each.script);
            continue;
        }
        EXPECT_NE(script.find(each.run), std::string::npos) << script;
    }
}

// Only the data of a type 42 font's source counts: a picture's source,
// a string and the data of a glyph run do not.
TEST(DrawingScript, TheFontProgramsOfAScriptAreCountedApart) {
    const std::string font = "<|!!!!!!!!!!~>";
    const std::string picture = "<|!!!!!~>";
    const struct {
        const char* name;
        std::string script;
        std::uint64_t bytes;
    } cases[] = {
        {"none", std::string(kContext) + kRun, 0},
        {"a font", "<< /type 42 /index 0 /flags 0 /source " + font + " >> font\n" + kRun,
         font.size()},
        {"a picture",
         "<< /width 2 /height 2 /format //RGB24 /source " + picture + " >> image pop\n", 0},
        {"two fonts and a picture",
         "<< /type 42 /index 0 /flags 0 /source " + font + " >> font\n<< /width 2 /source " +
             picture + " >> image\n<< /type 42 /source " + font + " >> font\n",
         2 * font.size()},
        {"a font's name as text", "(/type 42 /source) " + picture + " pop\n", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(pdfviewer::renderer::FontProgramBytes(each.script), each.bytes);
    }
}

}  // namespace
