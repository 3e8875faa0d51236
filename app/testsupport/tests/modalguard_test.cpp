// The window tests' guard against modal windows they did not expect: such a
// window fails the test, named, and is ended at once as though cancelled;
// an expected one is left to the test.
#include "guitest/modalguard.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using windowtest::ExpectModal;
using windowtest::IsKind;

// The box run modally; a test answer, queued behind whatever its opening
// queued, ends it with OK unless it was ended before.
int RunAnsweredLater(wxGenericMessageDialog& box) {
    box.CallAfter([&box] {
        box.CallAfter([&box] {
            if (box.IsModal()) box.EndModal(wxID_OK);
        });
    });
    return box.ShowModal();
}

TEST(ModalGuard, AWindowNoLivingExpectationMatchesFailsNamedAndIsCancelled) {
    const struct {
        const char* name;
        std::function<bool(wxDialog&)> expected;
        bool endedBefore;
        bool refused;
    } cases[] = {
        {"nothing expected", nullptr, false, true},
        {"another kind expected", IsKind<wxFileDialog>, false, true},
        {"its kind expected", IsKind<wxGenericMessageDialog>, false, false},
        {"its kind expected before, not now", IsKind<wxGenericMessageDialog>, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ExpectModal> expected;
        if (c.expected) expected.emplace(c.expected);
        if (c.endedBefore) expected.reset();
        wxGenericMessageDialog box(nullptr, "the box's text", "the box's caption");
        testing::TestPartResultArray failures;
        int result = 0;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            result = RunAnsweredLater(box);
        }
        EXPECT_EQ(result, c.refused ? wxID_CANCEL : wxID_OK);
        ASSERT_EQ(failures.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_THAT(failures.GetTestPartResult(0).message(),
                        testing::HasSubstr("wxGenericMessageDialog \"the box's caption\" "
                                           "\"the box's text\""));
        }
    }
}

}  // namespace
