// The envelope background image dialog as the form-image command opens it:
// its preview shows the imported page, drawn by the dialog's page-image
// cache once the page's picture arrives.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <string>

#include "app/appsession.h"
#include "dialogs/envimagedialog.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;
using windowtest::Click;

// Text: a pixel whose channels add up to less than 200.
bool IsText(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200;
}

// Whether the preview shows text in the page's top tenth (above the
// selection, which begins at two fifths of the page).
bool ShowsTheTitle(wxWindow& preview) {
    const wxImage image = windowtest::ShownPixels(preview);
    if (!image.IsOk()) return false;
    for (int y = 0; y < image.GetHeight() / 10; ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (IsText(image, x, y)) return true;
        }
    }
    return false;
}

class FormImageDialog : public FreshStart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letter.pdf", 1));
        // A known page: its title large at the top.
        ASSERT_TRUE(testsupport::WriteTextPdf(m_dir.path() / "form.pdf",
                                              {{{40, 70, "FORM 7", 60}, {40, 800, "foot", 20}}}));
        testsupport::WriteFile(m_dir.path() / "addresses.csv", "name,town\nAda,Bern\n");
    }
};

TEST_F(FormImageDialog, ThePreviewShowsTheImportedPage) {
    MakeAddressListDocument(m_dir.path() / "letter.pdf", m_dir.path() / "addresses.csv");
    bool drawn = false;
    std::string difference = "no dialog";
    ChooseFile(m_dir.path() / "form.pdf", [&] {
        WhenOpens<dialogs::CSelectEnvBackGroundImageDlg>(
            [&](dialogs::CSelectEnvBackGroundImageDlg& dialog) {
                wxWindow& preview = *dialog.FindWindow(langres::WindowId(dialogs::IDC_PREVIEW));
                drawn = windowtest::PumpUntil([&] { return ShowsTheTitle(preview); },
                                              std::chrono::seconds(20));
                windowtest::SaveScreenshot(dialog, "formimage-dialog");
                difference = windowtest::CompareWindowWithGolden(dialog, "formimage-dialog");
                Click(dialog, wxID_CANCEL);
            });
    });
    RibbonCommand(*m_frame, ID_IMPORT_FORM_IMAGE);
    Settle();
    EXPECT_TRUE(drawn) << "the preview shows no page";
    EXPECT_EQ(difference, "");
}

}  // namespace
