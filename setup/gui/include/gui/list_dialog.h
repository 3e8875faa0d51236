// The progress dialog: lists the three products, runs the install sequence
// on a worker thread and follows its steps. The worker reaches the dialog
// only through calls that run on the dialog's thread while it waits.
//
// Under GTK, hiding a modal dialog ends its modal loop, so the dialog runs a
// loop of its own (other windows disabled meanwhile): it can step aside for
// the installer's interface and stay alive until the sequence finishes.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <functional>
#include <thread>

#include "setup/install_sequence.h"
#include "setup/progress_state.h"

class wxGauge;
class wxStaticText;
class wxEventLoopBase;

namespace setup::gui {

// The work of the dialog's worker thread.
using SequenceRun = std::function<void(ProgressSink&)>;

class CListDialog : public wxDialog, private ProgressSink {
public:
    CListDialog(wxWindow* parent, int row, SequenceRun run);
    ~CListDialog() override;

    // Shows the dialog, runs the sequence and returns when it has finished:
    // true when the dialog ended with OK.
    bool RunProgress();

    const ProgressState& State() const { return m_state; }
    wxGauge& Gauge() { return *m_gauge; }
    // Pause before stepping aside, in milliseconds (tests set 0).
    void SetStepAsidePause(int milliseconds) { m_pause = milliseconds; }

private:
    // ProgressSink, called on the worker thread.
    void Step(int step) override;
    void StepAside() override;
    bool AskRestart(const std::u16string& caption, const std::u16string& text) override;
    void Finish(bool success, bool showError) override;

    // Runs call on the dialog's thread and waits for it.
    template <class Call>
    auto OnDialogThread(Call call);

    void OnInstallStep(int step);
    void OnInstallFinish(bool success, bool showError);

    int m_row;
    SequenceRun m_run;
    ProgressState m_state;
    wxGauge* m_gauge = nullptr;
    std::array<wxStaticText*, ProgressState::kProducts> m_products{};
    wxEventLoopBase* m_loop = nullptr;
    std::thread m_worker;
    bool m_ok = false;
    int m_pause = 500;
};

}  // namespace setup::gui
