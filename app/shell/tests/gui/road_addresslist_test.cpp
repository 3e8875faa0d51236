// The main road of an address-list document, as a new user walks it from a
// fresh start of the application on a virtual display: the new-document
// chain with a letter and an address list of Japanese names, saved as
// Shift_JIS or as UTF-8 and its encoding chosen in the file chooser, a form
// image on the front panel, an address block drawn with the main view's
// tool, two of three mails chosen and confirmed, printed to the PDF driver's
// printer; then the package saved, opened in a fresh document and printed
// again.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>

#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/appsession.h"
#include "dialogs/envimagedialog.h"
#include "dialogs/maildialogs.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/propertiesdialog.h"
#include "document/fennocdoc.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "piececore/units.h"
#include "pointerhand.h"
#include "register/packagelib.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "views/addresspane.h"
#include "views/mainview.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;

// Print settings: the mail selection switch and its button.
constexpr int IDC_SELECT_MAILS = 1129;
constexpr int IDC_SELECT_MAILS_BUTTON = 1119;

// A4 and the 233 x 296 mm envelope sheet, in points.
constexpr double kA4Width = 595.28;
constexpr double kA4Length = 841.89;
constexpr double kEnvelopeWidth = 2330 * 72 / 254.0;
constexpr double kEnvelopeLength = 2960 * 72 / 254.0;

// The address list as the user's spreadsheet has it: "氏名,住所" then one
// row per person.
struct Person {
    const char* name;
    const char* address;
};
constexpr char kHeader[] = "氏名,住所";
constexpr Person kPeople[] = {
    {"山田太郎", "東京都港区"}, {"鈴木花子", "大阪市北区"}, {"佐藤一郎", "札幌市中央区"}};
constexpr int kPeopleCount = static_cast<int>(std::size(kPeople));
// The user leaves the second person out of the run.
constexpr int kLeftOut = 1;

// An encoding the spreadsheet saves the list in: the converter's name for
// it and its entry's text id in the file chooser's encoding list.
struct Encoding {
    const char* name;
    const char* converter;
    UINT entry;
};
void PrintTo(const Encoding& encoding, std::ostream* out) {
    *out << encoding.name;
}
constexpr Encoding kShiftJis{"ShiftJIS", "CP932", 149};
constexpr Encoding kUtf8{"UTF8", "UTF-8", 182};

