// Conversions by the office converter. The converter is slow to start, so
// the documents are converted once per run and the tests share the results;
// a program of its own, beside the driver's other tests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver_fixture.h"
#include "pdfdriver/inject.h"
#include "pdfdriver/pdfdrv.h"
#include "testsupport/freshprocess.h"
#include "testsupport/officedocs.h"
#include "testsupport/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace PdfDrv;
using namespace pdfdriver_test;
using Clock = std::chrono::steady_clock;

// The three documents of the run and their conversion.
struct Converted {
    fs::path source;
    fs::path pdf;
    // Stays -1 until Run stores the driver's code, so a document that was never converted cannot
    // pass as converted.
    int code = -1;
};

class Documents {
public:
    // Function-local static: the first test to call Get converts all three documents, later tests
    // reuse them, and the temporary folder lives until the program exits.
    static const Documents& Get() {
        static const Documents documents;
        return documents;
    }

    testsupport::TempDir dir;
    Converted text;
    Converted sheet;
    Converted slides;

private:
    Documents() {
        testsupport::WriteTextDocument(dir / "letter.fodt", 3, "Letter");
        // A name that reads like an option of the converter.
        testsupport::WriteSpreadsheet(dir / "-sheet.fods", 2, "Prices");
        testsupport::WritePresentation(dir / "show.fodp", 2, "Show");
        // Run passes no settings file, so each conversion uses the installed standard.ps4 through
        // Convert's fallback.
        text = Run(dir / "letter.fodt");
        sheet = Run(dir / "-sheet.fods");
        slides = Run(dir / "show.fodp");
    }

    Converted Run(const fs::path& source) const {
        // The PDF lands beside the source with its extension swapped: -sheet.fods gives
        // -sheet.pdf.
        Converted converted{source, fs::path(source).replace_extension(".pdf"), -1};
        const Clock::time_point start = Clock::now();
        converted.code = Convert(source, converted.pdf);
        std::printf("[ converted ] %s in %.2f s\n", source.filename().c_str(), Seconds(start));
        return converted;
    }
};

TEST(Conversion, OfficeDocumentsBecomePdfPagesOfTheirSizeAndText) {
    const Documents& documents = Documents::Get();
    struct Case {
        const Converted& converted;
        int pages;
        double width;  // points
        double height;
        const char* lastText;
    };
    // Sizes are in points with a 0.5 tolerance, and every page is checked; the sheet's width and
    // height are the text's, swapped.
    const Case cases[] = {
        {documents.text, 3, 595.3, 841.9, "Letter page 3"},
        {documents.sheet, 2, 841.9, 595.3, "Prices sheet 2"},
        {documents.slides, 2, 793.7, 446.5, "Show slide 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.converted.source.filename().string());
        ASSERT_EQ(c.converted.code, 0);
        const PdfFacts facts = ReadPdf(c.converted.pdf);
        ASSERT_EQ(facts.pages, c.pages);
        for (const auto& [width, height] : facts.sizes) {
            EXPECT_NEAR(width, c.width, 0.5);
            EXPECT_NEAR(height, c.height, 0.5);
        }
        // Only the last page's text is searched for the case's closing words.
        EXPECT_NE(facts.texts.back().find(c.lastText), std::string::npos) << facts.texts.back();
    }
    // After all three conversions, nothing beyond the profile and its lock may remain.
    EXPECT_TRUE(LeftInPrivateFolder().empty());
}

TEST(Conversion, AnUnchangedFileIsServedFromTheCacheAndAChangedOneIsNot) {
    const Documents& documents = Documents::Get();
    ASSERT_EQ(documents.text.code, 0);
    testsupport::TempDir dir;
    // No converter can start: only the cache can serve.
    const ScopedEnv noConverter("PATH", "/nonexistent");

    const Clock::time_point start = Clock::now();
    // With PATH pointing nowhere, no converter can start, so success here and identical bytes show
    // the PDF came from the cache.
    ASSERT_EQ(Convert(documents.text.source, dir / "again.pdf"), 0);
    std::printf("[ cached    ] %s in %.3f s\n", documents.text.source.filename().c_str(),
                Seconds(start));
    EXPECT_EQ(testsupport::ReadFile(dir / "again.pdf"), testsupport::ReadFile(documents.text.pdf));

    // Another name, the same bytes: the same PDF.
    fs::copy_file(documents.text.source, dir / "copy.fodt");
    // The test expects the cache to match by content, not by file name.
    EXPECT_EQ(Convert(dir / "copy.fodt", dir / "copy.pdf"), 0);

    testsupport::WriteTextDocument(dir / "changed.fodt", 3, "Lettes");
    fs::copy_file(documents.text.source, dir / "other kind.txt");
    for (const char* name : {"changed.fodt", "other kind.txt"}) {
        SCOPED_TRACE(name);
        // Changed text, and the same bytes under another extension, both miss the cache; with no
        // converter they fail and leave no output.
        EXPECT_EQ(Convert(dir / name, dir / "out.pdf"), PTLDRV_ERR_CONVERTER_MISSING);
        EXPECT_FALSE(fs::exists(dir / "out.pdf"));
    }
}

// In a child: the document converts with no converter to run.
void ConvertFromCache() {
    const ScopedEnv noConverter("PATH", "/nonexistent");
    const Clock::time_point start = Clock::now();
    // Runs in a fresh child process, which gets its source and output through DRV_SOURCE and
    // DRV_OUTPUT.
    EXPECT_EQ(Convert(std::getenv("DRV_SOURCE"), std::getenv("DRV_OUTPUT")), 0);
    std::printf("[ next run  ] served from the cache in %.3f s\n", Seconds(start));
}

const testsupport::FreshCase kFreshCases[] = {{"ConvertFromCache", &ConvertFromCache}};
// Registration runs during static initialisation, before any test, so RunFreshCase can find
// ConvertFromCache by its name.
[[maybe_unused]] const bool kInChild =
    testsupport::RegisterFreshCase(kFreshCases, std::size(kFreshCases));

TEST(Conversion, TheNextRunTakesAnUnchangedFileFromTheUsersCache) {
    const Documents& documents = Documents::Get();
    ASSERT_EQ(documents.text.code, 0);
    testsupport::TempDir dir;
    std::string output;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(testsupport::RunFreshCase(
        "ConvertFromCache", output,
        {"TOLVANE_TEST_KEEP_ROOT=1", "DRV_SOURCE=" + documents.text.source.string(),
         "DRV_OUTPUT=" + (dir / "next.pdf").string()}))
        << output;
    // Echoes up to 60 characters of the child's own timing line from the captured output.
    std::printf("%s", output.substr(output.find("[ next run")).substr(0, 60).c_str());
    std::printf("\n[ next run  ] the whole run took %.3f s\n", Seconds(start));
    EXPECT_EQ(testsupport::ReadFile(dir / "next.pdf"), testsupport::ReadFile(documents.text.pdf));
}

TEST(Conversion, TheInjectedBusyProfileFailsOnceAndTheRetrySucceeds) {
    const Documents& documents = Documents::Get();
    ASSERT_EQ(documents.text.code, 0);
    testsupport::TempDir dir;
    // After injecting a busy state with count 1, the next conversion must fail with
    // PTLDRV_ERR_BUSY and leave no file, and the retry must succeed.
    PdfDrvInjectBusy(1);
    EXPECT_EQ(Convert(documents.text.source, dir / "out.pdf"), PTLDRV_ERR_BUSY);
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
    EXPECT_EQ(Convert(documents.text.source, dir / "out.pdf"), 0);
}

}  // namespace
