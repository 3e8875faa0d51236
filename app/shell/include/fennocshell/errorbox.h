// The application's message boxes: the error box of an error pair and the
// information boxes, captioned with the application's title. A box without
// an owner given is owned by the first top-level window, else by the main
// frame.
#pragma once

#include <wx/string.h>

#include <string>

#include "document/docservices.h"
#include "win32/base.h"
#include "win32/msgbox.h"

class wxWindow;

// The main frame names itself as the owner of last resort when it is made,
// and null when it goes.
void SetMessageOwnerFrame(wxWindow* frame);

// An information box with the text of the string, plus the buttons given.
int ShowMessageById(UINT textId, wxWindow* owner, UINT flags);
int ShowMessageText(const std::u16string& text, wxWindow* owner, UINT flags);

// The document's message boxes, owned by the window given (the main frame).
class CMessageBoxes final : public IMessageBox {
public:
    explicit CMessageBoxes(wxWindow* owner) : m_owner(owner) {}
    // A dialog made with these boxes owns them once it exists.
    void SetOwner(wxWindow* owner) { m_owner = owner; }

    int ShowErrorMessage(int category, int code) override;
    int ShowWarningMessage(int category, int code) override;
    // With the question icon.
    Answer AskYesNoCancel(UINT textId) override;
    int ShowText(const std::u16string& text, UINT style) override;
    // An information box with OK whose caption and text are shown as they
    // stand: what is said while no language library is loaded.
    void ShowFixedText(const wxString& caption, const wxString& text);

private:
    wxWindow* m_owner;
};