// The UTF-8 text in the encoding the converter names; empty when a
// character has no code there.
std::string Encode(const std::string& text, const char* converter) {
    const iconv_t cd = iconv_open(converter, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = text;
    std::string out(4 * text.size(), '\0');
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const bool done = iconv(cd, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!done) return {};
    out.resize(out.size() - toLeft);
    return out;
}

class RoadAddressList : public FreshStart, public testing::WithParamInterface<Encoding> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letter.pdf", 1));
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "form.pdf", 1));
        std::string csv = std::string(kHeader) + "\n";
        for (const Person& person : kPeople) {
            csv += std::string(person.name) + "," + person.address + "\n";
        }
        const std::string saved = Encode(csv, GetParam().converter);
        ASSERT_FALSE(saved.empty()) << GetParam().converter;
        // Shift_JIS differs from UTF-8 in the names' bytes.
        ASSERT_EQ(saved == csv, std::string_view(GetParam().converter) == kUtf8.converter);
        testsupport::WriteFile(m_dir.path() / "addresses.csv", saved);
    }

    void MakeAddressListDocument() {
        FreshStart::MakeAddressListDocument(m_dir.path() / "letter.pdf",
                                            m_dir.path() / "addresses.csv",
                                            langres::WxString(GetParam().entry));
    }

    // The top of the form image's page, where its line is, dragged into the
    // selection and pasted at its size on the front panel.
    void PlaceFormImage() {
        ChooseFile(m_dir.path() / "form.pdf", [] {
            ClickOk<dialogs::CSelectEnvBackGroundImageDlg>(
                [](dialogs::CSelectEnvBackGroundImageDlg& dialog) {
                    wxWindow& preview = *dialog.FindWindow(langres::WindowId(dialogs::IDC_PREVIEW));
                    const DBLRECT box = dialog.Model().Selection().GetBoundRect();
                    // The selection taken by its middle, its top-left
                    // corner brought to where its middle was.
                    const wxPoint middle(static_cast<int>(box.x + box.width / 2),
                                         static_cast<int>(box.y + box.height / 2));
                    const wxPoint to =
                        middle - wxPoint(static_cast<int>(box.x), static_cast<int>(box.y));
                    ASSERT_TRUE(WaitUntilShownOnDisplay(preview));
                    ASSERT_TRUE(DragByHand({preview.ClientToScreen(middle),
                                            preview.ClientToScreen((middle + to) / 2),
                                            preview.ClientToScreen(to)}))
                        << "the display took no pointer input";
                });
        });
        ClickRibbonButton(*m_frame, ID_IMPORT_FORM_IMAGE);
        Settle();
    }

    // The address block of the first column drawn on the front panel with
    // the tool (the main view's tools place address blocks only).
    void PlaceAddressBlock() {
        ClickRibbonButton(*m_frame, ID_TOOL_ADDRESS_BLOCK);
        DragOnPage(*m_frame->GetMainView(), {MMTOPIXEL96(20, true), MMTOPIXEL96(20, true)},
                   {MMTOPIXEL96(150, true), MMTOPIXEL96(50, true)});
    }

    // The PDF the driver's printer wrote for a print of the chosen mails
    // confirmed (empty: none); the texts of the boxes that showed meanwhile.
    fs::path PrintChosenMails(std::vector<std::string>& boxes) {
        const fs::path documents = win32::LocationPath(win32::Location::Documents);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(documents, ec))
            fs::remove(entry.path(), ec);
        const BoxCatcher catcher;
        m_confirmed = -1;
        WhenOpens<dialogs::CPrintSetDialog>([this](dialogs::CPrintSetDialog& settings) {
            CheckByHand(settings, IDC_SELECT_MAILS, true);
            ClickOk<dialogs::SelectPrintMailDialog>([](dialogs::SelectPrintMailDialog& selection) {
                ClickMailRow(selection, kLeftOut);
            });
            ClickEnabled(settings, IDC_SELECT_MAILS_BUTTON);
            ClickOk<dialogs::ConfirmPrintMailDialog>(
                [this](dialogs::ConfirmPrintMailDialog& shown) {
                    m_confirmed = shown.Model().GetRowCount();
                });
            ClickEnabled(settings, wxID_OK);
        });
        ClickRibbonButton(*m_frame, ID_FILE_PRINT);
        Settle();
        boxes = catcher.texts;
        for (const auto& entry : fs::directory_iterator(documents, ec)) {
            if (entry.path().extension() == ".pdf") return entry.path();
        }
        return {};
    }

    // Each printed mail: its letter on A4, then its envelope with its
    // person's name and the form image's line.
    void ExpectChosenMails(const fs::path& printed) {
        const testsupport::PdfFacts pdf = testsupport::ReadPdf(printed);
        EXPECT_EQ(m_confirmed, kPeopleCount - 1);
        ASSERT_EQ(pdf.pages, 2 * (kPeopleCount - 1));
        int page = 0;
        for (int person = 0; person < kPeopleCount; ++person) {
            if (person == kLeftOut) continue;
            SCOPED_TRACE(kPeople[person].name);
            EXPECT_NEAR(pdf.sizes[page].first, kA4Width, 0.5);
            EXPECT_NEAR(pdf.sizes[page].second, kA4Length, 0.5);
            EXPECT_NE(pdf.texts[page].find("Page 1"), std::string::npos) << pdf.texts[page];
            ++page;
            const std::string& envelope = pdf.texts[page];
            EXPECT_NEAR(pdf.sizes[page].first, kEnvelopeWidth, 0.5);
            EXPECT_NEAR(pdf.sizes[page].second, kEnvelopeLength, 0.5);
            for (int other = 0; other < kPeopleCount; ++other) {
                EXPECT_EQ(envelope.find(kPeople[other].name) != std::string::npos, other == person)
                    << kPeople[other].name << " in: " << envelope;
            }
            EXPECT_GT(FormImageLinePixels(printed, page), 0);
            ++page;
        }
    }

    // The dark pixels where the form image's line lies on the envelope: the
    // cut's top-left corner pasted in the middle of the front panel, below
    // the address block.
    static int FormImageLinePixels(const fs::path& printed, int page) {
        constexpr double kDpi = 100;
        const testsupport::PdfPicture picture = testsupport::RenderPdfPage(printed, page, kDpi);
        const auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
        int dark = 0;
        for (int y = px(154); y < std::min(px(166), picture.height); ++y) {
            for (int x = px(75); x < std::min(px(100), picture.width); ++x) {
                if ((picture.At(x, y) & 0xFF) < 0x80) ++dark;
            }
        }
        return dark;
    }

    int m_confirmed = -1;
};

