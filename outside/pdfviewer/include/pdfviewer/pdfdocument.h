// The PDF viewer library: one document class that reads a PDF file, draws
// its pages into device contexts, reads text in an area and reports the
// print permission. On Linux it reads and draws with poppler and cairo.
#pragma once

#include <cstdint>
#include <memory>

#include "pdfviewer/export.h"
#include "win32/base.h"

namespace AvsViewerSDK {

// Codes of the error queue.
enum class ErrorCode : std::uint16_t {
    None = 0,
    NotOpen = 1,          // no document is open
    FileNotFound = 2,     // the file does not exist
    FileAccess = 3,       // the file cannot be read
    Damaged = 4,          // not a PDF file, or damaged beyond repair
    PageRange = 5,        // no such page
    Rotation = 6,         // a turn that is not a multiple of 90 degrees
    DeviceContext = 7,    // the device context is not valid
    Drawing = 8,          // drawing failed
    Argument = 9,         // an argument out of its range
    Memory = 10,          // out of memory
    Internal = 11,        // an unexpected failure inside the library
    TooLarge = 12,        // a page or picture beyond what may be drawn, or its memory
    TooLong = 13,         // a page that takes longer to draw than it may
    Cancelled = 14,       // the drawing's caller cancelled it (watchCancel)
    ReaderMessage = 100,  // a problem the PDF reader met and overcame (not fatal)
    Password = 57474,     // the document needs a password that was not given
};

// Watches the drawing and reading of the calling thread: while set, each
// of its waits for a page renderer asks cancelled(context) every few
// hundredths of a second, and one that answers true ends the renderer's work
// at once (that renderer is ended; the next page starts another) and fails
// the page with ErrorCode::Cancelled, which is not kept as the page's
// refusal. A null cancelled ends the watch.
AVSPDFVIEWER_API void watchCancel(bool (*cancelled)(void*), void* context);

class AVSPDFVIEWER_API PDFDocument {
public:
    PDFDocument();
    virtual ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    // Pages kept prepared at once (at least 1); used from the next open.
    void setLoadPageCount(int count);
    // Accepted for the callers that set it: a file is always read as needed
    // and never held in memory whole, whatever its size.
    void setLoadMemoryLimit(long long bytes);

    // Opens a file, closing the document open before. password: the user
    // password, or null; accessMode: 1 (read); the reserved strings must be
    // null. False with an error in the queue when the file cannot be read.
    bool openDocument(const WCHAR* path, const WCHAR* password, int accessMode,
                      const WCHAR* reserved1, const WCHAR* reserved2, const WCHAR* reserved3);
    void closeDocument();
    bool isOpen() const;

    // False when no document is open or the document forbids printing.
    bool isEnablePrintout() const;
    int getPageCount() const;

    // Pages count from 1. Sizes are in twips (1440 an inch) as the page is
    // currently turned.
    bool getPageSize(int page, double* width, double* height);
    // The page's turn in degrees clockwise (0, 90, 180 or 270); it starts as
    // the file sets it. Any multiple of 90 is accepted and brought into
    // 0..270; the turn applies to later sizes, drawing and text of the page.
    int getPageRotation(int page);
    bool setPageRotation(int page, int degrees);

    // Draws the page with its top-left corner at origin (pixels, moved by
    // the device context's viewport origin like all its drawing); scale 1.0
    // is natural size at the device context's resolution. paper:
    // fill the page white first (otherwise only the content is drawn);
    // printing: draw as for print (annotations marked for print only, each
    // picture of the file kept as one for the printed output). Pages drawn
    // on a printer device context are always drawn as for print.
    bool drawPage(int page, HDC dc, POINT origin, float scale, bool paper);
    bool drawPage(int page, HDC dc, POINT origin, float scale, bool paper, bool printing);

    // The text shown in a rectangle of the page (twips, as turned). With a
    // null buffer: the length in characters. Otherwise copies up to capacity
    // characters, adds a terminating zero when there is room, and returns
    // the number of characters copied. -1 on failure. The page's text is
    // read from the file once for as long as no other page's text is asked
    // for, so asking for the length and then the text reads it once.
    int getTextInRect(int page, const RECT& rect, WCHAR* buffer, int capacity);

    // The error queue: the current (oldest) error's code, fatal flag and
    // message. getErrorMessage copies like getTextInRect.
    bool hasError() const;
    bool isFatalError() const;
    std::uint16_t getErrorCode() const;
    int getErrorMessage(WCHAR* buffer, int capacity) const;
    void abandonError();  // moves to the next error
    void clearError();    // empties the queue

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace AvsViewerSDK
