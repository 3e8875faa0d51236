// The dialogs that ask for one whole number from 1 to a limit: the position
// the selected pages move to, the position pages from a file are inserted
// at, and the number of enclosure pages per mail of a split. The edit opens
// with 1 selected; the limit holds on OK as when the edit loses the focus.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string_view>

#include "fennocshell/pagenumber.h"

class CNumberEdit;
class wxSpinButton;
class wxSpinEvent;

class CPageNumberDialog : public wxDialog {
public:
    int m_nValue = 0;  // out: 1 to m_nLimit after OK
    int m_nLimit = 0;  // in

    int ShowModal() override;

    [[nodiscard]] CNumberEdit* GetEdit() const { return m_edit; }

protected:
    // The template and the names of its edit and spin control.
    struct Template {
        int id;
        const char* edit;
        const char* spin;
    };
    CPageNumberDialog(wxWindow* parent, Template layout);

    // What OK makes of the text.
    [[nodiscard]] virtual shell::OkResult CheckOk(std::u16string_view text) const;

private:
    void OnInitDialog();
    void OnOK(wxCommandEvent& event);
    // The edit's text shown within 1 to the limit, as on leaving it.
    void HoldWithinLimit();
    void FollowEdit();
    void OnSpin(wxSpinEvent& event);

    CNumberEdit* m_edit = nullptr;
    wxSpinButton* m_spin = nullptr;
};

// Template 355: where the selected pages move, 1 to the enclosure pages.
class CMoveToDialog final : public CPageNumberDialog {
public:
    explicit CMoveToDialog(wxWindow* parent = nullptr);
};

// Template 1201: where pages from a file go, 1 to the enclosure pages + 1.
class CAddToDialog final : public CPageNumberDialog {
public:
    explicit CAddToDialog(wxWindow* parent = nullptr);
};

// Template 511: enclosure pages per mail. The pages of all mails must split
// into mails of that many pages plus one envelope page (message 1204).
class CPageSpecifyDialog final : public CPageNumberDialog {
public:
    explicit CPageSpecifyDialog(wxWindow* parent);

    int m_nTotalPages = 0;  // in

private:
    [[nodiscard]] shell::OkResult CheckOk(std::u16string_view text) const override;
};

// The split's question for enclosure pages per mail, 1 to limit, over
// parent: the count entered, none when cancelled.
std::optional<int> AskPagesPerMail(wxWindow* parent, int limit, int totalPages);
