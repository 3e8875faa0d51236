// Conversion of documents to PDF through the PDF driver, into files of the
// process's private temporary folder.
#pragma once

#include "base/heaptext.h"
#include "win32/base.h"

namespace piececore {

struct ImportDoc;

// Converts the document at source into a PDF file at output. False with (3,
// driver code) when the driver fails (a transient failure is retried once),
// without an error when it reports no success and no code.
bool ConvertToPdf(const WCHAR* source, const WCHAR* output);

// A new path for the PDF of the record's document in the private temporary
// folder: its base name and a number no other path of this process has. Null
// with (6, ENAMETOOLONG) for a name or path the file system cannot take, (6,
// run-time error) when the record's path cannot be split, (6, system error)
// without a temporary folder.
HeapText MakeConvertedPdfPath(const ImportDoc& record);

// The path of a converted PDF, whose file is deleted when it goes unless a
// document that deletes it took it over (Keep).
class ConvertedPdf {
public:
    explicit ConvertedPdf(HeapText path) : m_path(std::move(path)) {}
    ~ConvertedPdf();
    ConvertedPdf(const ConvertedPdf&) = delete;
    ConvertedPdf& operator=(const ConvertedPdf&) = delete;

    const WCHAR* Path() const { return m_path.get(); }
    void Keep() { m_keep = true; }

private:
    HeapText m_path;
    bool m_keep = false;
};

}  // namespace piececore
