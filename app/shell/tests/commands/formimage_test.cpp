// The form-image import: the rectangles an image is cut and pasted by, and
// the command that gives a newly imported image to an envelope area, the
// areas it replaces cleared only then.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commandfixture.h"
#include "piececore/errors.h"

namespace commands_test {
namespace {

constexpr auto kPaper261 = static_cast<PAPERSIZETYPE>(261);

class FormImageTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        SetDpi(96);
        FAKE_ON_CALL(TWIPTOPIXEL96, [this](double twip, bool) { return twip * m_dpi / 1440.0; });
    }
    void SetDpi(unsigned int dpi) {
        m_dpi = dpi;
        FAKE_RESULT(GetDisplayDpi, dpi);
        FAKE_ON_CALL(MMTOPIXEL96, [this](double mm, bool) { return Mm(mm); });
    }
    double Mm(double mm) const { return mm * m_dpi / 25.4; }
    DBLRECT MmRect(double x, double y, double width, double height) const {
        return {Mm(x), Mm(y), Mm(width), Mm(height)};
    }
    void ExpectRect(const DBLRECT& seen, const DBLRECT& expected) const {
        EXPECT_NEAR(seen.x, expected.x, 1e-6);
        EXPECT_NEAR(seen.y, expected.y, 1e-6);
        EXPECT_NEAR(seen.width, expected.width, 1e-6);
        EXPECT_NEAR(seen.height, expected.height, 1e-6);
    }

    unsigned int m_dpi = 96;
};

