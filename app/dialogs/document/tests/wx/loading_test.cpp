// Every document dialog loads from the language library in English and
// Japanese with the controls it is built from, nothing clipped or
// overlapping, and looks as its golden image.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/envimagedialog.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/traysettingdialog.h"
#include "fakes.h"
#include "guitest/windowtest.h"

namespace {

using namespace dialogs;

// One dialog made by make, with the resource ids of its controls and a label
// whose text shows the language.
struct DialogCase {
    // Chooses the dialog in Make and names both the golden image and the test instance.
    std::string name;
    std::vector<UINT> controls;
    // The string id the label must show in the current language; 0 means the label shows the
    // model's text.
    UINT label;
    UINT labelText;
};

class Loaded : public testing::TestWithParam<DialogCase> {
protected:
    // Made fresh for each dialog; the models outlive it.
    std::unique_ptr<DocumentDialog> Make(const std::string& name) {
        if (name == "tray") {
            // Set before the dialog is built, so the loaded dialog already shows it.
            tray.m_strPaperText = u"A4";
            auto dialog = std::make_unique<CTraySettingDialog>(tray, traySource, messages);
            return dialog->Create(nullptr) ? std::move(dialog) : nullptr;
        }
        if (name == "new")
            return Created<CNewDialog>(newDocument, langres::Current()->IsJapanese(), messages);
        if (name == "mailtype") return Created<CSelMailTypeDialog>(mailType);
        if (name == "mailform") return Created<CSelMailFormType>(mailForm);
        if (name == "mailspecify") return Created<CSelMailSpecifyDialog>(mailSpecify);
        if (name == "pagespecify") return Created<CSelPageSpecifyDialog>(pageSpecify);
        if (name == "confirmenc") return Created<CConfirmEncDialog>();
        if (name == "detailvm") return Created<CDetailVmDialog>();
        if (name == "guidance") return Created<CMailFormGuidanceDlg>();
        envImage.m_pageSize = {500, 400};
        return Created<CSelectEnvBackGroundImageDlg>(envImage, blankPage);
    }

    template <class Dialog, class... Args>
    static std::unique_ptr<DocumentDialog> Created(Args&&... args) {
        auto dialog = std::make_unique<Dialog>(std::forward<Args>(args)...);
        return dialog->Create(nullptr) ? std::move(dialog) : nullptr;
    }

    // Checks that each listed control exists, that the label shows the expected text, that there
    // are no layout faults, and that the dialog matches the "<name>-<language>" golden image.
    void ExpectLoaded(const std::string& language) {
        const DialogCase& c = GetParam();
        std::unique_ptr<DocumentDialog> dialog = Make(c.name);
        ASSERT_NE(dialog, nullptr);
        for (UINT id : c.controls)
            EXPECT_NE(dialog->FindWindow(langres::WindowId(id)), nullptr) << id;
        auto* label = dialog->Control<wxStaticText>(c.label);
        ASSERT_NE(label, nullptr);
        // A label of no string shows the model's text (the zoom).
        EXPECT_EQ(label->GetLabel(), c.labelText != 0 ? langres::WxString(c.labelText) : "25%");
        EXPECT_FALSE(label->GetLabel().empty());
        EXPECT_EQ(windowtest::LayoutFaults(*dialog), std::vector<std::string>());
        EXPECT_EQ(windowtest::CompareWindowWithGolden(*dialog, c.name + "-" + language), "");
        windowtest::Dispose(*dialog);
    }

    windowtest::ScriptedMessages messages;
    fakes::TraySource traySource;
    CTraySettingModel tray;
    CNewDialogModel newDocument;
    CSelMailTypeModel mailType;
    CCardChoiceModel mailForm = MakeMailFormTypeModel();
    CCardChoiceModel mailSpecify = MakeMailSpecifyModel();
    CCardChoiceModel pageSpecify = MakePageSpecifyModel();
    CSelectEnvBackGroundImageModel envImage;
    BlankPagePreview blankPage;
};

TEST_P(Loaded, InEnglish) {
    ExpectLoaded("en");
}

TEST_P(Loaded, InJapanese) {
    // Switches to Japanese for this test; IsReady fails the test if the language cannot be loaded.
    windowtest::Japanese japanese;
    ASSERT_TRUE(japanese.IsReady());
    ExpectLoaded("ja");
}

// Each case runs once per language, and the generator names the instances by the case name, such
// as InEnglish/tray.
INSTANTIATE_TEST_SUITE_P(
    DocumentDialogs, Loaded,
    testing::Values(
        DialogCase{
            "tray",
            {9101, 9102, 9103, 9104, 9105, 9106, 9107, 9108, 9109, 9110, 9115, 9116, 9117, 9118},
            9117,
            45002},
        DialogCase{"new",
                   {1006, 1009, 1003, 1008, 1101, 1102, 1007, 1103, 1104, 40022, 1126, 1127, 1149},
                   1149,
                   45098},
        DialogCase{"mailtype", {40026, 40020, 40021, 1129, 1130, 3}, 1129, 45022},
        DialogCase{"mailform", {40025, 1125, 40019, 1134, 1135, 1136, 1137, 1119}, 1136, 45033},
        DialogCase{"mailspecify", {1111, 1112, 1113, 1138, 1139, 1140, 1141, 1110}, 1111, 45040},
        DialogCase{"pagespecify", {1115, 1117, 1116, 1142, 1143, 1114}, 1143, 45052},
        DialogCase{"confirmenc", {1211, 1108, 370}, 1211, 45060},
        DialogCase{"detailvm", {40024, 1128, 1120}, 40024, 45070},
        DialogCase{"guidance", {1126, 1145, 1146, 1147, 1148}, 1148, 45084},
        DialogCase{
            "envimage",
            {32969, 32970, 32971, 32968, 1106, 32951, 32952, 32953, 32954, 32955, 32980, 32983},
            1106,
            0}),
    [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

}  // namespace
