// The frame driver's answers to modal windows opened inside each other, and
// its bound on a window nobody answers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <optional>
#include <string>
#include <vector>

#include "framedriver.h"
#include "guitest/windowtest.h"

namespace {

using framedriver::BoxCatcher;
using framedriver::ModalWindows;

// A box that opens while another is up is closed first; the outer one, its
// loop active again, after it.
TEST(FrameDriver, ClosesBoxesOpenedInsideEachOtherInnermostFirst) {
    const ModalWindows modal;
    std::optional<BoxCatcher> boxes;
    wxGenericMessageDialog outer(nullptr, "outer", "driver");
    outer.CallAfter([&boxes] {
        wxGenericMessageDialog inner(nullptr, "inner", "driver");
        boxes.emplace();
        EXPECT_EQ(inner.ShowModal(), wxID_OK);
    });
    EXPECT_EQ(outer.ShowModal(), wxID_OK);
    ASSERT_TRUE(boxes.has_value());
    EXPECT_EQ(boxes->texts, (std::vector<std::string>{"inner", "outer"}));
}

// A window that nobody answers fails the test, named, and is ended.
TEST(FrameDriver, EndsAWindowNobodyAnswersWithAFailure) {
    const ModalWindows modal(std::chrono::seconds(1));
    wxDialog dialog(nullptr, wxID_ANY, "unanswered");
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.ShowModal(), "\"unanswered\"");
    EXPECT_EQ(result, windowtest::kStillOpen);
}

}  // namespace
