/*
 * Keeps the document's address list, a CsvLoad table that is filled from one of three sources. The
 * first is the package's own CSV, copied out through an exchange file in the temp folder. The
 * second is text read from an area of each mail's envelope page. The third is a file the user
 * chooses, which the package also imports. After a load from the package or from a file,
 * ReadFromCsv marks the list as coming from a CSV and resets the column. Changes reach observers
 * as hints published through CDocChanges.
 */
#include "document/addresslist.h"

#include <string>
#include <utility>

#include "docjobs.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "importrun.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

// The fixed name of the exchange file, joined to the temp location folder; the package writes its
// CSV there and LoadFromPackage deletes it once it has been parsed.
constexpr char kExchangeFileName[] = "vqd_temp.csv";

}  // namespace

CAddressList::CAddressList(DocServices services, CDocChanges& changes, const CPageSequence& pages,
                           const DocumentState& state, AddressListHooks hooks)
    : m_services(services),
      m_changes(changes),
      m_pages(pages),
      m_state(state),
      m_hooks(std::move(hooks)) {}

// loaded and rows are written only on success; every failure path returns without touching them,
// so the caller must give them starting values.
void CAddressList::LoadFromPackage(BOOL& loaded, int& rows) {
    // The exchange file lives in this process's private folder, never in
    // the current one.
    const std::string folder = win32::LocationPath(win32::Location::Temp);
    // An empty folder means there is no place for the exchange file, so the error is shown before
    // the package is asked for anything.
    if (folder.empty()) {
        m_services.messages->ShowErrorMessage(0, ERR_EXCHANGE_FILE);
        return;
    }
    std::u16string path = win32::FromLinuxPath(folder + "/" + kExchangeFileName);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A file left from an earlier run is removed first, so a file found after ZT7_GetCsvData can
    // only be the new one; a directory with that name, or a file that cannot be deleted, stops the
    // load with the same error.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || DeleteFileW(path.c_str()) == FALSE)) {
        m_services.messages->ShowErrorMessage(0, ERR_EXCHANGE_FILE);
        return;
    }
    WCHAR* target = path.data();
    // No message is shown here: either the package call failed or it wrote no file, and the load
    // ends silently.
    if (!docjobs::TheInvoker().ZT7_GetCsvData(target) ||
        GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    // ANSI stays as the encoding unless ZT7_GetCsvEncode overwrites code.
    STRING_CODE code = STRING_CODE_ANSI;
    docjobs::TheInvoker().ZT7_GetCsvEncode(code);
    // The lambda limits the wait cursor to the parse, so the cursor is gone before the delete and
    // before any error dialog.
    const CSVERROR result = [&] {
        const ScopedWaitCursor wait(m_services.waitCursor);
        return m_list.Load(path.c_str(), code);
    }();
    // The exchange file is removed whatever the parse gave.
    DeleteFileW(path.c_str());
    if (result != CSVERROR_NONE) {
        m_services.messages->ShowErrorMessage(0, CsvErrorMessage(result));
        return;
    }
    loaded = TRUE;
    rows = static_cast<int>(m_list.GetRowCount());
    ReadFromCsv();
}

// Builds a one-column list with one row per page group (mail); each cell holds the hook's text for
// that mail's area. The result is always 1.
int CAddressList::LoadFromArea(RECT area) {
    const ScopedWaitCursor wait(m_services.waitCursor);
    // Clear leaves m_fromCsv false and empties the header, so the single header cell set next
    // fixes each row at one cell when AppendRow runs first.
    Clear();
    m_list.SetHeaderCell(1,
                         win32::Format(fennoc::LoadAppString(IDS_AREA_ADDRESS_COLUMN).c_str(), 1));
    for (int mail = 0; mail < static_cast<int>(m_pages.GetGroupCount()); ++mail) {
        // The mail's last page: its envelope.
        int page = static_cast<int>(m_pages.GetGroup(mail).size());
        // With envelope pages, every mail after the first reads page 1. With variable mail, the
        // package gives the page, and this overrides both rules above.
        if (m_state.m_nDocPattern == DOCPATTERNTYPE_ENVELOPE_PAGES && mail > 0) page = 1;
        if (m_state.m_nDocPattern == DOCPATTERNTYPE_VARIABLE_MAIL)
            page = docjobs::TheInvoker().ZT7_GetMailPageCount(mail);
        m_list.AppendRow();
        const std::optional<std::u16string> text =
            m_hooks.areaText(mail, static_cast<unsigned int>(page), area);
        // SetFirstCell counts rows from 1, so mail 0 fills row 1; a hook that returns none leaves
        // an empty cell.
        m_list.SetFirstCell(mail + 1, text.value_or(std::u16string()));
    }
    return 1;
}

// The file is parsed into a separate CsvLoad first, so an unreadable file or a failed package
// import leaves the current list as it was.
BOOL CAddressList::Import(const std::u16string& path, STRING_CODE encoding) {
    const ScopedWaitCursor wait(m_services.waitCursor);
    // The file is read on the side and the package takes it in place of its
    // CSV before the list changes.
    CsvLoad read;
    if (const CSVERROR result = read.Load(path.c_str(), encoding); result != CSVERROR_NONE) {
        m_services.messages->ShowErrorMessage(0, CsvErrorMessage(result));
        return FALSE;
    }
    docjobs::AddressCsvParam param{nullptr, encoding};
    if (!docjobs::RunImportRecord(*m_services.progress, path, &docjobs::ImportAddressCsvTask,
                                  &param, param.document, nullptr)) {
        return FALSE;
    }
    // Only after both the parse and the import succeed is the document marked modified, the table
    // swapped in and HINT_ADDRESSES_LOADED published, in that order.
    m_hooks.modified();
    // After the swap, the previous table sits in read and is destroyed when the function returns.
    m_list.Swap(read);
    ReadFromCsv();
    m_changes.Publish(HINT_ADDRESSES_LOADED);
    return TRUE;
}

void CAddressList::ReadFromCsv() {
    m_fromCsv = true;
    m_column = 0;
}

void CAddressList::Clear() {
    m_list.Clear();
    m_fromCsv = false;
}

void CAddressList::DeleteCsv() {
    docjobs::TheInvoker().ZT7_DeleteAddressCsv();
    m_hooks.modified();
}

// Columns here count from 0 while CsvLoad counts from 1: column 0, row 2 reads GetCell(2, 1). A
// negative index or a row past the end gives an empty string, and so does a column past the row's
// cell count, through GetCell.
std::u16string CAddressList::GetCellText(int column, int row) const {
    if (column < 0 || row < 0) return {};
    if (static_cast<std::size_t>(row) >= m_list.GetRowCount()) return {};
    return std::u16string(m_list.GetCell(static_cast<std::size_t>(row), column + 1));
}

// Stores the row as given and publishes HINT_OBJECT_CHANGED so that observers redraw it.
void CAddressList::ShowRow(int row) {
    m_row = row;
    m_changes.Publish(HINT_OBJECT_CHANGED);
}
