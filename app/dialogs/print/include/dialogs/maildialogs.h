// The mail selection with its filter, and the print confirmation: windows
// whose lists show the models' tables without copying them.
#pragma once

#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/mailconfirm.h"
#include "dialogs/mailselection.h"
#include "document/docservices.h"

class wxCheckListBox;

namespace dialogs {

// The string id of the count's title above the lists.
constexpr UINT IDS_MAIL_COUNT_TITLE = 60002;

// A list of mails: column 0 hidden, then the table's columns, its cells
// asked for as they are shown.
class MailListCtrl : public wxListCtrl {
public:
    struct Source {
        std::function<int()> rows;
        std::function<std::u16string(int row, int column)> text;
        std::function<int(int row, int column)> image;  // -1: none
    };

    MailListCtrl(wxWindow* parent, wxWindowID id, const wxRect& rect, Source source);

    // Column 0 hidden, the fixed columns at the fixed width, the address
    // columns sharing the list's width.
    void SetColumns(const std::vector<std::u16string>& titles, int fixedColumns, int dpi);
    // The rows again from the source.
    void Reload();
    // The window that takes clicks on the rows.
    wxWindow* RowWindow();

private:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

    Source m_source;
};

class SelectMailListCtrl : public MailListCtrl {
public:
    using MailListCtrl::MailListCtrl;
};

class ConfirmMailListCtrl : public MailListCtrl {
public:
    using MailListCtrl::MailListCtrl;
};

// The strip above a list with the count of mails.
class MailCountDialog : public wxDialog {
protected:
    MailCountDialog(wxWindow* parent, UINT templateId);
    // The list's place at the display's DPI.
    wxRect ListRect() const;
    int Dpi() const noexcept { return m_dpi; }
    virtual int CountShown() const = 0;
    virtual const wxListCtrl* List() const = 0;
    void RefreshCount();

private:
    void OnPaint();

    int m_dpi;
};

class PrintMailFilterDialog : public wxDialog {
public:
    static constexpr UINT kTemplate = 1212;
    static constexpr int kSearchDelayMs = 500;

    PrintMailFilterDialog(wxWindow* parent, int column, const MailSelectionModel& selection);

    const MailFilterModel& Model() const noexcept { return m_model; }
    // The search text typed: the list follows after a quiet time.
    void OnSearchText();
    void RunSearch();

private:
    void ShowItems();
    void OnCheck(int item);

    MailFilterModel m_model;
    wxCheckListBox* m_list = nullptr;
    wxTimer m_searchTimer;
};

class SelectPrintMailDialog : public MailCountDialog {
public:
    static constexpr UINT kTemplate = 555;
    static constexpr int kListId = 1900;

    // OK appends the flagged mails to printMails. The busy cursor, when
    // given, shows while the list is built, filtered, toggled and taken.
    SelectPrintMailDialog(wxWindow* parent, const CsvLoad& addresses, std::vector<int>& printMails,
                          IMessageBox& messages, IWaitCursor* waitCursor = nullptr);
    ~SelectPrintMailDialog() override;

    const MailSelectionModel& Model() const noexcept { return m_model; }
    SelectMailListCtrl& ListCtrl() noexcept { return *m_list; }
    // A click on a row (past the rows: none) and on a header item.
    void ClickRow(int row);
    void ClickHeader(int column);
    // How the filter window runs: modally unless replaced; true when the
    // user confirmed its values.
    using FilterRun = std::function<bool(PrintMailFilterDialog& filter)>;
    void SetFilterRun(FilterRun run) { m_filterRun = std::move(run); }

private:
    int CountShown() const override { return m_model.GetFlaggedCount(); }
    const wxListCtrl* List() const override { return m_list; }
    void ShowGlyphs();
    void OnRowMouse(wxMouseEvent& event);
    void RunFilter(int column);
    void OnOk();

    MailSelectionModel m_model;
    std::vector<int>& m_printMails;
    IMessageBox& m_messages;
    IWaitCursor* m_waitCursor;
    wxImageList m_images;
    SelectMailListCtrl* m_list = nullptr;
    FilterRun m_filterRun;
};

class ConfirmPrintMailDialog : public MailCountDialog {
public:
    static constexpr UINT kTemplate = 556;
    static constexpr int kListId = 2000;

    ConfirmPrintMailDialog(wxWindow* parent, const CsvLoad& addresses,
                           const std::vector<int>& printMails);

    const MailConfirmModel& Model() const noexcept { return m_model; }
    ConfirmMailListCtrl& ListCtrl() noexcept { return *m_list; }

private:
    int CountShown() const override { return m_model.GetRowCount(); }
    const wxListCtrl* List() const override { return m_list; }

    MailConfirmModel m_model;
    ConfirmMailListCtrl* m_list = nullptr;
};

}  // namespace dialogs
