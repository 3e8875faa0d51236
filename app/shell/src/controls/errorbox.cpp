#include "fennocshell/errorbox.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "document/appresources.h"
#include "document/errormessage.h"
#include "document/resourceids.h"
#include "langres/langres.h"
#include "win32/msgbox.h"

namespace {

// The buttons' texts, as the dialogs of the language library show them.
constexpr UINT IDS_BUTTON_YES = 35311;
constexpr UINT IDS_BUTTON_NO = 35312;

wxWindow*& OwnerFrame() {
    static wxWindow* frame = nullptr;
    return frame;
}

wxWindow* ChooseOwner(wxWindow* owner) {
    if (owner != nullptr) return owner;
    for (wxWindow* window : wxTopLevelWindows) {
        if (!window->IsBeingDeleted()) return window;
    }
    return OwnerFrame();
}

long ToolkitStyle(UINT style) {
    long result = 0;
    switch (style & MB_TYPEMASK) {
        case MB_YESNOCANCEL:
            result = wxYES_NO | wxCANCEL;
            break;
        case MB_YESNO:
            result = wxYES_NO;
            break;
        case MB_OKCANCEL:
            result = wxOK | wxCANCEL;
            break;
        default:
            result = wxOK;
            break;
    }
    switch (style & MB_ICONMASK) {
        case MB_ICONQUESTION:
            return result | wxICON_QUESTION;
        case MB_ICONWARNING:
            return result | wxICON_WARNING;
        case MB_ICONINFORMATION:
            return result | wxICON_INFORMATION;
        default:
            return result | wxICON_ERROR;
    }
}

int BoxResult(int toolkitResult) {
    switch (toolkitResult) {
        case wxID_YES:
            return IDYES;
        case wxID_NO:
            return IDNO;
        case wxID_OK:
            return IDOK;
        default:
            return IDCANCEL;
    }
}

// The system's line breaks are "\r\n"; the toolkit breaks at "\n".
wxString BoxText(const std::u16string& text) {
    wxString shown = langres::ToWx(text);
    shown.Replace("\r\n", "\n");
    return shown;
}

int ShowBox(wxWindow* owner, const wxString& caption, const wxString& text, UINT style) {
    // The generic box is a toolkit dialog like the others, so that it is
    // modal to its owner and drawn by the toolkit on every platform.
    wxGenericMessageDialog box(ChooseOwner(owner), text, caption, ToolkitStyle(style));
    // The buttons speak the language library's language; the toolkit's own
    // while none is loaded.
    if (langres::Current() != nullptr) {
        const wxString cancel = langres::WxString(IDS_BUTTON_CANCEL);
        box.SetOKCancelLabels(langres::WxString(IDS_BUTTON_OK), cancel);
        box.SetYesNoCancelLabels(langres::WxString(IDS_BUTTON_YES),
                                 langres::WxString(IDS_BUTTON_NO), cancel);
    }
    return BoxResult(box.ShowModal());
}

int ShowBox(wxWindow* owner, const std::u16string& caption, const std::u16string& text,
            UINT style) {
    return ShowBox(owner, langres::ToWx(caption), BoxText(text), style);
}

// The error box of the pair; warning 1 shows the warning icon.
int ShowErrorMessage(wxWindow* owner, int warning, int category, int code) {
    const ErrorBox box = MakeErrorBox(warning, category, code);
    return ShowBox(owner, box.caption, box.text, box.style);
}

}  // namespace

void SetMessageOwnerFrame(wxWindow* frame) {
    OwnerFrame() = frame;
}

int ShowMessageById(UINT textId, wxWindow* owner, UINT flags) {
    return ShowMessageText(fennoc::LoadAppString(textId), owner, flags);
}

int ShowMessageText(const std::u16string& text, wxWindow* owner, UINT flags) {
    // An information box, unless the caller asks for another icon.
    const UINT style = (flags & MB_ICONMASK) != 0 ? flags : flags | MB_ICONINFORMATION;
    return ShowBox(owner, fennoc::LoadAppString(IDS_APP_TITLE), text, style);
}

int CMessageBoxes::ShowErrorMessage(int category, int code) {
    return ::ShowErrorMessage(m_owner, 0, category, code);
}

int CMessageBoxes::ShowWarningMessage(int category, int code) {
    return ::ShowErrorMessage(m_owner, 1, category, code);
}

int CMessageBoxes::ShowText(const std::u16string& text, UINT style) {
    return ShowBox(m_owner, fennoc::LoadAppString(IDS_APP_TITLE), text, style);
}

void CMessageBoxes::ShowFixedText(const wxString& caption, const wxString& text) {
    ShowBox(m_owner, caption, text, MB_OK | MB_ICONINFORMATION);
}

IMessageBox::Answer CMessageBoxes::AskYesNoCancel(UINT textId) {
    switch (ShowBox(m_owner, fennoc::LoadAppString(IDS_APP_TITLE), fennoc::LoadAppString(textId),
                    MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return Answer::Yes;
        case IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}
