// The page commands' dialogs from the language library: the head and tail
// page dialogs in both languages with their golden images, and the import
// file dialog's filter.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/tokenzr.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "views/pagedialogs.h"

namespace {

// Each dialog: made from its template, opened with the caller's choice,
// the other side chosen and confirmed.
template <typename Dialog>
void ChooseTheOtherSide(unsigned int firstRadio) {
    for (const int preset : {0, 1}) {
        SCOPED_TRACE(preset);
        Dialog dialog(nullptr);
        ASSERT_FALSE(dialog.GetTitle().empty());
        dialog.m_nChoice = preset;
        bool presetShown = false;
        const int result = windowtest::RunModal(dialog, [&] {
            const int shown = preset == 1 ? 1 : 0;
            const auto* radio = dynamic_cast<wxRadioButton*>(
                dialog.FindWindow(static_cast<int>(firstRadio) + shown));
            presetShown = radio != nullptr && radio->GetValue();
            windowtest::SelectRadio(dialog, static_cast<int>(firstRadio) + 1 - shown);
            windowtest::Click(dialog, wxID_OK);
        });
        EXPECT_TRUE(presetShown);
        EXPECT_EQ(result, wxID_OK);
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

std::unique_ptr<views::CVmPageDialog> MakeDialog(unsigned int id) {
    if (id == views::IDD_VM_ADD_TO) return std::make_unique<views::CVmAddToDialog>(nullptr);
    return std::make_unique<views::CVmDeleteDialog>(nullptr);
}

TEST(PageDialogsTest, TheDialogsSpeakJapaneseWithTheJapaneseLibrary) {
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
            windowtest::RunModal(*dialog, [&] {
                difference = windowtest::CompareWindowWithGolden(*dialog, name);
                faults = windowtest::LayoutFaults(*dialog);
            });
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

}  // namespace
