// What the document reads from the package besides its pages and marks: the
// page source of the page lists, the address CSV, the application profile
// and the envelope image.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "docjobs.h"
#include "document/csvload.h"
#include "document/fennocdoc.h"
#include "piececore/errors.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

constexpr char kExchangeFileName[] = "vqd_temp.csv";

// The decimal number a text starts with; 0 when it starts with none.
int LeadingNumber(const WCHAR* text) {
    int value = 0;
    return win32::Scan(text, u"%d", &value) == 1 ? value : 0;
}

}  // namespace

int CFennocDoc::ZT7_GetMailCount() {
    return Invoker().ZT7_GetMailCount();
}
int CFennocDoc::ZT7_GetMailPageCount(int mail) {
    return Invoker().ZT7_GetMailPageCount(mail);
}
void* CFennocDoc::ZT7_CreatePageAttributeObj(UINT pageNumber) {
    return Invoker().ZT7_CreatePageAttributeObj(pageNumber);
}
bool CFennocDoc::ZT7_DeletePageAttributeObj(void* object) {
    return Invoker().ZT7_DeletePageAttributeObj(object);
}
bool CFennocDoc::ZT7_GetPageAttributeM(void* object, UINT& id, int& value, MAILPAGETYPE& type,
                                       int& mail) {
    return Invoker().ZT7_GetPageAttributeM(object, id, value, type, mail);
}
int CFennocDoc::ZT7_GetFormImageCount() {
    return Invoker().ZT7_GetFormImageCount();
}
bool CFennocDoc::ZT7_GetFormImageAttribute(void* object, UINT& id, int& value, REGIONTYPE& region,
                                           int& number) {
    return Invoker().ZT7_GetFormImageAttribute(object, id, value, region, number);
}

void CFennocDoc::LoadAddressesFromPackage(BOOL& loaded, int& rows) {
    // The exchange file lives in this process's private folder, never in
    // the current one.
    const std::string folder = win32::LocationPath(win32::Location::Temp);
    if (folder.empty()) {
        m_services.messages->ShowErrorMessage(0, ERR_EXCHANGE_FILE);
        return;
    }
    std::u16string path = win32::FromLinuxPath(folder + "/" + kExchangeFileName);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || DeleteFileW(path.c_str()) == FALSE)) {
        m_services.messages->ShowErrorMessage(0, ERR_EXCHANGE_FILE);
        return;
    }
    WCHAR* target = path.data();
    if (!Invoker().ZT7_GetCsvData(target) ||
        GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    STRING_CODE code = STRING_CODE_ANSI;
    Invoker().ZT7_GetCsvEncode(code);
    CsvLoad& list = m_addresses;
    const CSVERROR result = [&] {
        const ScopedWaitCursor wait = WaitCursor();
        return list.Load(path.c_str(), code);
    }();
    DeleteFileW(path.c_str());
    if (result != CSVERROR_NONE) {
        m_services.messages->ShowErrorMessage(0, CsvErrorMessage(result));
        return;
    }
    loaded = TRUE;
    m_bAddressList = TRUE;
    rows = static_cast<int>(list.GetRowCount());
    m_nCurrentAddress = 0;
}

BOOL CFennocDoc::ImportAddressList(const std::u16string& path, STRING_CODE encoding) {
    const ScopedWaitCursor wait = WaitCursor();
    // The file is read on the side and the package takes it in place of its
    // CSV before the list changes.
    CsvLoad read;
    if (const CSVERROR result = read.Load(path.c_str(), encoding); result != CSVERROR_NONE) {
        ShowError(CsvErrorMessage(result));
        return FALSE;
    }
    const docjobs::AddressCsvParam param{nullptr, encoding};
    if (!RunImportTask(path, &docjobs::ImportAddressCsvTask, param, nullptr)) return FALSE;
    SetModifiedFlag();
    m_addresses.Swap(read);
    m_bAddressList = TRUE;
    m_nCurrentAddress = 0;
    Hint(HINT_ADDRESSES_LOADED);
    return TRUE;
}

const APPPROFILEINFO& CFennocDoc::GetAppProfile() {
    if (m_bAppProfileLoaded == TRUE) return m_appProfile;
    APPPROFILEINFO profile;
    int* const numbers[] = {&profile.lengthUnit,
                            &profile.envelopeTray,
                            &profile.enclosureTray,
                            &profile.enclosureMedia,
                            nullptr,
                            nullptr,
                            &profile.maxEnclosurePages};
    std::u16string* const names[] = {
        nullptr, nullptr, nullptr, nullptr, &profile.printerName, &profile.driverName, nullptr};
    for (int key = APPPROFILE_LENGTHUNIT; key <= APPPROFILE_MAX_ENCLOSURE_NUM; ++key) {
        const std::unique_ptr<WCHAR, decltype(&std::free)> text(
            Invoker().ZT7_Get_AppProfileString(static_cast<APPPROFILE>(key)), &std::free);
        // A key missing from the file reads as empty: its default stays.
        if (text == nullptr || text.get()[0] == u'\0') continue;
        if (numbers[key] != nullptr) *numbers[key] = LeadingNumber(text.get());
        if (names[key] != nullptr) *names[key] = text.get();
    }
    m_appProfile = profile;
    m_bAppProfileLoaded = TRUE;
    ReadPrinterState();
    return m_appProfile;
}

void CFennocDoc::SetPrinterEnumerator(PrinterEnumerator enumerator) {
    m_printers = std::move(enumerator);
}

bool CFennocDoc::PrintEnvelopeImage(ORIENTATION orientation, const std::u16string& folder,
                                    PERFORATION perforation) {
    EnvelopeImageParam param{orientation, folder.c_str(), perforation,
                             m_printers ? &m_printers : nullptr};
    return m_services.progress->Run(&docjobs::EnvelopeImageTask, &param, false, true, nullptr);
}
