// The setup from start to end: the single-instance rule, the test that
// chooses between the first install and the maintenance, and the loop of
// dialogs on the first-install road.
#pragma once

#include <optional>
#include <string>

#include "setup/context.h"
#include "setup/install_mgr.h"

namespace setup {

// The setup's dialogs as the flow uses them.
class SetupUi {
public:
    virtual ~SetupUi() = default;
    // The language dialog, with a row selected first; the chosen row, or
    // nothing when it was cancelled.
    virtual std::optional<int> ChooseLanguage(int preselectedRow) = 0;
    // The progress dialog, which runs the install sequence: the sequence's
    // result (install_sequence.h) when the dialog ended with OK, nothing
    // when it did not.
    virtual std::optional<int> RunProgress(int row) = 0;
    // The maintenance dialog of the installed product, in the language of a
    // row: repair or remove, nothing for Cancel.
    virtual std::optional<MaintenanceChoice> ChooseMaintenance(int row) = 0;
    virtual void ShowError(const std::u16string& caption, const std::u16string& text) = 0;
};

// The uninstall key of the product, under either uninstall location.
bool IsProductInstalled(const std::u16string& productCode);

// The setup program's exit status.
inline constexpr int kSetupSucceeded = 0;
inline constexpr int kSetupFailed = 1;
inline constexpr int kSetupCancelled = 2;
inline constexpr int kSetupAlreadyRunning = 3;

// Runs the whole setup with the log already open; writes no end line.
// uiLanguage: the user's interface language identifier. Returns the exit
// status.
int RunSetup(SetupContext& context, SetupUi& ui, WORD uiLanguage);

}  // namespace setup
