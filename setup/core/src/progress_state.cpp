/*
 * Maps each install step from 0 to 3 to a fixed gauge position, a current product and a set of
 * disabled products; Step copies that step's row and ignores any other step number.
 */
#include "setup/progress_state.h"

namespace setup {
namespace {

struct StepView {
    int position;
    int current;  // -1: the current product stays
    std::array<bool, ProgressState::kProducts> disabled;
};

constexpr StepView kSteps[] = {
    {25, 0, {false, false, false}},
    {50, -1, {true, false, false}},
    {75, 1, {true, false, false}},
    {100, 2, {true, true, false}},
};

}  // namespace

void ProgressState::Step(int step) {
    if (step < 0 || step > 3) return;
    const StepView& view = kSteps[step];
    m_position = view.position;
    // Step 1 has no current product of its own, so the one set by the earlier step stays red while
    // it is disabled.
    if (view.current >= 0) m_current = view.current;
    m_disabled = view.disabled;
    m_step = step;
}

}  // namespace setup
