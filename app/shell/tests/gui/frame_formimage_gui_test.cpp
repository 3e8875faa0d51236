// The envelope background image dialog as the form-image command opens it:
// its preview shows the imported page, drawn by the dialog's page-image
// cache once the page's picture arrives; the area it gives the image to is
// then edited as its edit-mode button edits it.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/slider.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "dialogs/envimagedialog.h"
#include "document/fennocdoc.h"
#include "fennocshell/commands/commandids.h"
#include "frame/fennocribbonbar.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "pointerhand.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/tempdir.h"
#include "views/mainview.h"
#include "views/mainviewcore.h"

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

// Of the grey and black pixels the preview shows (the page's text), the
// share that is grey: a picture drawn at the zoom shows the edges of its
// letters one pixel wide, one stretched from a smaller zoom as wide as the
// stretch.
double TextGreyShare(wxWindow& preview) {
    const wxImage image = windowtest::ShownPixels(preview);
    int dark = 0;
    int grey = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            // Coloured pixels (the selection's frame) are no text.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 30) continue;
            const int sum = r + g + b;
            if (sum < 200) {
                ++dark;
            } else if (sum < 600) {
                ++grey;
            }
        }
    }
    return dark + grey > 0 ? static_cast<double>(grey) / (dark + grey) : 1.0;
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
    ClickRibbonButton(*m_frame, ID_IMPORT_FORM_IMAGE);
    Settle();
    EXPECT_TRUE(drawn) << "the preview shows no page";
    EXPECT_EQ(difference, "");
}

// The preview's zoom raised with a click on its slider: once the zoom
// settles the page is drawn anew at it, sharp, where the stretched picture
// of the smaller zoom showed blurred edges meanwhile.
TEST_F(FormImageDialog, ThePreviewIsDrawnAnewOnceTheZoomSettles) {
    MakeAddressListDocument(m_dir.path() / "letter.pdf", m_dir.path() / "addresses.csv");
    bool drawn = false;
    int zoomBefore = 0;
    int zoomAfter = 0;
    double before = 0;
    double after = 0;
    ChooseFile(m_dir.path() / "form.pdf", [&] {
        WhenOpens<dialogs::CSelectEnvBackGroundImageDlg>(
            [&](dialogs::CSelectEnvBackGroundImageDlg& dialog) {
                wxWindow& preview = *dialog.FindWindow(langres::WindowId(dialogs::IDC_PREVIEW));
                auto& slider = dynamic_cast<wxSlider&>(
                    *dialog.FindWindow(langres::WindowId(dialogs::IDC_ZOOM_SLIDER)));
                drawn = windowtest::PumpUntil([&] { return ShowsTheTitle(preview); },
                                              std::chrono::seconds(20));
                before = TextGreyShare(preview);
                zoomBefore = slider.GetValue();
                const wxRect track = slider.GetScreenRect();
                ASSERT_TRUE(ClickByHand({track.GetLeft() + track.GetWidth() * 9 / 10,
                                         track.GetTop() + track.GetHeight() / 2}));
                zoomAfter = slider.GetValue();
                windowtest::PumpUntil([&] { return TextGreyShare(preview) < before * 0.4; },
                                      std::chrono::seconds(20));
                after = TextGreyShare(preview);
                windowtest::SaveScreenshot(dialog, "formimage-zoomed");
                Click(dialog, wxID_CANCEL);
            });
    });
    ClickRibbonButton(*m_frame, ID_IMPORT_FORM_IMAGE);
    Settle();
    ASSERT_TRUE(drawn) << "the preview shows no page";
    ASSERT_GE(zoomAfter, 2 * zoomBefore);
    EXPECT_LT(after, before * 0.4) << "grey share " << before << " at " << zoomBefore << " %, "
                                   << after << " at " << zoomAfter << " %";
}

