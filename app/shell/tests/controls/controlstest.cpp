/*
 * Installs the language library as the document's string loader for the whole test run, and
 * answers the next modal message box from inside its loop. CloseNextBox only queues work with
 * CallAfter, so it must be called before the call that opens the box.
 */
#include "controlstest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include "document/appresources.h"
#include "langres/langres.h"

namespace {

// The document's texts come from the current language library, as in the
// application.
class StringsFromLibrary final : public ::testing::Environment {
public:
    void SetUp() override { fennoc::SetStringLoader(&langres::String); }
    void TearDown() override { fennoc::SetStringLoader(nullptr); }
};

[[maybe_unused]] const auto* const kStrings =
    ::testing::AddGlobalTestEnvironment(new StringsFromLibrary);

}  // namespace

namespace controls_test {

void CloseNextBox(BoxSeen& seen, int button) {
    wxTheApp->CallAfter([&seen, button] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            // Non-modal message dialogs are passed over, so only a box whose loop is running is
            // read and closed.
            if (box == nullptr || !box->IsModal()) continue;
            seen = {box->GetTitle(), box->GetMessage(), box->GetMessageDialogStyle(),
                    box->GetParent()};
            box->EndModal(button);
            return;
        }
        ADD_FAILURE() << "no message box open";
    });
}

}  // namespace controls_test
