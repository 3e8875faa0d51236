// Results and output records of the document converters.
#pragma once

#include <cstddef>

#include "vqdlib/types.h"
#include "win32/base.h"

namespace Doc2Pdf {

// Who failed; DOC2PDF_RESULT::code then says what.
enum DOC2PDF_RESULT_TYPE : int {
    DOC2PDF_SUCCESS = 0,
    DOC2PDF_ERROR = 100,         // the converter; code is a DOC2PDF_ERROR_ value
    DOC2PDF_PDFLIB_ERROR = 200,  // the PDF library (not raised by the converters)
    DOC2PDF_PKGLIB_ERROR = 300,  // the package library; code is the failing HRESULT
};

// Codes of DOC2PDF_ERROR.
constexpr int DOC2PDF_ERROR_CANCELLED = 0;  // the progress callback asked to stop
constexpr int DOC2PDF_ERROR_NO_DOCUMENT = 1;
constexpr int DOC2PDF_ERROR_EXCEPTION = 2;
constexpr int DOC2PDF_ERROR_OUT_OF_MEMORY = 3;

// Returned by Convert and thrown inside it.
struct DOC2PDF_RESULT {
    DOC2PDF_RESULT_TYPE type;
    int code;
    bool operator==(const DOC2PDF_RESULT&) const = default;
};
static_assert(sizeof(DOC2PDF_RESULT) == 8 && offsetof(DOC2PDF_RESULT, code) == 4);

// The kind of an output page (the package's page kinds).
enum PAGE_TYPE : int {
    PAGE_TYPE_UNASSIGNED = 0,
    PAGE_TYPE_ENVELOPE = 1,
    PAGE_TYPE_ENCLOSURE = 2,
};

// The input tray of an output page.
enum INPUTTRAY : int {
    INPUTTRAY_NONE = 0,
    INPUTTRAY_1 = 1,
    INPUTTRAY_2 = 2,
    INPUTTRAY_3 = 3,
    INPUTTRAY_4 = 4,
};

// One entry of the output page information.
struct OUTPUT_PAGE_INFO {
    PAGE_TYPE type;
    int index;  // the output page index
    INPUTTRAY tray;
    BYTE packageByte;  // kept for the package library, never read here
    bool flag;
    BYTE spare[2];
};
static_assert(sizeof(OUTPUT_PAGE_INFO) == 16 && offsetof(OUTPUT_PAGE_INFO, index) == 4 &&
              offsetof(OUTPUT_PAGE_INFO, tray) == 8 &&
              offsetof(OUTPUT_PAGE_INFO, packageByte) == 12 &&
              offsetof(OUTPUT_PAGE_INFO, flag) == 13);

// The output page sequence of a conversion. It is copied byte for byte to
// callers. The fields up to the page array keep their offsets; the page
// array is a 64-bit pointer here, so the record is 64 bytes, not 56.
struct OUTPUT_PDF_INFO {
    int pageCount;
    bool duplexCount;  // the package counts every mail as an even number of pages
    BYTE spare1[11];
    DBLSIZE pageSize;
    BYTE spare2[16];
    OUTPUT_PAGE_INFO* pages;  // pageCount entries (task allocator), or null
    BYTE spare3[4];
};
static_assert(offsetof(OUTPUT_PDF_INFO, duplexCount) == 4 &&
              offsetof(OUTPUT_PDF_INFO, pageSize) == 16 && offsetof(OUTPUT_PDF_INFO, pages) == 48);

// Progress of a conversion in percent; returning true asks it to stop.
using ConvertProgressCallback = bool (*)(double percent);

}  // namespace Doc2Pdf
