// The address CSV of the package: the import of a CSV record and the three
// calls on the stored CSV.
#include "piececore/addresscsv.h"

#include "base/tasktext.h"
#include "import/importdoc.h"
#include "package/packagecall.h"
#include "package/packagecontext.h"
#include "win32/text.h"

namespace piececore {

namespace {

struct EncodingCode {
    STRING_CODE code;
    CSVENCODING stored;
};
constexpr EncodingCode kEncodingCodes[] = {
    {STRING_CODE_ANSI, CSVENCODING_ANSI},
    {STRING_CODE_UTF16LE, CSVENCODING_UTF16LE},
    {STRING_CODE_UTF16BE, CSVENCODING_UTF16BE},
    {STRING_CODE_UTF8, CSVENCODING_UTF8},
};

// The package code of an encoding; false for a code outside STRING_CODE.
bool StoredEncodingOf(STRING_CODE code, LONG& stored) {
    for (const EncodingCode& pair : kEncodingCodes) {
        if (pair.code == code) {
            stored = pair.stored;
            return true;
        }
    }
    return false;
}

// The encoding of a package code; false for a code the platform does not know.
bool EncodingOfStored(LONG stored, STRING_CODE& code) {
    for (const EncodingCode& pair : kEncodingCodes) {
        if (pair.stored == stored) {
            code = pair.code;
            return true;
        }
    }
    return false;
}

// Moves on with every name made and never goes back, so a name is not made
// twice in a process.
unsigned int g_csvNameCounter = 0;

// "csv_" and the counter's decimal digits.
struct CsvName {
    WCHAR text[16];
};

CsvName MakeCsvName() {
    CsvName name{};
    swprintf_s(name.text, std::size(name.text), u"csv_%u", g_csvNameCounter++);
    return name;
}

// The objects one import holds, each released once when it ends.
struct CsvAccessor {
    IDocumentPtr document;
    ICsvHolderPtr holder;
    ICsvItemPtr item;         // once stored
    IMailListPtr keptObject;  // the context's object for the document
};

// A name that the holder's stored CSV does not have. False, with the error
// pair cleared, when the stored name cannot be read.
bool RegisterCsvCopy(ICsvHolder& holder, CsvName& name) {
    name = MakeCsvName();
    ICsvItemPtr stored;
    TaskText storedName;
    if (holder.GetCurrentItem(&stored) != S_OK ||
        (stored &&
         ReadTaskText([&](WCHAR** out) { return stored->GetName(out); }, storedName) != S_OK)) {
        SetLastPlatformError(ERRCAT_APPLICATION, 0);
        return false;
    }
    while (storedName && win32::WideView(storedName.get()) == win32::WideView(name.text)) {
        name = MakeCsvName();
    }
    return true;
}

// Stores the record's file in the package as the address CSV and links it as
// the document's address data.
bool StoreAddressCsv(const ImportDoc& record, STRING_CODE code) {
    if (record.kind != IMPORTKIND_CSV) return false;
    LONG encoding = 0;
    if (!StoredEncodingOf(code, encoding)) return RefuseArgument();
    if (EnsurePackageContext() == nullptr) return false;
    CsvAccessor accessor{GetCurrentDocument(), nullptr, nullptr, nullptr};
    if (!accessor.document) return false;
    accessor.holder = GetAddressCsvObject();
    if (!accessor.holder) return false;
    accessor.keptObject = CurrentPackageContext()->mails;

    CsvName name;
    if (!RegisterCsvCopy(*accessor.holder, name) ||
        !PackageOk(accessor.holder->AddCsv(name.text, record.path.get(), &accessor.item))) {
        return false;
    }
    if (!accessor.item) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_MISSING_OBJECT);
        return false;
    }
    return PackageOk(accessor.item->SetEncoding(encoding)) && LinkAddressCsvToFormImages();
}

// The address-CSV holder and its stored CSV. False with (1, 2) when no CSV is
// stored, (7, result) when the package fails, and without an error when
// there is no current document.
bool TakeStoredCsv(ICsvHolderPtr& holder, ICsvItemPtr& item) {
    if (EnsurePackageContext() == nullptr || !GetCurrentDocument()) return false;
    holder = GetAddressCsvObject();
    if (!holder) return PackageOk(E_POINTER);
    if (!PackageOk(holder->GetCurrentItem(&item))) return false;
    if (item) return true;
    SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_NOT_FOUND);
    return false;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool ImportAddressCsv(void* doc, STRING_CODE code, ProgressCallback progress) {
    const auto* record = static_cast<const ImportDoc*>(doc);
    if (record == nullptr) return RefuseArgument();
    if (!record->path) return false;
    if (progress != nullptr && progress(0.0) == 1) return true;
    const bool stored = StoreAddressCsv(*record, code);
    if (progress != nullptr) progress(100.0);
    return stored;
}

bool DeleteAddressCsv() {
    ICsvHolderPtr holder;
    ICsvItemPtr item;
    if (!TakeStoredCsv(holder, item)) return false;
    TaskText name;
    return PackageOk(ReadTaskText([&](WCHAR** out) { return item->GetName(out); }, name)) &&
           PackageOk(holder->RemoveCsv(name.get()));
}

bool GetCsvData(WCHAR*& path) {
    if (path == nullptr) return RefuseArgument();
    ICsvHolderPtr holder;
    ICsvItemPtr item;
    return TakeStoredCsv(holder, item) && PackageOk(item->SaveAs(path));
}

bool GetCsvEncode(STRING_CODE& code) {
    ICsvHolderPtr holder;
    ICsvItemPtr item;
    LONG stored = 0;
    if (!TakeStoredCsv(holder, item) || !PackageOk(item->GetEncoding(&stored))) return false;
    EncodingOfStored(stored, code);  // an unknown code leaves code as it was
    return true;
}

}  // extern "C"
