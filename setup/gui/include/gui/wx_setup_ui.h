// The setup's dialogs as the flow uses them.
#pragma once

#include "setup/context.h"
#include "setup/setup_flow.h"

namespace setup::gui {

// Implements SetupUi for RunSetup with the toolkit's dialogs. It holds only a reference to the
// setup context, so the context must outlive the object.
class WxSetupUi final : public SetupUi {
public:
    explicit WxSetupUi(SetupContext& context) : m_context(context) {}

    std::optional<int> ChooseLanguage(int preselectedRow) override;
    std::optional<int> RunProgress(int row) override;
    std::optional<MaintenanceChoice> ChooseMaintenance(int row) override;
    void ShowError(const std::u16string& caption, const std::u16string& text) override;

private:
    SetupContext& m_context;
};

}  // namespace setup::gui
