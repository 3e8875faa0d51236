/*
 * Turns the print settings window's values into a print record and checks them before printing.
 * DocumentPrintSet passes calls through to the document: the mail count, the document pattern, the
 * print mail list, the printer composition and the address list. PrintSetModel holds the window's
 * values and reads the printer status when it is built. Ok refuses non-numeric copies, may run a
 * confirmation callback, adds the typed mail range to the document's print mails and looks up the
 * print mode. FinishPrintSettings then either cancels, which clears the print mails, or writes the
 * model into the PrintAttribute. StartMailSelection, Ok and Cancel all clear the print mail list,
 * which the document shares with the mail dialogs.
 */
#include "dialogs/printsettings.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "document/appresources.h"
#include "document/csvload.h"
#include "document/geometry.h"
#include "win32/text.h"

namespace dialogs {

namespace {

// Pieces longer than five digits are refused before conversion, so the largest value built, 99999,
// always fits in an int.
constexpr std::size_t kMaxNumberDigits = 5;

// A piece of the range text as a mail number: 0 for a piece too long to be
// one (the caller refuses 0).
int MailNumber(const std::u16string& piece) {
    // Example: "000042" has six characters and gives 0, so it is refused even though its value is
    // 42, while "00042" gives 42.
    if (piece.size() > kMaxNumberDigits) return 0;
    int number = 0;
    // Only called on pieces that already passed IsAllDigits, so each character is '0' to '9';
    // "042" becomes 42.
    for (const char16_t digit : piece) number = number * 10 + (digit - u'0');
    return number;
}

// Mail numbers count from 1, and the range includes both ends; when mailCount is 0 or less, no
// number passes.
bool IsMailNumber(int number, int mailCount) {
    return number >= 1 && number <= mailCount;
}

// Both ends are included, so last - first + 1 numbers are added, and numbers already in the list
// are not removed.
void AppendNumbers(int first, int last, std::vector<int>& mails) {
    for (int mail = first; mail <= last; ++mail) mails.push_back(mail);
}

// "a-" or "a-b" with digits a and b: the text without its one dash as the
// two pieces (b empty for "a-"); false for any other text.
bool SplitRange(std::u16string_view text, std::u16string& first, std::u16string& last) {
    // Only the first dash splits the text. In "1-2-3" the last piece is "2-3", which fails the
    // digit check; "-5" is refused because the dash is at position 0.
    const std::size_t dash = text.find(u'-');
    if (dash == 0 || dash == std::u16string_view::npos) return false;
    first.assign(text.substr(0, dash));
    last.assign(text.substr(dash + 1));
    // IsAllDigits returns a BOOL, so it is compared with TRUE.
    return IsAllDigits(first.c_str()) == TRUE && IsAllDigits(last.c_str()) == TRUE;
}

// The print mode by composition value (rows 0 to 2) and combo position
// (columns 0 to 7); -1 where the printer offers none. The print path hands
// modes 1 to 4 to the controller and the others (0, 5 and 6) as its
// default mode.
constexpr int kNoMode = -1;
// Example: composition 1 with position 3 gives mode 3, while composition 0 with position 3 gives
// mode 6.
constexpr int kPrintModes[3][8] = {
    {0, 5, 2, 6, kNoMode, kNoMode, kNoMode, kNoMode},
    {0, 1, 2, 3, 4, kNoMode, kNoMode, kNoMode},
    {0, 1, 2, 3, 4, 0, 0, 0},
};

// The printer and the dialog's controller options into the record.
void WriteSettings(const PrintSetModel& model, PrintAttribute& attribute) {
    // With _TRUNCATE, a name longer than the record's buffer is cut to fit and still ends with a
    // null.
    wcsncpy_s(attribute.printerName, std::size(attribute.printerName),
              model.GetPrinterName().c_str(), _TRUNCATE);
    wcsncpy_s(attribute.driverName, std::size(attribute.driverName), model.GetDriverName().c_str(),
              _TRUNCATE);
    attribute.copies = model.GetCopies();
    attribute.printMode = model.GetPrintMode();
    attribute.controllerOption1568 = model.m_nCheck1002;
    attribute.controllerOption1572 = model.m_nCheck1109;
    const PrintDetails& details = model.GetDetails();
    // Detail slot 1 is not copied here; it goes to option 1788 only below. Slot 4 turns into a
    // flag: 2 becomes 1, and 0, 1 or 3 become 0.
    attribute.controllerOption1584 = details[0];
    attribute.controllerOption1588 = details[2];
    attribute.controllerOption1592 = details[3];
    attribute.controllerOption1596 = details[4] == 2 ? 1 : 0;
    attribute.controllerOption1600 = details[5];
    attribute.controllerOption1604 = details[6];
    // For other drivers, option 1788 keeps whatever the record already held.
    if (IsDetailTwoDriver(model.GetDriverName())) attribute.controllerOption1788 = details[1];
}

}  // namespace

DOCPATTERNTYPE DocumentPrintSet::GetDocPattern() const {
    return m_document.State().m_nDocPattern;
}

int DocumentPrintSet::GetMailCount() const {
    return m_document.MailRun().State().m_nMailCount;
}

const std::vector<int>& DocumentPrintSet::PrintMails() const {
    return m_document.Printing().GetPrintMails();
}

void DocumentPrintSet::SetPrintMails(std::vector<int> mails) {
    m_document.Printing().SetPrintMailList(std::move(mails));
}

// CheckPrintMode reads value only when this returns true.
bool DocumentPrintSet::GetPrintModeComposition(const std::u16string& printer, int& value) {
    return m_document.Printing().GetPrinterComposition(printer, PRINTERCOMPOSITION_VALUE1, value) ==
           TRUE;
}

int DocumentPrintSet::GetAddressRowCount() const {
    return static_cast<int>(m_document.Addresses().GetList().GetRowCount());
}

void DocumentPrintSet::ClearAddressList() {
    m_document.Addresses().Clear();
}

// Accepts "n", "a-b" or "a-", where "a-" runs through the last mail. Returns 0, ERR_MAIL_RANGE for
// malformed or reversed text, or ERR_MAIL_NUMBER for a number outside 1..mailCount. With mailCount
// 10: "3-5" adds 3, 4 and 5; "7-" adds 7 to 10; "5-3" gives ERR_MAIL_RANGE; "12" gives
// ERR_MAIL_NUMBER. Nothing is added on error.
int AppendMailRange(std::u16string_view text, int mailCount, std::vector<int>& mails) {
    if (text.empty()) return ERR_MAIL_RANGE;
    const std::u16string whole(text);
    if (IsAllDigits(whole.c_str()) == TRUE) {
        const int number = MailNumber(whole);
        if (!IsMailNumber(number, mailCount)) return ERR_MAIL_NUMBER;
        mails.push_back(number);
        return 0;
    }
    std::u16string firstText;
    std::u16string lastText;
    if (!SplitRange(text, firstText, lastText)) return ERR_MAIL_RANGE;
    const int first = MailNumber(firstText);
    if (!IsMailNumber(first, mailCount)) return ERR_MAIL_NUMBER;
    // An empty last piece means "through the last mail", so "7-" becomes 7 to mailCount.
    const int last = lastText.empty() ? mailCount : MailNumber(lastText);
    if (!IsMailNumber(last, mailCount)) return ERR_MAIL_NUMBER;
    // Checked only after both numbers are valid, so "0-3" reports a number error, not a range
    // error.
    if (first > last) return ERR_MAIL_RANGE;
    AppendNumbers(first, last, mails);
    return 0;
}

// Keeps the whole text only if every character is a digit or a dash. One other character drops all
// of it: "1-3" stays, "1,3" becomes empty.
std::u16string FilterMailRangeText(std::u16string_view text) {
    const bool kept = !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == u'-' || (c >= u'0' && c <= u'9');
    });
    return kept ? std::u16string(text) : std::u16string();
}

