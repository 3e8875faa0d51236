// The page commands' dialogs from the language library: the head and tail
// page dialogs in both languages with their golden images, and the import
// file dialog's filter.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <utility>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "testsupport/tempdir.h"
#include "views/pagedialogs.h"
#include "win32/text.h"

namespace {

// Each dialog: made from its template, opened with the caller's choice,
// the other side chosen and confirmed.
template <typename Dialog>
void ChooseTheOtherSide(unsigned int firstRadio) {
    // Each preset is opened, the preset radio is checked as shown, the other radio is chosen and
    // OK is pressed; the result must flip the choice.
    for (const int preset : {0, 1}) {
        SCOPED_TRACE(preset);
        Dialog dialog(nullptr);
        // An empty title would mean the template did not load.
        ASSERT_FALSE(dialog.GetTitle().empty());
        dialog.m_nChoice = preset;
        bool presetShown = false;
        const int result = windowtest::RunModal(dialog, [&] {
            // The index of the radio the preset should show as chosen.
            const int shown = preset == 1 ? 1 : 0;
            const auto* radio = dynamic_cast<wxRadioButton*>(
                dialog.FindWindow(static_cast<int>(firstRadio) + shown));
            presetShown = radio != nullptr && radio->GetValue();
            // Picks the other radio. For example, preset 0 selects firstRadio + 1.
            windowtest::SelectRadio(dialog, static_cast<int>(firstRadio) + 1 - shown);
            windowtest::Click(dialog, wxID_OK);
        });
        EXPECT_TRUE(presetShown);
        EXPECT_EQ(result, wxID_OK);
        // OnOK must have stored the radio chosen in the script, the opposite of the preset.
        EXPECT_EQ(dialog.m_nChoice, 1 - preset);
        windowtest::Dispose(dialog);
    }
}

TEST(PageDialogsTest, HeadAndTailDialogsOpenFromTheirTemplates) {
    {
        SCOPED_TRACE("add");
        ChooseTheOtherSide<views::CVmAddToDialog>(views::IDC_VM_ADD_TO_HEAD);
    }
    {
        SCOPED_TRACE("delete");
        ChooseTheOtherSide<views::CVmDeleteDialog>(views::IDC_VM_DELETE_HEAD);
    }
}

// Any id other than the add template makes the delete dialog.
std::unique_ptr<views::CVmPageDialog> MakeDialog(unsigned int id) {
    if (id == views::IDD_VM_ADD_TO) return std::make_unique<views::CVmAddToDialog>(nullptr);
    return std::make_unique<views::CVmDeleteDialog>(nullptr);
}

TEST(PageDialogsTest, TheDialogsSpeakJapaneseWithTheJapaneseLibrary) {
    // The English title is taken before the Japanese library is loaded, as the baseline to differ
    // from.
    const wxString english = views::CVmAddToDialog(nullptr).GetTitle();
    const windowtest::Japanese japanese;
    ASSERT_TRUE(japanese.IsReady());
    for (const unsigned int id : {views::IDD_VM_ADD_TO, views::IDD_VM_DELETE}) {
        SCOPED_TRACE(id);
        const std::unique_ptr<views::CVmPageDialog> dialog = MakeDialog(id);
        EXPECT_FALSE(dialog->GetTitle().empty());
        EXPECT_NE(dialog->GetTitle(), english);
        // Japanese text: characters beyond ASCII.
        EXPECT_FALSE(dialog->GetTitle().IsAscii());
        windowtest::Dispose(*dialog);
    }
}

TEST(PageDialogsTest, TheDialogsLookAsTheirGoldenImagesInBothLanguages) {
    for (const char* language : {"en", "ja"}) {
        // The Japanese library is loaded only for the "ja" pass and unloaded when the iteration
        // ends, so the next English dialog uses English again.
        std::optional<windowtest::Japanese> japanese;
        if (std::string(language) == "ja") {
            japanese.emplace();
            ASSERT_TRUE(japanese->IsReady());
        }
        for (const unsigned int id : {views::IDD_VM_ADD_TO, views::IDD_VM_DELETE}) {
            const std::string name =
                (id == views::IDD_VM_ADD_TO ? "addpages-" : "deletepages-") + std::string(language);
            SCOPED_TRACE(name);
            // Open, as the user sees it: the caller's choice (the head) set.
            const std::unique_ptr<views::CVmPageDialog> dialog = MakeDialog(id);
            std::string difference;
            std::vector<std::string> faults;
            // The comparison and layout check run while the dialog is shown modally, so the window
            // is on screen at full size.
            windowtest::RunModal(*dialog, [&] {
                difference = windowtest::CompareWindowWithGolden(*dialog, name);
                faults = windowtest::LayoutFaults(*dialog);
            });
            // An empty difference means the window matched its golden image.
            EXPECT_EQ(difference, "");
            EXPECT_EQ(faults, std::vector<std::string>());
            windowtest::Dispose(*dialog);
        }
    }
}

TEST(PageDialogsTest, TheImportFilterOffersDocumentsThenAllFiles) {
    const wxArrayString parts =
        wxStringTokenize(views::ImportFileWildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_TRUE(parts[1].Contains("*.pdf"));
    EXPECT_EQ(parts[3], "*");
    for (const int description : {0, 2}) {
        SCOPED_TRACE(description);
        EXPECT_FALSE(parts[static_cast<std::size_t>(description)].empty());
        EXPECT_FALSE(parts[static_cast<std::size_t>(description)].Contains("\n"));
    }
}

// Hands the file chooser (an expected window) to the script once its modal
// loop runs; the toolkit's chooser is not one of the top-level windows.
class ChooserScript final : public wxModalDialogHook, private wxTimer {
public:
    // Registering in the constructor hooks every modal dialog until this object is destroyed.
    explicit ChooserScript(std::function<void(wxFileDialog&)> script)
        : m_script(std::move(script)) {
        Register();
    }
    ~ChooserScript() override { Unregister(); }
    ChooserScript(const ChooserScript&) = delete;
    ChooserScript& operator=(const ChooserScript&) = delete;

protected:
    // Enter runs before the dialog's modal loop starts. Returning wxID_NONE lets it run; the timer
    // then polls every 20 ms.
    int Enter(wxDialog* dialog) override {
        m_chooser = dynamic_cast<wxFileDialog*>(dialog);
        if (m_chooser != nullptr) Start(20);
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {
        Stop();
        m_chooser = nullptr;
    }

private:
    // Waits until the chooser really is modal, then stops the timer before the script runs so it
    // runs only once.
    void Notify() override {
        if (m_chooser == nullptr || !m_chooser->IsModal()) return;
        Stop();
        m_script(*m_chooser);
    }

    std::function<void(wxFileDialog&)> m_script;
    wxFileDialog* m_chooser = nullptr;
    // Declares the file dialog as an expected modal window for the life of this object.
    windowtest::ExpectModal m_expected{windowtest::IsKind<wxFileDialog>};
};

// The one import chooser: the file chosen comes back with what its extra
// control holds; a cancelled choice gives nothing and reads no control.
TEST(PageDialogsTest, TheImportChooserReturnsTheFileAndItsExtraControl) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir / "addresses.csv";
    testsupport::WriteFile(file, "name\r\n");
    // -1 means the take callback never ran.
    int taken = -1;
    const views::ImportFileExtra extra{
        [](wxWindow* parent) -> wxWindow* {
            auto* choice = new wxChoice(parent, wxID_ANY);
            choice->Append("first");
            choice->Append("second");
            choice->SetSelection(0);
            return choice;
        },
        [&taken](wxWindow& control) {
            if (const auto* choice = dynamic_cast<wxChoice*>(&control)) {
                taken = choice->GetSelection();
            }
        }};
    // One pass picks the file and one cancels, against the same extra control.
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        taken = -1;
        bool hadExtra = false;
        const ChooserScript script([&](wxFileDialog& chooser) {
            auto* choice = dynamic_cast<wxChoice*>(chooser.GetExtraControl());
            hadExtra = choice != nullptr;
            // The cancel path closes without touching the control.
            if (!chosen || choice == nullptr) {
                chooser.EndModal(wxID_CANCEL);
                return;
            }
            // Selects entry 1 so the take callback must report 1, not its initial 0.
            choice->SetSelection(1);
            chooser.SetPath(wxString::FromUTF8(file.string()));
            // The chooser reads its folder before the file is chosen.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (chooser.GetPath().empty() && std::chrono::steady_clock::now() < until) {
                wxYield();
                wxMilliSleep(10);
            }
            chooser.EndModal(wxID_OK);
        });
        std::u16string path;
        // A custom wildcard is passed in place of the import filter.
        EXPECT_EQ(views::ChooseImportFile(nullptr, "CSV|*.csv", path, &extra), chosen);
        EXPECT_TRUE(hadExtra);
        // On cancel the path stays the empty string it was declared with.
        EXPECT_EQ(path, chosen ? win32::Utf8ToUtf16(file.string()) : u"");
        // take runs only after OK, so a cancelled pass leaves -1.
        EXPECT_EQ(taken, chosen ? 1 : -1);
    }
}

}  // namespace
