// The setup from start to end: the single-instance rule, the test that
// chooses between the first install and the maintenance, and the loop of
// dialogs on the first-install road.
#pragma once

#include <optional>
#include <string>

#include "setup/context.h"

namespace setup {

// The setup's dialogs as the flow uses them.
class SetupUi {
public:
    virtual ~SetupUi() = default;
    // The language dialog, with a row selected first; the chosen row, or
    // nothing when it was cancelled.
    virtual std::optional<int> ChooseLanguage(int preselectedRow) = 0;
    // The progress dialog, which runs the install sequence; true when it
    // ended with OK.
    virtual bool RunProgress(int row) = 0;
    virtual void ShowError(const std::u16string& caption, const std::u16string& text) = 0;
};

// The uninstall key of the product, under either uninstall location.
bool IsProductInstalled(const std::u16string& productCode);

// Runs the whole setup with the log already open; writes no end line.
// uiLanguage: the user's interface language identifier.
void RunSetup(SetupContext& context, SetupUi& ui, WORD uiLanguage);

}  // namespace setup