std::optional<int> PrintModeOf(int composition, int position) {
    // Indices outside the 3 by 8 table give no mode, as do cells marked kNoMode.
    if (composition < 0 || composition > 2 || position < 0 || position > 7) return std::nullopt;
    const int mode = kPrintModes[composition][position];
    if (mode == kNoMode) return std::nullopt;
    return mode;
}

PrintSetModel::PrintSetModel(PrintSetDocument& document, const PRINTERINFO& printer,
                             const PrinterStatusQuery& query)
    : m_document(document),
      m_strPrinterName(printer.printerName),
      m_strDriverName(printer.driverName),
      m_strPortName(printer.port),
      m_dwPrinterStatus(static_cast<DWORD>(printer.status)) {
    // Without a printer name the status comes from PRINTERINFO unchanged and the printer is not
    // queried.
    if (m_strPrinterName.empty()) {
        m_nStatusTextId = IDS_NO_PRINTER;
        return;
    }
    m_dwPrinterStatus = ReadPrinterStatus(m_strPrinterName, query);
    m_nStatusTextId = PrinterStatusTextId(m_dwPrinterStatus);
}

bool PrintSetModel::IsPdfDriver() const {
    // Exact comparison of the driver name with the loaded string.
    return m_strDriverName == fennoc::LoadAppString(IDS_PDF_DRIVER);
}

