// The print settings dialog's state: the printer with its status, copies,
// print mode, two switches, the restriction of a run to selected mails or a
// range of mail numbers, and the detail values; what OK checks, and the
// print attributes the settings callback fills from it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/printdetail.h"
#include "dialogs/printerstatus.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"

class CsvLoad;

namespace dialogs {

// Messages of the print settings dialog (category 0).
constexpr int ERR_MAIL_RANGE = 166;   // empty, not a range, or first above last
constexpr int ERR_MAIL_NUMBER = 167;  // longer than 5 digits, 0 or above the mail count
constexpr int ERR_PRINT_MODE = 10017;
constexpr int ERR_COPY_COUNT = 10018;  // the copy count is not a number

// String ids of the dialog.
constexpr UINT IDS_NO_PRINTER = 252;
// The print-mode combo's entries, put ahead of any the dialog template has;
// the combo opens at position 0.
constexpr UINT kPrintModeEntries[] = {30026, 30027, 30028};

// What the dialog reads and changes of the document and the frame.
class PrintSetDocument {
public:
    virtual DOCPATTERNTYPE GetDocPattern() const = 0;
    virtual int GetMailCount() const = 0;
    // The print-mail list: mail numbers from 1, empty for every mail.
    virtual const std::vector<int>& PrintMails() const = 0;
    virtual void SetPrintMails(std::vector<int> mails) = 0;
    // The printer's composition value of kind 3; false when unreadable.
    virtual bool GetPrintModeComposition(const std::u16string& printer, int& value) = 0;
    virtual int GetAddressRowCount() const = 0;
    virtual void ClearAddressList() = 0;

protected:
    ~PrintSetDocument() = default;
};

// The application's document and its address list.
class DocumentPrintSet final : public PrintSetDocument {
public:
    explicit DocumentPrintSet(CFennocDoc& document) : m_document(document) {}
    DOCPATTERNTYPE GetDocPattern() const override;
    int GetMailCount() const override;
    const std::vector<int>& PrintMails() const override;
    void SetPrintMails(std::vector<int> mails) override;
    bool GetPrintModeComposition(const std::u16string& printer, int& value) override;
    int GetAddressRowCount() const override;
    void ClearAddressList() override;

private:
    CFennocDoc& m_document;
};

// The range text's numbers appended to mails in rising order: 0, or the
// message (166, 167) with mails unchanged.
int AppendMailRange(std::u16string_view text, int mailCount, std::vector<int>& mails);
// The range edit keeps digits and dashes only: any other text (and the
// empty text) becomes empty.
std::u16string FilterMailRangeText(std::u16string_view text);
// The print mode of the print-mode combo's position for the printer's
// composition value; none for a pair the printer does not offer.
std::optional<int> PrintModeOf(int composition, int position);

class PrintSetModel {
public:
    static constexpr int kMinCopies = 1;
    static constexpr int kMaxCopies = 9999;
    static constexpr std::size_t kMaxRangeText = 11;

    // The dialog opening for the printer; the status comes from the
    // profile's override or the query.
    PrintSetModel(PrintSetDocument& document, const PRINTERINFO& printer,
                  const PrinterStatusQuery& query = QuerySpoolerStatus);

    const std::u16string& GetPrinterName() const noexcept { return m_strPrinterName; }
    const std::u16string& GetDriverName() const noexcept { return m_strDriverName; }
    const std::u16string& GetPortName() const noexcept { return m_strPortName; }
    DWORD GetPrinterStatus() const noexcept { return m_dwPrinterStatus; }
    // 252 without a printer, else the status text (0: none).
    UINT GetStatusTextId() const noexcept { return m_nStatusTextId; }
    // Without a printer the dialog can only be cancelled.
    bool IsOkEnabled() const { return !m_strPrinterName.empty(); }
    // The PDF driver takes no print mode, details or switches.
    bool IsPdfDriver() const;