// The picture of a ribbon button as its bar draws it.
wxImage ButtonPicture(CMainFrame& frame, int id) {
    wxRibbonButtonBar* bar = frame.GetRibbonBar()->FindButtonBar(id);
    if (bar == nullptr) return {};
    bar->Refresh();
    bar->Update();
    Settle();
    const wxRect rect = bar->GetItemRect(id);
    wxBitmap bitmap(rect.GetSize());
    wxMemoryDC target(bitmap);
    wxClientDC source(bar);
    target.Blit(0, 0, rect.width, rect.height, &source, rect.x, rect.y);
    target.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool SamePicture(const wxImage& a, const wxImage& b) {
    const auto bytes = std::size_t{3} * static_cast<std::size_t>(a.GetWidth()) *
                       static_cast<std::size_t>(a.GetHeight());
    return a.GetSize() == b.GetSize() && std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

// A form image given to the whole sheet while the front panel is edited:
// the sheet is then edited as its button edits it (zoom, address pane,
// checked button, the main view), not only named the edit mode.
TEST_F(FormImageDialog, AnImageForTheWholeSheetEntersItsEditMode) {
    MakeAddressListDocument(m_dir.path() / "letter.pdf", m_dir.path() / "addresses.csv");
    ASSERT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_FRONT);
    ASSERT_TRUE(m_frame->IsPaneShown(m_frame->GetAddressPane()));
    const wxImage frontChecked = ButtonPicture(*m_frame, commands::ID_EDIT_FRONT);
    const wxImage sheetUnchecked = ButtonPicture(*m_frame, commands::ID_EDIT_WHOLE_SHEET);
    ChooseFile(m_dir.path() / "form.pdf", [] {
        ClickOk<dialogs::CSelectEnvBackGroundImageDlg>(
            [](dialogs::CSelectEnvBackGroundImageDlg& dialog) {
                windowtest::SelectRadio(dialog, langres::WindowId(dialogs::IDC_REGION_FRONT + 2));
            });
    });
    ClickRibbonButton(*m_frame, ID_IMPORT_FORM_IMAGE);
    Settle();
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_WHOLE_SHEET);
    EXPECT_EQ(m_frame->GetMainView()->GetEditMode(), EDITMODE_WHOLE_SHEET);
    EXPECT_EQ(m_frame->GetMainView()->GetZoom(), 50);
    EXPECT_EQ(m_frame->m_nZoomPercent, 50);
    EXPECT_FALSE(m_frame->IsPaneShown(m_frame->GetAddressPane()));
    EXPECT_FALSE(
        SamePicture(ButtonPicture(*m_frame, commands::ID_EDIT_WHOLE_SHEET), sheetUnchecked))
        << "the whole sheet's button is checked";
    EXPECT_FALSE(SamePicture(ButtonPicture(*m_frame, commands::ID_EDIT_FRONT), frontChecked))
        << "the front panel's button is no longer checked";
    windowtest::SaveScreenshot(*m_frame, "formimage-whole-sheet");
}

// The front panel's image selected with the select tool and replaced by a
// new one: the selection lets go of the old image's region before it goes,
// and the new image's region is the panel's only one.
TEST_F(FormImageDialog, ANewImageReplacesTheSelectedRegionOfItsArea) {
    ASSERT_TRUE(testsupport::WriteBoxPdf(m_dir.path() / "box.pdf", {50, 50, 495, 742}));
    MakeAddressListDocument(m_dir.path() / "letter.pdf", m_dir.path() / "addresses.csv");
    const auto importBox = [this] {
        ChooseFile(m_dir.path() / "box.pdf",
                   [] { ClickOk<dialogs::CSelectEnvBackGroundImageDlg>(); });
        ClickRibbonButton(*m_frame, ID_IMPORT_FORM_IMAGE);
        Settle();
    };
    importBox();
    ASSERT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_FRONT);
    ASSERT_EQ(Document().MarkSet().GetRegionObjects().size(), 1u);
    CDrawObj* first = Document().MarkSet().GetRegionObjects().front().get();
    const DBLRECT box = first->GetBoundRect();
    const POINT_2D middle{box.x + box.width / 2, box.y + box.height / 2};
    ClickRibbonButton(*m_frame, commands::ID_TOOL_SELECT);
    DragOnPage(*m_frame->GetMainView(), middle, middle);
    const CMainViewCore& view = m_frame->GetMainView()->Core();
    ASSERT_EQ(view.GetRegionSelection(), std::vector<CDrawObj*>{first});

    importBox();
    ASSERT_EQ(Document().MarkSet().GetRegionObjects().size(), 1u);
    for (const CDrawObj* selected : view.GetRegionSelection()) {
        EXPECT_EQ(selected, Document().MarkSet().GetRegionObjects().front().get());
    }
    EXPECT_EQ(Document().MarkSet().GetRegionObjects().front()->GetRegion(), REGIONTYPE_FRONT);
    windowtest::SaveScreenshot(*m_frame, "formimage-replaced");
}

}  // namespace
