// What the progress dialog shows at each step of the install sequence: the
// progress bar's position, the product drawn red and the products greyed
// out. Products: 0 the runtime, 1 the PDF driver, 2 the application.
#pragma once

#include <array>
#include <optional>

namespace setup {

class ProgressState {
public:
    static constexpr int kProducts = 3;

    // Steps 0 to 3; another number changes nothing.
    void Step(int step);

    int Position() const { return m_position; }
    int CurrentStep() const { return m_step; }
    // The product drawn red; none before the first step.
    std::optional<int> Current() const { return m_current; }
    bool Disabled(int product) const { return m_disabled.at(product); }

private:
    int m_position = 0;
    int m_step = 0;
    std::optional<int> m_current;
    std::array<bool, kProducts> m_disabled{};
};

}  // namespace setup