    int GetCopies() const noexcept { return m_nCopies; }
    void SetCopies(int copies) noexcept;
    // The copy edit's text: a number of any length counts as above the
    // range when it is; an empty edit, or one that is not a number, is no
    // count (0) and stays as it is until a number comes.
    void SetCopiesText(std::u16string_view text);
    // What the copy edit shows: the count, or the text that is no number.
    std::u16string GetCopiesText() const;
    bool IsCopyCount() const noexcept { return m_bCopyCount; }
    // The copy edit lost the focus: a count into 1 to 9999.
    void ClampCopies() noexcept;
    // One step of the spin (an arrow key or the spin's arrows) from the
    // count in range.
    void StepCopies(int delta) noexcept;

    // The print-mode combo's position, from 0; the print mode follows at OK.
    void SetPrintModePosition(int position) noexcept { m_nPrintModePosition = position; }
    int GetPrintModePosition() const noexcept { return m_nPrintModePosition; }
    int GetPrintMode() const noexcept { return m_nPrintMode; }
    int m_nCheck1002 = 0;
    int m_nCheck1109 = 0;

    // The two restrictions exclude each other: turning one on turns the
    // other off.
    void SetSelectMails(bool on) noexcept;
    void SetMailRange(bool on) noexcept;
    bool IsSelectMails() const noexcept { return m_bSelectMails; }
    bool IsMailRange() const noexcept { return m_bMailRange; }
    // The selection button and the range edit follow their switches.
    bool IsSelectButtonEnabled() const noexcept { return m_bSelectMails; }
    bool IsRangeEditEnabled() const noexcept { return m_bMailRange; }
    // The text typed into the range edit, filtered; the edit shows the
    // result.
    const std::u16string& SetMailRangeText(std::u16string_view text);
    const std::u16string& GetMailRangeText() const noexcept { return m_strMailRange; }

    // The selection button: the print-mail list is emptied; with an address
    // list document the selection runs, otherwise the address-area window
    // opens on an emptied address list.
    enum class MailSelectionStep { RunSelection, OpenAddressArea };
    MailSelectionStep StartMailSelection();
    // After the selection dialog: whether the address-area window opens
    // again.
    bool ReopensAddressArea(bool selectionConfirmed) const;

    // The detail dialog on the current details and printer.
    PrintDetailModel MakeDetailModel() const;
    // Its OK: the details taken back, detail 6 derived from detail 5.
    void TakeDetails(const PrintDetailModel& detail);
    const PrintDetails& GetDetails() const noexcept { return m_nDetail; }

    // OK. confirmMails runs the print confirmation when the selection
    // restriction needs it and answers whether the user went on.
    enum class OkStep { Close, Stay, Refuse };
    struct OkResult {
        OkStep step = OkStep::Stay;
        int error = 0;  // with Refuse: the message to show
    };
    OkResult Ok(const std::function<bool()>& confirmMails);
    // The dialog closed without OK: a print-mail list an OK that was refused
    // later had filled is emptied, so the next run does not inherit it.
    void Cancel();

private:
    int CheckPrintMode();

    PrintSetDocument& m_document;
    std::u16string m_strPrinterName;
    std::u16string m_strDriverName;
    std::u16string m_strPortName;
    DWORD m_dwPrinterStatus = 0;
    UINT m_nStatusTextId = 0;
    int m_nCopies = 1;
    bool m_bCopyCount = true;
    std::u16string m_strNotCopies;  // the copy text when it is no number
    int m_nPrintModePosition = 0;
    int m_nPrintMode = 0;
    bool m_bSelectMails = false;
    bool m_bMailRange = false;
    std::u16string m_strMailRange;
    PrintDetails m_nDetail = kInitialDetails;
};

// The settings callback's answer after the dialog: on OK the dialog's values
// into the print attributes (TRUE); otherwise the dialog is cancelled
// (FALSE) and the attributes are not touched.
BOOL FinishPrintSettings(PrintSetModel& model, bool confirmed, PrintAttribute& attribute,
                         int docPattern, int variablePattern, BOOL blankSide);

}  // namespace dialogs
