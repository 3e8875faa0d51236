#include <gtest/gtest.h>
#include <wx/gauge.h>

#include "gui/language_pictures.h"
#include "gui/list_dialog.h"
#include "gui/setup_dlg.h"

namespace {

TEST(LanguageDialog, OffersFourPicturesCopiedAtTheirOwnSize) {
    setup::gui::CSetupDlg dialog(nullptr, 2);
    auto& combo = dialog.Combo();
    ASSERT_EQ(combo.GetCount(), 4u);
    EXPECT_EQ(combo.GetSelection(), 2);
    EXPECT_EQ(dialog.Language(), 2);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const setup::gui::ImageItem* item = combo.ItemAt(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->normal.GetWidth(), setup::gui::kPictureWidth);
        EXPECT_EQ(item->width, item->normal.GetWidth());
        EXPECT_EQ(item->height, item->normal.GetHeight());
    }
    EXPECT_EQ(combo.ItemAt(4), nullptr);
}

TEST(ProgressDialog, StaysAliveWhileSteppedAsideUntilTheSequenceFinishes) {
    std::vector<int> stepsSeen;
    setup::gui::CListDialog dialog(nullptr, 0, [](setup::ProgressSink& sink) {
        for (int step = 0; step < 4; ++step) sink.Step(step);
        sink.StepAside();
        sink.Step(3);  // still handled: the dialog's loop goes on while it is hidden
        sink.Finish(true, false);
    });
    dialog.SetStepAsidePause(0);
    EXPECT_TRUE(dialog.RunProgress());
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.Gauge().GetValue(), 100);
    EXPECT_EQ(dialog.State().Current(), 2);
    EXPECT_TRUE(dialog.State().Disabled(1));
}

}  // namespace