TEST_P(RoadAddressList, ChosenMailsPrintWithTheirAddressesBeforeAndAfterTheSavedPackage) {
    ASSERT_NO_FATAL_FAILURE(MakeAddressListDocument());
    ASSERT_EQ(Document().State().m_nDocPattern, DOCPATTERNTYPE_ADDRESS_LIST);
    ASSERT_EQ(CFennocDoc::GetDocument()->Addresses().GetList().GetRowCount(),
              std::size_t{kPeopleCount});
    // The chain ends editing the front panel, in the main view too, with
    // the addresses listed beside it.
    EXPECT_EQ(m_frame->GetMainView()->GetEditMode(), EDITMODE_FRONT);
    EXPECT_EQ(m_frame->GetAddressView()->GetList().GetItemCount(), kPeopleCount);
    ASSERT_NO_FATAL_FAILURE(ChoosePrinter(*m_frame, PdfDriverPrinter()));
    ASSERT_NO_FATAL_FAILURE(PlaceFormImage());
    ASSERT_NO_FATAL_FAILURE(PlaceAddressBlock());
    windowtest::SaveScreenshot(*m_frame, "road-addresslist-marks");
    ASSERT_EQ(Document().MarkSet().GetMarks().size(), 1u);
    // The envelope composed of the areas becomes the envelope page of one
    // mail per address.
    ClickRibbonButton(*m_frame, ID_CREATE_ENVELOPE_IMAGE);
    Settle();
    ASSERT_EQ(Document().Pages().GetGroupCount(), std::size_t{kPeopleCount});

    std::vector<std::string> boxes;
    {
        SCOPED_TRACE("first print");
        const fs::path printed = PrintChosenMails(boxes);
        EXPECT_EQ(boxes, std::vector<std::string>{});
        ExpectChosenMails(printed);
    }

    const fs::path package = m_dir.path() / "addresses.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, package));

    // The user quits, starts again, opens the package and prints it again.
    {
        const BoxCatcher closing;
        m_frame->Close();
        Settle();
        EXPECT_EQ(closing.texts, std::vector<std::string>{});
    }
    m_session.reset();
    Settle();
    ASSERT_NO_FATAL_FAILURE(Start());
    CancelStartChain(*m_session);
    {
        const BoxCatcher opening;
        ChooseFile(package);
        ClickRibbonButton(*m_frame, ID_FILE_OPEN);
        Settle();
        EXPECT_EQ(opening.texts, std::vector<std::string>{});
    }
    ASSERT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));
    EXPECT_EQ(Document().MarkSet().GetMarks().size(), 1u);
    {
        SCOPED_TRACE("print of the opened package");
        const fs::path printed = PrintChosenMails(boxes);
        EXPECT_EQ(boxes, std::vector<std::string>{});
        ExpectChosenMails(printed);
    }
}

INSTANTIATE_TEST_SUITE_P(ShiftJisAndUtf8, RoadAddressList, testing::Values(kShiftJis, kUtf8),
                         [](const testing::TestParamInfo<Encoding>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
