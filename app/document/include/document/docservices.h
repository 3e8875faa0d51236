// What the document calls outside the document model: the main frame, the
// views, the modal progress dialog and the message boxes. The application
// implements them with its windows; tests implement them with fakes.
#pragma once

#include <string>

#include "asyncbridge/drawjobs.h"
#include "asyncbridge/messages.h"
#include "document/updatehint.h"
#include "piececore/appprofile.h"
#include "vqdlib/types.h"
#include "win32/base.h"

// A task of the progress dialog: starts one queued invoker job that reports
// to the context's window.
using PROGRESSTASK = void (*)(WORKER_CONTEXT context);

// The application profile: keys 0 to 6 of the application ini file.
struct APPPROFILEINFO {
    int lengthUnit = 0;  // 0 millimetres, any other value inches
    int envelopeTray = 4;
    int enclosureTray = 0;
    int enclosureMedia = 1;
    std::u16string printerName;
    std::u16string driverName;
    int maxEnclosurePages = 4;
};

// Runs one job under a modal progress dialog: calls the task with a context
// naming the dialog's window and param, and returns when the job's end
// message closed it: true on success, when *resultData (if given) gets the
// end message's data, valid until the next job ends.
class IProgressRunner {
public:
    virtual bool Run(PROGRESSTASK task, void* param, bool showCancel, bool marquee,
                     void** resultData) = 0;

protected:
    ~IProgressRunner() = default;
};

// The application's message boxes, owned by the main frame: the one way
// the application reports an error.
class IMessageBox {
public:
    // The error box of an error pair (MakeErrorBox with warning 0, in
    // errormessage.h); returns the box's result.
    virtual int ShowErrorMessage(int category, int code) = 0;
    // The same box with the warning icon (warning 1).
    virtual int ShowWarningMessage(int category, int code) = 0;
    enum class Answer { Yes, No, Cancel };
    // A question with Yes, No and Cancel.
    virtual Answer AskYesNoCancel(UINT textId) = 0;
    // A box with the caller's text and the buttons and icon of style (the
    // MB_ constants); the button clicked (IDOK, IDYES, ...).
    virtual int ShowText(const std::u16string& text, UINT style) = 0;

protected:
    ~IMessageBox() = default;
};

// The main frame's services the document uses.
class IDocFrame {
public:
    // The package file dialog: true when the user chose a name, which then
    // replaces name.
    virtual bool PromptPackageFileName(std::u16string& name, bool replace) = 0;

protected:
    ~IDocFrame() = default;
};

// What hears of the document's changes: a hint, with the payload some
// hints carry, for the duration of the call.
class IDocObserver {
public:
    virtual void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* info) = 0;

protected:
    ~IDocObserver() = default;
};

// The frame's views: they hear of every change before the views that
// subscribed later.
class IDocViews : public IDocObserver {
public:
    // The frame's thumbnail and address views join the document.
    virtual void AttachSideViews() = 0;

protected:
    ~IDocViews() = default;
};

// The busy cursor over the application's windows; begin and end nest.
class IWaitCursor {
public:
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

protected:
    ~IWaitCursor() = default;
};

// The busy cursor from construction to destruction; nothing without one.
class ScopedWaitCursor {
public:
    explicit ScopedWaitCursor(IWaitCursor* cursor) : m_cursor(cursor) {
        if (m_cursor != nullptr) m_cursor->BeginWaitCursor();
    }
    ~ScopedWaitCursor() {
        if (m_cursor != nullptr) m_cursor->EndWaitCursor();
    }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    IWaitCursor* m_cursor;
};

// Everything the document is given.
struct DocServices {
    IDocFrame* frame = nullptr;
    IDocViews* views = nullptr;
    IProgressRunner* progress = nullptr;
    IMessageBox* messages = nullptr;
    IWaitCursor* waitCursor = nullptr;
};