TEST_F(FormImageTest, PastingType1CentresTheCutHeldToTheAreasSize) {
    const struct {
        const char* name;
        dialogs::SelectionRect selection;  // mm
        DBLRECT cut;                       // mm
        DBLRECT paste;
    } rows[] = {
        {"larger than the front panel", {10, 20, 310, 170}, {54, 40, 212, 110}, {0, 0, 212, 110}},
        {"smaller", {10, 20, 110, 70}, {10, 20, 100, 50}, {56, 30, 100, 50}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const dialogs::SelectionRect selection{Mm(row.selection.left), Mm(row.selection.top),
                                               Mm(row.selection.right), Mm(row.selection.bottom)};
        const DBLRECT cut = commands::ComputeCutRect(selection, REGIONTYPE_FRONT, PASTINGTYPE_1,
                                                     ORIENTATION_PORTRAIT, kPaper261);
        ExpectRect(cut, MmRect(row.cut.x, row.cut.y, row.cut.width, row.cut.height));
        ExpectRect(commands::ComputePasteRect(cut, REGIONTYPE_FRONT, PASTINGTYPE_1,
                                              ORIENTATION_PORTRAIT, PERFORATION_0, kPaper261),
                   MmRect(row.paste.x, row.paste.y, row.paste.width, row.paste.height));
    }
}

// The whole sheet of paper 261 with pasting type 2: the cut scaled into the
// paste box, centred, moved by the sheet's margins, and the sheet's offset.
TEST_F(FormImageTest, TheWholeSheetIsScaledIntoItsBoxAndMovedByItsMargins) {
    const struct {
        const char* name;
        ORIENTATION orientation;
        int finish;
        POINT_2D offset;  // mm
        DBLRECT paste;    // mm
    } rows[] = {
        // 100 x 50 fits the box's width 212: height 106, centred in 217.
        {"upright, finish 0", ORIENTATION_PORTRAIT, 0, {0, -36.5}, {10.5, 3 + 55.5, 212, 106}},
        // In 217 x 212: the width 217 gives height 108.5, centred in 212.
        {"turned, finish 1", ORIENTATION_LANDSCAPE, 1, {36.5, 0}, {76, 10.5 + 51.75, 217, 108.5}},
        {"upright, finish 2", ORIENTATION_PORTRAIT, 2, {-36.5, 0}, {10.5, 58.5, 212, 106}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DBLRECT cut{Mm(5), Mm(5), Mm(100), Mm(50)};
        ExpectRect(
            commands::ComputePasteRect(cut, REGIONTYPE_WHOLE_SHEET, PASTINGTYPE_2, row.orientation,
                                       static_cast<PERFORATION>(row.finish), kPaper261),
            MmRect(row.paste.x, row.paste.y, row.paste.width, row.paste.height));
        const POINT_2D offset = commands::WholeSheetOffset(kPaper261, row.finish);
        EXPECT_NEAR(offset.x, Mm(row.offset.x), 1e-6);
        EXPECT_NEAR(offset.y, Mm(row.offset.y), 1e-6);
    }
    EXPECT_EQ(commands::WholeSheetOffset(PAPERSIZETYPE_A4, 0).y, 0);
    // A selection without height has no scale: it is pasted unscaled.
    ExpectRect(commands::ComputePasteRect({0, 0, Mm(100), 0}, REGIONTYPE_FRONT, PASTINGTYPE_2,
                                          ORIENTATION_PORTRAIT, PERFORATION_0, kPaper261),
               MmRect(0, 0, 100, 0));
}

// A package's list of form images by area, with their pages (reference
// counts); an import adds one of no area with an A4 page.
class FormImageCommandTest : public FormImageTest {
protected:
    void SetUp() override {
        FormImageTest::SetUp();
        m_doc->StateForTests().m_envelopePaper.code = kPaper261;
        m_doc->StateForTests().m_nEnvOrientation = ORIENTATION_PORTRAIT;
        m_doc->SetEditMode(EDITMODE_FRONT);
        FAKE_RESULT(CreateImportDoc, reinterpret_cast<void*>(0xF0));
        FAKE_ON_CALL(ImportToFormImage,
                     [this](void*, REGIONTYPE region, DBLSIZE& size, bool, ProgressCallback) {
                         if (!m_jobOk) {
                             fakeplatform::SetError(3, 50);
                             return false;
                         }
                         size = {11906, 16838};
                         ++m_images[region];
                         return true;
                     });
        FAKE_ON_CALL(GetFormImageCount, [this] { return static_cast<int>(m_images.size()); });
        FAKE_ON_CALL(GetFormImageReferenceCount, [this](REGIONTYPE region, int& count) {
            count = m_images.count(region) != 0 ? m_images[region] : 0;
            return true;
        });
        // The page goes with the PDF, the list's entry with the image.
        FAKE_ON_CALL(DeleteFormImagePDF, [this](REGIONTYPE region) {
            if (m_images.count(region) != 0) m_images[region] = 0;
            return true;
        });
        FAKE_ON_CALL(DeleteImage_2, [this](REGIONTYPE region) {
            m_images.erase(region);
            return true;
        });
        FAKE_ON_CALL(GetFormImageId, [](REGIONTYPE, UINT& id) {
            id = 77;
            return true;
        });
        for (const char* name :
             {"SetTargetRegion", "SetCutRect", "SetOffset", "SetPastingType", "SetPasteRect"}) {
            m_written.emplace_back(name);
        }
    }
    // The areas the package was given an image for, by call, from call
    // number first on.
    std::vector<std::string> Written(std::size_t first) {
        std::vector<std::string> written;
        const auto calls = fakeplatform::Calls();
        for (std::size_t i = first; i < calls.size(); ++i) {
            const auto& call = calls[i];
            for (const std::string& name : m_written) {
                if (call.name != name) continue;
                std::string entry = name + " " + Integer(call, 0);
                // The image given: its index in the package's list.
                if (name == "SetTargetRegion") entry += " #" + Integer(call, 1);
                written.push_back(entry);
            }
        }
        return written;
    }
    static std::string Integer(const fakeplatform::Call& call, std::size_t index) {
        return std::to_string(std::get<long long>(call.args.at(index)));
    }
    std::vector<double> Argument(const char* name, std::size_t index) {
        const auto calls = fakeplatform::CallsOf(name);
        if (calls.empty()) return {};
        return std::get<std::vector<double>>(calls.back().args.at(index));
    }

    std::map<REGIONTYPE, int> m_images;
    std::vector<std::string> m_written;
    bool m_jobOk = true;
};

TEST_F(FormImageCommandTest, AnImageReplacesTheAreasImagesOnlyOnceTheUserChoseItsArea) {
    using Answer = ScriptedFrame::ImageAnswer;
    const std::u16string file = u"/in/form.pdf";
    const std::map<REGIONTYPE, int> kOld{{REGIONTYPE_WHOLE_SHEET, 1}};
    const std::vector<int> kKept{REGIONTYPE_WHOLE_SHEET, REGIONTYPE_FRONT};
    const struct {
        const char* name;
        std::u16string choice;
        bool held;
        bool jobOk;
        std::optional<Answer> answer;
        std::vector<int> errors;
        std::map<REGIONTYPE, int> images;  // after the command
        std::vector<std::string> written;
        std::vector<std::string> modes;  // the edit modes entered
        std::vector<int> frames;         // the areas with a frame after
        bool modified = true;
    } rows[] = {
        {"file dialog cancelled", u"", false, true, Answer{}, {}, kOld, {}, {}, kKept, false},
        {"in use", file, true, true, Answer{}, {ERR_FILE_IN_USE}, kOld, {}, {}, kKept, false},
        {"not a PDF",
         u"/in/form",
         false,
         true,
         Answer{},
         {ERR_UNSUPPORTED_FILE},
         kOld,
         {},
         {},
         kKept,
         false},
        // The old image stays after a failed job and a dialog without OK;
        // the new one leaves no entry behind. A failed job leaves the
        // document unmodified.
        {"job fails", file, false, false, Answer{}, {}, kOld, {}, {}, kKept, false},
        {"dialog cancelled", file, false, true, std::nullopt, {}, kOld, {}, {}, kKept},
        // The cleared whole sheet's image leaves the new one first in the
        // package's list.
        {"front panel",
         file,
         false,
         true,
         Answer{REGIONTYPE_FRONT, PASTINGTYPE_1, {0, 0, 100, 50}},
         {},
         {{REGIONTYPE_OTHER, 1}},
         {"SetTargetRegion 2 #0", "SetCutRect 2", "SetOffset 2", "SetPastingType 2",
          "SetPasteRect 2"},
         {},
         {REGIONTYPE_FRONT}},
        {"back panel, entering its mode",
         file,
         false,
         true,
         Answer{REGIONTYPE_BACK, PASTINGTYPE_2, {0, 0, 100, 50}},
         {},
         {{REGIONTYPE_OTHER, 1}},
         {"SetTargetRegion 3 #0", "SetCutRect 3", "SetOffset 3", "SetPastingType 3",
          "SetPasteRect 3"},
         {"mode 3"},
         {REGIONTYPE_FRONT, REGIONTYPE_BACK}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_images = kOld;
        m_jobOk = row.jobOk;
        m_commandFrame = {};
        if (!row.choice.empty()) m_commandFrame.choices = {row.choice};
        if (row.held) m_commandFrame.held.insert(row.choice);
        m_commandFrame.imageAnswer = row.answer;
        // The old image's frame and a front panel's frame, both selected.
        CMarkSet& marks = m_doc->MarkSet();
        marks.Clear();
        marks.AddRegionFrame(REGIONTYPE_WHOLE_SHEET, {0, 0, 10, 10}, true);
        marks.AddRegionFrame(REGIONTYPE_FRONT, {0, 0, 10, 10}, true);
        m_doc->SetModifiedFlag(FALSE);
        PostedErrors();
        const std::size_t before = fakeplatform::Calls().size();
        m_views.hints.clear();

        Commands().OnImportFormImage();
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(m_images, row.images);
        EXPECT_EQ(Written(before), row.written);
        EXPECT_EQ(m_commandFrame.enteredModes, row.modes);
        // A placed image's frame takes the place of its area's selected one
        // and of the cleared areas' frames, and nothing stays selected.
        std::vector<int> frames;
        for (const auto& frame : marks.GetRegionObjects()) frames.push_back(frame->GetRegion());
        EXPECT_EQ(frames, row.frames);
        const bool placed = !row.written.empty();
        EXPECT_EQ(marks.SelectedFrames().size(), placed ? 0u : 2u);
        // The pages of the area shown are drawn again; a new mode draws its own.
        EXPECT_EQ(std::count(m_views.hints.begin(), m_views.hints.end(), HINT_MAILS_CHANGED),
                  placed && row.modes.empty() ? 1 : 0);
        EXPECT_EQ(m_doc->IsModified() != FALSE, row.modified);
        const auto posted = PostedErrors();
        EXPECT_EQ(std::count(posted.begin(), posted.end(), std::pair{3, 50}), row.jobOk ? 0 : 1);
        EXPECT_FALSE(m_progress.hung);
    }
}

TEST_F(FormImageCommandTest, TheDialogGetsTheNewImageAndThePackageGets96DpiPixels) {
    for (const unsigned int dpi : {96U, 144U}) {
        SCOPED_TRACE(dpi);
        SetDpi(dpi);
        m_images.clear();
        m_doc->MarkSet().Clear();
        m_commandFrame = {};
        m_commandFrame.choices = {u"/in/form.PDF"};
        // A whole-sheet image of 100 x 50 mm pasted by type 2.
        m_commandFrame.imageAnswer = ScriptedFrame::ImageAnswer{
            REGIONTYPE_WHOLE_SHEET, PASTINGTYPE_2, {Mm(5), Mm(5), Mm(105), Mm(55)}};
        m_doc->SetEditMode(EDITMODE_WHOLE_SHEET);
        m_views.hints.clear();
        Commands().OnImportFormImage();

        ASSERT_EQ(m_commandFrame.imageDialogs.size(), 1u);
        const auto& seen = m_commandFrame.imageDialogs[0];
        EXPECT_EQ(seen.imageId, 77u);
        EXPECT_EQ(seen.paper, 261);
        EXPECT_NEAR(seen.pageSize.width, 11906.0 * dpi / 1440, 1e-6);
        EXPECT_NEAR(seen.pageSize.height, 16838.0 * dpi / 1440, 1e-6);
        // The region frame keeps display pixels, the package 96-DPI ones.
        const MarkList& frames = m_doc->MarkSet().GetRegionObjects();
        ASSERT_EQ(frames.size(), 1u);
        const DBLRECT paste = MmRect(10.5, 58.5, 212, 106);
        ExpectRect(frames[0]->GetBoundRect(), paste);
        const double to96 = 96.0 / dpi;
        const std::vector<double> sent = Argument("SetPasteRect", 1);
        ASSERT_EQ(sent.size(), 4u);
        EXPECT_NEAR(sent[0], paste.x * to96, 1e-6);
        EXPECT_NEAR(sent[3], paste.height * to96, 1e-6);
        const std::vector<double> offset = Argument("SetOffset", 1);
        ASSERT_EQ(offset.size(), 2u);
        EXPECT_NEAR(offset[1], Mm(-36.5) * to96, 1e-6);
        const std::vector<double> cut = Argument("SetCutRect", 1);
        ASSERT_EQ(cut.size(), 4u);
        EXPECT_NEAR(cut[2], Mm(100) * to96, 1e-6);
        EXPECT_TRUE(m_commandFrame.enteredModes.empty()) << "the sheet's mode stays";
        // The area shown: its pages drawn again.
        EXPECT_EQ(std::count(m_views.hints.begin(), m_views.hints.end(), HINT_MAILS_CHANGED), 1);
    }
}

}  // namespace
}  // namespace commands_test
