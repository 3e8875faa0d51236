/*
 * Shows the document's print mails for confirmation in a virtual list. The list asks the
 * MailConfirmModel, built from the addresses and the mail numbers, for its row count and cell
 * text; the empty third entry means no row images.
 */
#include "controls.h"
#include "dialogs/maildialogs.h"

namespace dialogs {

ConfirmPrintMailDialog::ConfirmPrintMailDialog(wxWindow* parent, const CsvLoad& addresses,
                                               const std::vector<int>& printMails)
    : MailCountDialog(parent, kTemplate), m_model(addresses, printMails) {
    m_list = new ConfirmMailListCtrl(
        this, kListId, ListRect(),
        {[this] { return m_model.GetRowCount(); },
         [this](int row, int column) { return m_model.GetCellText(row, column); },
         {}});
    m_list->SetColumns(wxui::ColumnTitles(m_model), MailConfirmModel::kNumberColumn, Dpi());
    m_list->Reload();
}

}  // namespace dialogs
