// The error box shows the pair's text from the language library, the pair
// itself and the application's title, with the icon of the warning flag; the
// boxes' buttons speak the library's language.
#include "fennocshell/errorbox.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/control.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"

namespace {

using windowtest::BoxSeen;
using windowtest::CloseNextBox;

// Converts the library text for id to the toolkit's string type, so it compares directly with what
// a box showed.
wxString Text(UINT id) {
    return langres::ToWx(fennoc::LoadAppString(id));
}

TEST(ErrorBox, ShowsThePairsTextThePairAndTheTitle) {
    // textId is the string each pair should show. Some codes have their own text, while (0,
    // 10006), (0, 0) and (3, 17) all show 19997. The code prints as a signed int, so 0x80070005
    // appears as -2147024891.
    const struct {
        int category;
        int code;
        int textId;
        const char* pair;
    } cases[] = {
        {0, 10009, 10009, "(0, 10009)"},
        {0, 1204, 1204, "(0, 1204)"},
        {0, 10006, 19997, "(0, 10006)"},
        {0, 0, 19997, "(0, 0)"},
        {7, static_cast<int>(0x80070005), 10001, "(7, -2147024891)"},
        {2, 0, 10011, "(2, 0)"},
        {3, 17, 19997, "(3, 17)"},
    };
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    CMessageBoxes boxes(&frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        BoxSeen seen;
        // Queued before the call that opens the box, so it runs inside the box's modal loop and
        // closes it with OK.
        CloseNextBox(seen, wxID_OK);
        EXPECT_EQ(boxes.ShowErrorMessage(c.category, c.code), IDOK);
        const wxString text = Text(static_cast<UINT>(c.textId));
        // A missing string would leave the text empty, and the line below would then check only
        // the pair.
        EXPECT_FALSE(text.empty()) << "string " << c.textId;
        EXPECT_EQ(seen.text, text + "\n" + c.pair);
        EXPECT_EQ(seen.caption, Text(IDS_APP_TITLE));
        EXPECT_FALSE(seen.caption.empty());
        EXPECT_EQ(seen.owner, &frame);
        EXPECT_TRUE(seen.style & wxICON_ERROR);
    }
}

TEST(ErrorBox, WarningShowsTheWarningIcon) {
    BoxSeen seen;
    CloseNextBox(seen, wxID_OK);
    // A temporary with no owner is enough here, since only the style is checked.
    CMessageBoxes(nullptr).ShowWarningMessage(0, 1204);
    EXPECT_TRUE(seen.style & wxICON_WARNING);
    EXPECT_FALSE(seen.style & wxICON_ERROR);
}

TEST(ErrorBox, WithoutOwnerTheFirstTopLevelWindowElseTheMainFrameOwnsIt) {
    BoxSeen seen;
    {
        // Only the first frame is shown; the second exists but is not expected to own the box.
        wxFrame first(nullptr, wxID_ANY, "first");
        first.Show();
        wxFrame second(nullptr, wxID_ANY, "second");
        CloseNextBox(seen, wxID_OK);
        CMessageBoxes(nullptr).ShowErrorMessage(0, 1204);
        EXPECT_EQ(seen.owner, &first);
    }
    wxTheApp->ProcessIdle();  // the frames' deletion
    // Clears any owner frame set earlier, so the owner below comes only from the next call.
    SetMessageOwnerFrame(nullptr);
    wxFrame frame(nullptr, wxID_ANY, "main");
    frame.Show();
    SetMessageOwnerFrame(&frame);
    CloseNextBox(seen, wxID_OK);
    // The free function, given no owner, falls back to the frame set just above.
    ShowMessageById(IDS_APP_TITLE, nullptr, 0);
    EXPECT_EQ(seen.owner, &frame);
    // Reset because the frame is destroyed when the test ends; a later box must not find it.
    SetMessageOwnerFrame(nullptr);
}

TEST(ErrorBox, TheDocumentsQuestionAnswersWithTheButtonPressed) {
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    CMessageBoxes boxes(&frame);
    const struct {
        int button;
        IMessageBox::Answer answer;
    } cases[] = {{wxID_YES, IMessageBox::Answer::Yes},
                 {wxID_NO, IMessageBox::Answer::No},
                 {wxID_CANCEL, IMessageBox::Answer::Cancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        BoxSeen seen;
        CloseNextBox(seen, c.button);
        EXPECT_EQ(boxes.AskYesNoCancel(IDS_APP_TITLE), c.answer);
        EXPECT_EQ(seen.text, Text(IDS_APP_TITLE));
        EXPECT_TRUE(seen.style & wxICON_QUESTION);
        EXPECT_TRUE(seen.style & wxCANCEL);
    }
    // After the questions, the same boxes object still gives its error box the frame as owner.
    BoxSeen seen;
    CloseNextBox(seen, wxID_OK);
    EXPECT_EQ(boxes.ShowErrorMessage(0, 10009), IDOK);
    EXPECT_EQ(seen.owner, &frame);
}

TEST(ErrorBox, AnOkCancelQuestionAnswersWithTheButtonPressed) {
    for (const auto& [button, result] :
         {std::pair{wxID_OK, IDOK}, std::pair{wxID_CANCEL, IDCANCEL}}) {
        SCOPED_TRACE(button);
        BoxSeen seen;
        CloseNextBox(seen, button);
        // The MB_ flags become the toolkit's OK and Cancel buttons, and the pressed button comes
        // back as IDOK or IDCANCEL.
        EXPECT_EQ(ShowMessageById(IDS_APP_TITLE, nullptr, MB_OKCANCEL | MB_ICONQUESTION), result);
        EXPECT_TRUE(seen.style & wxOK);
        EXPECT_TRUE(seen.style & wxCANCEL);
        EXPECT_FALSE(seen.style & wxYES_NO);
        // The question icon the caller asked for, not the information one.
        EXPECT_TRUE(seen.style & wxICON_QUESTION);
        EXPECT_FALSE(seen.style & wxICON_INFORMATION);
    }
    // Without an icon asked for, an information box.
    BoxSeen seen;
    CloseNextBox(seen, wxID_OK);
    EXPECT_EQ(ShowMessageById(IDS_APP_TITLE, nullptr, MB_OK), IDOK);
    EXPECT_TRUE(seen.style & wxICON_INFORMATION);
}

// What is said while no language library is loaded: the caption and text
// as they stand, and the toolkit's own button text.
TEST(ErrorBox, AFixedTextShowsWithoutALanguageLibrary) {
    // The current library is unset only for this one box and restored before any check runs, so
    // later tests get it back.
    langres::LangResources* const loaded = langres::Current();
    langres::SetCurrent(nullptr);
    BoxSeen seen;
    wxString button;
    // A custom hook replaces CloseNextBox so that the OK button's label can be read as well.
    windowtest::OnNextModal<wxGenericMessageDialog>([&](wxGenericMessageDialog& box) {
        seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(), box.GetParent()};
        const wxWindow* ok = box.FindWindow(wxID_OK);
        // RemoveMnemonics strips the accelerator marker, so the label compares as plain text; a
        // missing OK button gives an empty string.
        button = ok != nullptr ? wxControl::RemoveMnemonics(ok->GetLabel()) : wxString();
        box.EndModal(wxID_OK);
    });
    CMessageBoxes(nullptr).ShowFixedText("Message", "Can not find resource dll!");
    langres::SetCurrent(loaded);
    EXPECT_EQ(seen.caption, "Message");
    EXPECT_EQ(seen.text, "Can not find resource dll!");
    EXPECT_TRUE(seen.style & wxICON_INFORMATION);
    EXPECT_FALSE(seen.style & wxCANCEL);
    EXPECT_EQ(button, "OK");
}

// The error box and the document's question in both languages: the
// library's words on the buttons, and the looks of the golden images.
TEST(ErrorBox, BoxesShowTheLibrarysButtonTextsInBothLanguages) {
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    CMessageBoxes boxes(&frame);
    // Each language pass shows both boxes. The Japanese object is constructed only in the ja pass,
    // and since the optional lives inside the loop, it is destroyed at the end of that pass.
    for (const char* language : {"en", "ja"}) {
        std::optional<windowtest::Japanese> japanese;
        if (std::string(language) == "ja") {
            japanese.emplace();
            ASSERT_TRUE(japanese->IsReady());
        }
        const struct {
            std::string name;
            // Each button id is paired with the library string id of the label it should show.
            std::vector<std::pair<int, UINT>> buttons;  // id, text
            std::function<void()> show;
        } cases[] = {
            {"errorbox", {{wxID_OK, 35305}}, [&] { boxes.ShowErrorMessage(0, 10009); }},
            {"question",
             {{wxID_YES, 35311}, {wxID_NO, 35312}, {wxID_CANCEL, 35302}},
             [&] { boxes.AskYesNoCancel(IDS_SAVE_CHANGES); }},
        };
        for (const auto& c : cases) {
            const std::string name = c.name + "-" + language;
            SCOPED_TRACE(name);
            std::vector<wxString> shown;
            std::string difference;
            windowtest::OnNextModal<wxGenericMessageDialog>([&](wxGenericMessageDialog& box) {
                for (const auto& [id, text] : c.buttons) {
                    wxWindow* button = box.FindWindow(id);
                    shown.push_back(button != nullptr ? button->GetLabel() : wxString());
                }
                // An empty difference means the box matched its golden image, named for the box
                // and the language, such as 'question-ja'.
                difference = windowtest::CompareWindowWithGolden(box, name);
                // Cancel also closes the error box; the answer returned is not checked here.
                box.EndModal(wxID_CANCEL);
            });
            c.show();
            std::vector<wxString> expected;
            // Labels are compared as returned, accelerator markers included, unlike the fixed-text
            // case above.
            for (const auto& [id, text] : c.buttons) expected.push_back(langres::WxString(text));
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(difference, "");
        }
    }
}

}  // namespace
