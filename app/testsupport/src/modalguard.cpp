#include "guitest/modalguard.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace windowtest {

namespace {

// The living expectations, oldest first.
std::vector<ExpectModal*>& Expectations() {
    static std::vector<ExpectModal*> living;
    return living;
}

}  // namespace

std::string KindName(const std::type_info& kind) {
    const char* mangled = kind.name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name != nullptr ? name.get() : mangled;
}

ExpectModal::ExpectModal(std::function<bool(wxDialog&)> matches) : m_matches(std::move(matches)) {
    Expectations().push_back(this);
}

ExpectModal::~ExpectModal() {
    std::erase(Expectations(), this);
}

int ModalGuard::Enter(wxDialog* dialog) {
    const bool judged = std::ranges::find(m_open, dialog) != m_open.end();
    m_open.push_back(dialog);
    if (judged) return wxID_NONE;
    // A matcher may arm or drop an expectation: it runs over a copy.
    const std::vector<ExpectModal*> living = Expectations();
    if (std::ranges::any_of(living, [dialog](ExpectModal* e) { return e->m_matches(*dialog); })) {
        return wxID_NONE;
    }
    ADD_FAILURE() << "a modal window the test did not expect opened: " << DescribeModal(*dialog);
    // Ended from its own loop, so that the hooks that saw it open see it
    // go and the code that opened it goes on as after a cancel.
    dialog->CallAfter([dialog] {
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    return wxID_NONE;
}

void ModalGuard::Exit(wxDialog* dialog) {
    if (const auto entry = std::ranges::find(m_open, dialog); entry != m_open.end()) {
        m_open.erase(entry);
    }
}

std::string DescribeModal(wxDialog& dialog) {
    std::string text = KindName(typeid(dialog)) + " \"" + dialog.GetTitle().utf8_string() + "\"";
    if (const auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog)) {
        text += " \"" + box->GetMessage().utf8_string() + "\"";
    }
    return text;
}

}  // namespace windowtest
