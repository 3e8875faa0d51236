// The modal windows a window test expects. Any other modal window that
// opens fails the running test at once, named, and is ended as though
// cancelled: a wrong result (a refusal, an error box) ends the test instead
// of leaving a window open that nobody answers until the test's time limit.
#pragma once

#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class wxDialog;

namespace windowtest {

// While the object lives, a modal window that matches may open.
class ExpectModal {
public:
    explicit ExpectModal(std::function<bool(wxDialog&)> matches);
    ~ExpectModal();
    ExpectModal(const ExpectModal&) = delete;
    ExpectModal& operator=(const ExpectModal&) = delete;

private:
    friend class ModalGuard;
    std::function<bool(wxDialog&)> m_matches;
};

// Whether the window is of the kind: the matcher of an expectation.
template <class Dialog>
bool IsKind(wxDialog& dialog) {
    if constexpr (std::is_same_v<Dialog, wxDialog>) {
        return true;
    } else {
        return dynamic_cast<Dialog*>(&dialog) != nullptr;
    }
}

// Watches the modal windows that open while it lives (the window tests'
// main keeps one for the whole program): one that no living expectation
// matches is a test failure that names it, and is ended with wxID_CANCEL
// from its own loop at the loop's first turn.
class ModalGuard final : public wxModalDialogHook {
public:
    ModalGuard() { Register(); }
    ~ModalGuard() override { Unregister(); }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    // The windows entered and not yet gone, once for each entry: the
    // toolkit enters a message box twice (its own and the dialog's run).
    std::vector<wxDialog*> m_open;
};

// A kind's name as the source spells it, for failures.
std::string KindName(const std::type_info& kind);

// The window's kind, title and (for a message box) text, for failures.
std::string DescribeModal(wxDialog& dialog);

}  // namespace windowtest