void PrintSetModel::SetCopies(int copies) noexcept {
    m_nCopies = copies;
    m_bCopyCount = true;
}

void PrintSetModel::ClampCopies() noexcept {
    // Non-numeric text is left as it is here, so that Ok can refuse it with ERR_COPY_COUNT.
    if (m_bCopyCount) m_nCopies = std::clamp(m_nCopies, kMinCopies, kMaxCopies);
}

void PrintSetModel::StepCopies(int delta) noexcept {
    // Clamps before stepping, so a count above the range steps down from kMaxCopies. Non-numeric
    // text leaves the count at 0, so a step starts from clamp(0). SetCopies then makes the count
    // valid again.
    SetCopies(
        std::clamp(std::clamp(m_nCopies, kMinCopies, kMaxCopies) + delta, kMinCopies, kMaxCopies));
}

void PrintSetModel::SetCopiesText(std::u16string_view text) {
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    // Only non-empty, all-digit text counts as a number; any other text is kept as typed so
    // GetCopiesText can show it back.
    m_bCopyCount = !text.empty() && std::ranges::all_of(text, digit);
    m_strNotCopies = m_bCopyCount ? std::u16string() : std::u16string(text);
    m_nCopies = 0;
    if (!m_bCopyCount) return;
    // Capped at kMaxCopies + 1, so a long digit string cannot overflow but still reads as above
    // range; ClampCopies later pulls it down to kMaxCopies.
    for (const char16_t c : text) m_nCopies = std::min(m_nCopies * 10 + (c - u'0'), kMaxCopies + 1);
}

std::u16string PrintSetModel::GetCopiesText() const {
    // A valid count is shown as a number again, so "007" shows as "7".
    return m_bCopyCount ? win32::Utf8ToUtf16(std::to_string(m_nCopies)) : m_strNotCopies;
}

void PrintSetModel::SetSelectMails(bool on) noexcept {
    // The two mail options exclude each other: turning one on turns the other off, but turning one
    // off leaves the other as it is.
    m_bSelectMails = on;
    if (on) m_bMailRange = false;
}

void PrintSetModel::SetMailRange(bool on) noexcept {
    m_bMailRange = on;
    if (on) m_bSelectMails = false;
}

const std::u16string& PrintSetModel::SetMailRangeText(std::u16string_view text) {
    // Cut to kMaxRangeText before filtering. The stored text is returned so that the caller can
    // tell whether the filter changed what was typed.
    m_strMailRange = FilterMailRangeText(text.substr(0, kMaxRangeText));
    return m_strMailRange;
}

PrintSetModel::MailSelectionStep PrintSetModel::StartMailSelection() {
    // The print mail list is cleared before either path. For other document patterns the address
    // list is also cleared, and the caller must open the address area.
    m_document.SetPrintMails({});
    if (m_document.GetDocPattern() == DOCPATTERNTYPE_ADDRESS_LIST) {
        return MailSelectionStep::RunSelection;
    }
    m_document.ClearAddressList();
    return MailSelectionStep::OpenAddressArea;
}

bool PrintSetModel::ReopensAddressArea(bool selectionConfirmed) const {
    return !selectionConfirmed && m_document.GetDocPattern() != DOCPATTERNTYPE_ADDRESS_LIST;
}

PrintDetailModel PrintSetModel::MakeDetailModel() const {
    // The flags depend on the driver name and the current print mode position, so ReadControls
    // must run first.
    return {m_nDetail, DetailFlagsOf(m_strDriverName, m_nPrintModePosition)};
}

