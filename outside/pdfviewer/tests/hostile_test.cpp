// Pages that no one here wrote, aimed at the drawing: each is drawn on the
// screen and printed, and either drawn or refused with a clear error; the
// test's own process, which asked for the drawing, lives on, and the next
// page draws as before.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "draw_targets.h"
#include "hostile_pdfs.h"
#include "sample_pdfs.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

using AvsViewerSDK::PDFDocument;
using pdfviewertest::PictureAt;
using pdfviewertest::Trap;

constexpr long long kAbsurd = 2147483647;

std::unique_ptr<PDFDocument> OpenHostile(const std::filesystem::path& path) {
    auto document = std::make_unique<PDFDocument>();
    document->setLoadPageCount(10);
    document->setLoadMemoryLimit(524288000);
    const std::u16string wide = win32::Utf8ToUtf16(path.string());
    EXPECT_TRUE(document->openDocument(wide.c_str(), nullptr, 1, nullptr, nullptr, nullptr));
    return document;
}

// How a hostile page may end: drawn, or refused as one beyond what may be
// drawn, as one that ended the renderer, or as one out of memory.
enum class Ends { Drawn, Refused, Either };

// The outcome of one drawing checked; a refusal is fatal, names the page
// and has a code that says why.
void ExpectOutcome(const PDFDocument& document, bool drawn, Ends want) {
    if (want == Ends::Drawn) {
        EXPECT_TRUE(drawn);
    }
    if (want == Ends::Refused) {
        EXPECT_FALSE(drawn);
    }
    if (drawn) return;
    EXPECT_TRUE(document.isFatalError());
    const std::uint16_t code = document.getErrorCode();
    EXPECT_TRUE(pdfviewertest::IsPageRefusal(code)) << code;
    const std::string message = win32::Utf16ToUtf8(pdfviewertest::ErrorText(document));
    EXPECT_NE(message.find("age 1"), std::string::npos) << message;  // "Page 1", "page 1"
    std::printf("refused: %s\n", message.c_str());
}

TEST(HostilePages, CostOnlyTheirPageOnTheScreenAndInPrint) {
    const testsupport::TempDir dir;
    const auto sample = dir / "sample.pdf";
    pdfviewertest::WriteSample(sample);
    const auto healthy = OpenHostile(sample);
    const struct {
        std::string name;
        std::function<void(const std::filesystem::path&)> write;
        Ends screen, print;
    } cases[] = {
        // poppler skips a picture it cannot hold on the screen and aborts
        // on it in print ("Bogus memory allocation size").
        {"absurd picture",
         [](auto& p) { pdfviewertest::WritePictureClaiming(p, kAbsurd, kAbsurd, PictureAt::Page); },
         Ends::Either, Ends::Refused},
        {"absurd picture in a form",
         [](auto& p) { pdfviewertest::WritePictureClaiming(p, kAbsurd, kAbsurd, PictureAt::Form); },
         Ends::Either, Ends::Refused},
        {"absurd soft mask",
         [](auto& p) {
             pdfviewertest::WritePictureClaiming(p, kAbsurd, kAbsurd, PictureAt::SoftMask);
         },
         Ends::Either, Ends::Either},
        {"picture within",
         [](auto& p) { pdfviewertest::WritePictureClaiming(p, 64, 64, PictureAt::Page); },
         Ends::Drawn, Ends::Drawn},
        // A second reading of the content called itself without end on these.
        {"self soft mask", [](auto& p) { WriteTrap(p, Trap::SelfMask, 0, 1); }, Ends::Either,
         Ends::Either},
        {"self mask", [](auto& p) { WriteTrap(p, Trap::SelfStencil, 0, 1); }, Ends::Either,
         Ends::Either},
        // Content that only poppler sees, after an inline image's first EI.
        {"absurd picture after inline",
         [](auto& p) { WriteTrap(p, Trap::AfterInline, kAbsurd, 1); }, Ends::Either, Ends::Refused},
        {"pictures after inline", [](auto& p) { WriteTrap(p, Trap::AfterInline, 1000, 8); },
         Ends::Either, Ends::Either},
        {"soft-mask groups", [](auto& p) { WriteTrap(p, Trap::MaskGroups, 200, 2); }, Ends::Either,
         Ends::Either},
        {"absurd soft-mask group", [](auto& p) { WriteTrap(p, Trap::MaskGroups, kAbsurd, 1); },
         Ends::Either, Ends::Either},
        {"type-3 after Q", [](auto& p) { WriteTrap(p, Trap::Type3AfterQ, kAbsurd, 4); },
         Ends::Either, Ends::Either},
        {"type-3 in a form", [](auto& p) { WriteTrap(p, Trap::Type3InForm, kAbsurd, 4); },
         Ends::Either, Ends::Either},
        {"huge mesh", [](auto& p) { WriteTrap(p, Trap::HugeMesh, 2000, 1); }, Ends::Either,
         Ends::Either},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / (c.name + ".pdf");
        c.write(path);
        const auto document = OpenHostile(path);
        {
            SCOPED_TRACE("on the screen");
            ExpectOutcome(*document, pdfviewertest::DrawOnScreen(*document, 1, 0.3f), c.screen);
        }
        {
            SCOPED_TRACE("printed");
            document->clearError();
            ExpectOutcome(
                *document,
                pdfviewertest::PrintOnPaper(*document, 1, dir / (c.name + " printed.pdf")),
                c.print);
        }
        {
            // The page's text: read, or refused with a clear error.
            SCOPED_TRACE("text");
            document->clearError();
            const int length = document->getTextInRect(1, RECT{0, 0, 12240, 15840}, nullptr, 0);
            if (length < 0) {
                ExpectOutcome(*document, false, Ends::Either);
            }
        }
        // Whatever became of the renderer, the next page draws.
        gditest::Dib dib(240, 320);
        ASSERT_TRUE(healthy->drawPage(1, dib.dc(), POINT{0, 0}, 0.3f, true));
        EXPECT_EQ(dib.At(int(pdfviewertest::SampleLayout::kRedLeft * 0.4 + 4),
                         int(pdfviewertest::SampleLayout::kRedTop * 0.4 + 4)),
                  gditest::kRed);
    }
}

}  // namespace
