// Test main of the dialogs' tests: the toolkit is started once (on the
// display the test runs on, a virtual one under xvfb-run), in the neutral
// locale.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "testsupport/neutral_locale.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!testsupport::UseNeutralLocale()) return 2;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
