// Fakes of what the document calls outside the document model: the frame,
// the views, a progress runner that runs the job and waits for its end
// message, and message boxes that answer as the test scripted.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/csvload.h"
#include "document/docservices.h"
#include "document/fennocdoc.h"
#include "win32/msgbox.h"
#include "win32/window.h"

namespace doc_test {

// An entry of the platform's target printers.
inline PRINTER_INFO_MINIMUM TargetPrinter(std::u16string_view name, std::u16string_view driver,
                                          std::u16string_view port = {}, DWORD status = 0) {
    PRINTER_INFO_MINIMUM entry{};
    name.copy(entry.printerName, name.size());
    driver.copy(entry.driverName, driver.size());
    port.copy(entry.portName, port.size());
    entry.status = status;
    return entry;
}

// The document prints to printer, of driver, as when the user chose it from
// the target printers; the profile's unit and enclosure limit stay.
inline void UsePrinter(CFennocDoc& document, std::u16string_view printer,
                       std::u16string_view driver) {
    const PRINTER_INFO_MINIMUM entry = TargetPrinter(printer, driver);
    const APPPROFILEINFO& profile = document.Printing().GetAppProfile();
    document.Printing().ChoosePrinter({std::u16string(printer), std::u16string(driver),
                                       profile.lengthUnit, profile.maxEnclosurePages},
                                      &entry);
}

class FakeFrame final : public IDocFrame {
public:
    bool PromptPackageFileName(std::u16string& name, bool) override {
        proposedNames.push_back(name);
        if (promptAnswer.empty()) return false;
        name = promptAnswer;
        return true;
    }

    std::u16string promptAnswer;  // empty: the dialog is cancelled
    std::vector<std::u16string> proposedNames;
};

class FakeViews final : public IDocViews {
public:
    void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* info) override {
        hints.push_back(hint);
        if (hint == HINT_CONTENT_LOADED) {
            const auto* loaded = std::get_if<const ContentLoaded*>(&info->GetPayload());
            if (loaded != nullptr && *loaded != nullptr) contents.push_back(**loaded);
        }
        if (onHint) onHint(hint);
    }
    void AttachSideViews() override {}

    std::vector<UPDATEHINT> hints;
    std::function<void(UPDATEHINT)> onHint;  // what the views read as a hint arrives
    std::vector<ContentLoaded> contents;     // of each HINT_CONTENT_LOADED
};

// Runs the task and pumps this thread until the job's end message came (a
// minute unless told otherwise, far above a task's time on a busy machine:
// a dialog that would never close counts as hung).
class FakeProgressRunner final : public IProgressRunner, public win32::WindowHandler {
public:
    FakeProgressRunner();
    ~FakeProgressRunner() override;
    FakeProgressRunner(const FakeProgressRunner&) = delete;
    FakeProgressRunner& operator=(const FakeProgressRunner&) = delete;

    bool Run(PROGRESSTASK task, void* param, bool showCancel, bool marquee,
             void** resultData) override;
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    int runs = 0;
    bool hung = false;            // the last run saw no end message
    std::function<void()> onRun;  // called as each run starts
    std::chrono::seconds timeout{60};

private:
    HWND m_hwnd = nullptr;
    bool m_ended = false;
    bool m_success = false;
    void* m_data = nullptr;
};

// The busy cursor: how deeply it is on now and how often it began.
class CountingWaitCursor final : public IWaitCursor {
public:
    void BeginWaitCursor() override {
        ++depth;
        ++begins;
    }
    void EndWaitCursor() override { --depth; }

    int depth = 0;
    int begins = 0;
};

class FakeMessageBox final : public IMessageBox {
public:
    int ShowErrorMessage(int category, int code) override {
        errors.emplace_back(category, code);
        if (whileShown) whileShown();
        return 1;
    }
    int ShowWarningMessage(int category, int code) override {
        return ShowErrorMessage(category, code);
    }
    Answer AskYesNoCancel(UINT) override {
        ++questions;
        return answer;
    }
    int ShowText(const std::u16string& text, UINT style) override {
        texts.emplace_back(text, style);
        return textAnswer;
    }

    std::vector<std::pair<int, int>> errors;
    // Runs while an error box is shown, as the user's time before answering.
    std::function<void()> whileShown;
    Answer answer = Answer::Cancel;
    int questions = 0;
    // The boxes of the caller's text, with their styles, and the button each
    // answers with.
    std::vector<std::pair<std::u16string, UINT>> texts;
    int textAnswer = IDOK;
};

// The error boxes as their codes, in a list the owner keeps beside its
// other prompts.
class ErrorCodeLog final : public IMessageBox {
public:
    explicit ErrorCodeLog(std::vector<int>& codes) : m_codes(codes) {}
    // Its owner's list goes with the owner.
    ErrorCodeLog(const ErrorCodeLog&) = delete;
    ErrorCodeLog& operator=(const ErrorCodeLog&) = delete;
    int ShowErrorMessage(int /*category*/, int code) override {
        m_codes.push_back(code);
        return 1;
    }
    int ShowWarningMessage(int category, int code) override {
        return ShowErrorMessage(category, code);
    }
    Answer AskYesNoCancel(UINT /*textId*/) override { return Answer::Cancel; }
    int ShowText(const std::u16string& /*text*/, UINT /*style*/) override { return IDCANCEL; }

private:
    std::vector<int>& m_codes;
};

}  // namespace doc_test
