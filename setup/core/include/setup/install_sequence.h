// The install sequence of the first install, run on the progress dialog's
// worker thread: the runtime, the PDF driver and the application package.
#pragma once

#include <string>

#include "setup/context.h"

namespace setup {

// The progress dialog as the sequence reaches it. Each call returns when the
// dialog has handled it on its own thread.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Step(int step) = 0;
    // Before the application step: the dialog steps aside for the installer's
    // own interface (after a short pause in which step 3 shows).
    virtual void StepAside() = 0;
    // The restart question; true for yes.
    virtual bool AskRestart(const std::u16string& caption, const std::u16string& text) = 0;
    // success false with step 0 current shows the error message; with step 3
    // current only when the setup itself could not run the installer.
    virtual void Finish(bool success, bool showError) = 0;
};

// Returns the application step's result, or the runtime step's when that
// step stopped the installation.
int RunInstallSequence(SetupContext& context, int row, ProgressSink& progress);

}  // namespace setup