void PrintSetModel::TakeDetails(const PrintDetailModel& detail) {
    m_nDetail = detail.GetDetails();
    const int detail5 = m_nDetail[4];
    // Slot 5 is always recomputed from slot 4, whatever the detail dialog held in it. Example:
    // slot 4 = 3 with the flags' b set gives 5; unset gives 3; slot 4 = 2 gives 2 either way.
    m_nDetail[5] = detail5 + (detail.GetFlags().b && detail5 > 2 ? 2 : 0);
}

PrintSetModel::OkResult PrintSetModel::Ok(const std::function<bool()>& confirmMails) {
    // Non-numeric copies are refused before anything else, so the mail list is left untouched.
    if (!m_bCopyCount) return {OkStep::Refuse, ERR_COPY_COUNT};
    ClampCopies();
    // The confirmation callback runs only when mail selection is on and there is something to
    // confirm. If it returns false the window stays open with no error; otherwise the print mails
    // are cleared.
    const bool confirms =
        m_bSelectMails && (m_document.GetDocPattern() == DOCPATTERNTYPE_ADDRESS_LIST ||
                           m_document.GetAddressRowCount() > 0);
    if (confirms) {
        if (!confirmMails()) return {OkStep::Stay, 0};
    } else {
        m_document.SetPrintMails({});
    }
    if (m_bMailRange) {
        // The range is added to a copy of the current print mails and written back only on
        // success, so a refused range leaves the document's list as it was.
        std::vector<int> mails = m_document.PrintMails();
        const int error = AppendMailRange(m_strMailRange, m_document.GetMailCount(), mails);
        if (error != 0) return {OkStep::Refuse, error};
        m_document.SetPrintMails(std::move(mails));
    }
    // A PDF driver skips the print mode check, and m_nPrintMode keeps its last value.
    if (IsPdfDriver()) return {OkStep::Close, 0};
    const int error = CheckPrintMode();
    if (error != 0) return {OkStep::Refuse, error};
    return {OkStep::Close, 0};
}

int PrintSetModel::CheckPrintMode() {
    int composition = 0;
    // An unknown printer composition, or a position the table has no mode for, gives
    // ERR_PRINT_MODE; only on success is m_nPrintMode set.
    if (!m_document.GetPrintModeComposition(m_strPrinterName, composition)) return ERR_PRINT_MODE;
    const std::optional<int> mode = PrintModeOf(composition, m_nPrintModePosition);
    if (!mode) return ERR_PRINT_MODE;
    m_nPrintMode = *mode;
    return 0;
}

void PrintSetModel::Cancel() {
    m_document.SetPrintMails({});
}

BOOL FinishPrintSettings(PrintSetModel& model, bool confirmed, PrintAttribute& attribute,
                         int docPattern, int variablePattern, BOOL blankSide) {
    // On cancel the record is untouched and the print mails are cleared.
    if (!confirmed) {
        model.Cancel();
        return FALSE;
    }
    WriteSettings(model, attribute);
    // A document pattern outside VARIABLE_MAIL..ADDRESS_LIST leaves the record's pattern as it
    // was.
    if (docPattern >= DOCPATTERNTYPE_VARIABLE_MAIL && docPattern <= DOCPATTERNTYPE_ADDRESS_LIST) {
        attribute.docPattern = static_cast<DOCPATTERNTYPE>(docPattern);
    }
    // Any value outside [NONE, HEAD2_TAIL2), for example 99, becomes HEAD2_TAIL2, and HEAD2_TAIL2
    // itself stays HEAD2_TAIL2.
    const bool knownPattern = variablePattern >= VARIABLEPATTERNTYPE_NONE &&
                              variablePattern < VARIABLEPATTERNTYPE_HEAD2_TAIL2;
    attribute.variablePattern = knownPattern ? static_cast<VARIABLEPATTERNTYPE>(variablePattern)
                                             : VARIABLEPATTERNTYPE_HEAD2_TAIL2;
    attribute.tailFlag = blankSide;
    attribute.carried1756 = 0;
    attribute.jobCount = 1;
    return TRUE;
}

}  // namespace dialogs
