// The document class: each operation runs under the document's lock, with
// poppler's messages collected, and ends in the error queue when it fails.
#include "pdfviewer/pdfdocument.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <new>

#include "document.h"
#include "errors.h"
#include "page_ops.h"
#include "print_parts.h"
#include "remote_page.h"
#include "renderer/cancel.h"
#include "win32/text.h"

namespace AvsViewerSDK {
namespace {

// While the library is loaded, the printer device contexts' jobs draw the
// pages of its documents in its renderers.
const pdfviewer::PartJobsRegistration kPartJobs;

}  // namespace

// Hands the caller's cancel test and its context on to the renderer layer, which asks it while
// work runs there.
void watchCancel(bool (*cancelled)(void*), void* context) {
    pdfviewer::renderer::WatchCancel(cancelled, context);
}

using pdfviewer::ErrorQueue;
using pdfviewer::Failure;
using pdfviewer::OpenedDocument;
using pdfviewer::Raise;

// Every public call of PDFDocument goes through Run, Query or Peek, so all state here is touched
// only with mutex held.
struct PDFDocument::Impl {
    mutable std::mutex mutex;  // guards everything below
    pdfviewer::LoadSettings settings;
    ErrorQueue errors;
    // Null while no document is open; Opened() turns that into a NotOpen failure.
    std::unique_ptr<OpenedDocument> document;

    OpenedDocument& Opened() {
        if (!document) Raise(ErrorCode::NotOpen, "No document is open.");
        return *document;
    }

    // Runs one operation. A failure goes into the queue as a fatal error
    // carrying what the reader reported; on success the reader's reports
    // go in as non-fatal errors.
    template <class Result, class Body>
    Result Run(Result failure, Body&& body) noexcept {
        // The outer try exists because taking the lock or pushing onto the queue may throw, and
        // nothing may leave a noexcept function.
        try {
            std::lock_guard lock(mutex);
            // Made after the lock is taken, so it collects only the messages poppler reports
            // during this operation.
            const pdfviewer::ReaderMessages messages;
            try {
                Result result = body();
                for (const std::string& message : messages.Messages()) {
                    errors.Push(ErrorCode::ReaderMessage, false, message);
                }
                return result;
            } catch (const Failure& failed) {
                std::string text = failed.what();
                // On failure the reader's messages join the one fatal error's text, one per line,
                // instead of becoming errors of their own.
                for (const std::string& message : messages.Messages()) text += "\n" + message;
                errors.Push(failed.Code(), true, text);
            } catch (const std::bad_alloc&) {
                errors.Push(ErrorCode::Memory, true, "Out of memory.");
            } catch (...) {
                errors.Push(ErrorCode::Internal, true, "An unexpected failure.");
            }
        } catch (...) {
            // The lock or the queue itself failed: nothing can be reported.
        }
        // Reached after any caught failure, so the caller sees the failure value and finds the
        // details in the error queue.
        return failure;
    }

    // Reads state under the lock; none when that fails.
    template <class Result, class Read>
    Result Query(Result none, Read&& read) const noexcept {
        // Unlike Run, a failure here leaves nothing in the queue; the caller just gets none.
        try {
            std::lock_guard lock(mutex);
            return read();
        } catch (...) {
            return none;
        }
    }

    // Reads the current error; none when the queue is empty.
    template <class Result, class Read>
    Result Peek(Result none, Read&& read) const noexcept {
        // Reads the error at the head of the queue without removing it.
        return Query(none, [&] {
            const pdfviewer::ViewerError* current = errors.Current();
            return current != nullptr ? read(*current) : none;
        });
    }
};

namespace {

// Copies text out as the interface promises: at most capacity characters,
// zero-terminated when there is room; the length alone for a null buffer.
int CopyOut(std::u16string_view text, WCHAR* buffer, int capacity) {
    // Capped at INT_MAX - 1 so the length always fits the int the interface returns.
    const auto length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX - 1));
    if (buffer == nullptr) return length;
    if (capacity < 0) Raise(ErrorCode::Argument, "The buffer capacity is negative.");
    const int copied = std::min(length, capacity);
    text.copy(buffer, static_cast<std::size_t>(copied));
    // The terminator is written only when room is left: "abc" into capacity 3 copies 3 with no
    // terminator; into capacity 5 it writes a 0 at index 3. Either way 3 is returned.
    if (copied < capacity) buffer[copied] = 0;
    return copied;
}

std::string Utf8Path(const WCHAR* path) {
    // A null or empty path is refused before conversion.
    if (path == nullptr || *path == 0) Raise(ErrorCode::Argument, "No file path was given.");
    return win32::Utf16ToUtf8(win32::WideView(path));
}

}  // namespace

PDFDocument::PDFDocument() : m_impl(std::make_unique<Impl>()) {}
PDFDocument::~PDFDocument() = default;

void PDFDocument::setLoadPageCount(int count) {
    m_impl->Run(0, [&] {
        // A count below 1 is not an error of the call: the warning goes into the queue as
        // non-fatal and 1 is kept.
        if (count < 1) {
            m_impl->errors.Push(ErrorCode::Argument, false,
                                "The load page count must be at least 1; 1 is used.");
        }
        m_impl->settings.pagesKept = std::max(1, count);
        return 0;
    });
}

void PDFDocument::setLoadMemoryLimit(long long bytes) {
    m_impl->Run(0, [&] {
        // A negative limit leaves a non-fatal Argument error; the operation itself still succeeds.
        if (bytes < 0) {
            m_impl->errors.Push(ErrorCode::Argument, false,
                                "The load memory limit must not be negative.");
        }
        return 0;
    });
}

bool PDFDocument::openDocument(const WCHAR* path, const WCHAR* password, int accessMode,
                               const WCHAR* reserved1, const WCHAR* reserved2,
                               const WCHAR* reserved3) {
    return m_impl->Run(false, [&] {
        // The open document goes first, so a failed open leaves none open rather than the old one.
        m_impl->document.reset();
        const std::string file = Utf8Path(path);
        if (accessMode != 1) Raise(ErrorCode::Argument, "The access mode must be 1 (read).");
        if (reserved1 != nullptr || reserved2 != nullptr || reserved3 != nullptr) {
            Raise(ErrorCode::Argument, "The reserved arguments must be null.");
        }
        std::optional<std::string> secret;
        // A null password means no password; an empty string is passed on as a password.
        if (password != nullptr) secret = win32::Utf16ToUtf8(win32::WideView(password));
        m_impl->document = OpenedDocument::Open(file, secret, m_impl->settings);
        return true;
    });
}

void PDFDocument::closeDocument() {
    m_impl->Run(0, [&] {
        m_impl->document.reset();
        return 0;
    });
}

bool PDFDocument::isOpen() const {
    return m_impl->Query(false, [&] { return m_impl->document != nullptr; });
}

bool PDFDocument::isEnablePrintout() const {
    return m_impl->Query(false, [&] { return m_impl->document && m_impl->document->MayPrint(); });
}

int PDFDocument::getPageCount() const {
    return m_impl->Query(0, [&] { return m_impl->document ? m_impl->document->PageCount() : 0; });
}

bool PDFDocument::getPageSize(int page, double* width, double* height) {
    return m_impl->Run(false, [&] {
        if (width == nullptr || height == nullptr) {
            Raise(ErrorCode::Argument, "The size needs two places to go.");
        }
        OpenedDocument& document = m_impl->Opened();
        // The size is given as the page is seen after the extra turn, in twips at 20 a point: a
        // 612-point side becomes 12240.
        const auto box = pdfviewer::Turned(document.ShownBox(page), document.ExtraTurn(page));
        *width = box.width * pdfviewer::kTwipsPerPoint;
        *height = box.height * pdfviewer::kTwipsPerPoint;
        return true;
    });
}

int PDFDocument::getPageRotation(int page) {
    return m_impl->Run(0, [&] { return m_impl->Opened().Turn(page); });
}

bool PDFDocument::setPageRotation(int page, int degrees) {
    return m_impl->Run(false, [&] {
        // A degree value that does not normalize to a turn fails with Rotation and leaves the
        // page's turn as it was.
        const std::optional<int> turn = pdfviewer::NormalizeTurn(degrees);
        if (!turn) {
            Raise(ErrorCode::Rotation,
                  "A page turns by multiples of 90 degrees, not " + std::to_string(degrees) + ".");
        }
        m_impl->Opened().SetTurn(page, *turn);
        return true;
    });
}

bool PDFDocument::drawPage(int page, HDC dc, POINT origin, float scale, bool paper) {
    // The five-argument form always draws as for the screen.
    return drawPage(page, dc, origin, scale, paper, false);
}

bool PDFDocument::drawPage(int page, HDC dc, POINT origin, float scale, bool paper, bool printing) {
    return m_impl->Run(false, [&] {
        pdfviewer::DrawPage(m_impl->Opened(), page, dc, origin, scale, paper, printing);
        return true;
    });
}

int PDFDocument::getTextInRect(int page, const RECT& rect, WCHAR* buffer, int capacity) {
    return m_impl->Run(-1, [&] {
        OpenedDocument& document = m_impl->Opened();
        const PopplerRectangle area =
            pdfviewer::AreaOnShownPage(document.ShownBox(page), document.ExtraTurn(page), rect);
        // Pages asked for one after another, a few apart, have the same
        // area's text of the pages that follow read with theirs.
        const int step = document.TextStep(page, area);
        // Text kept from an earlier read of this page and area is returned without reading the
        // page again.
        if (const std::u16string* kept = document.KeptText(page, area)) {
            return CopyOut(*kept, buffer, capacity);
        }
        // With a step, the pages that follow at that step and share the area are read in the same
        // pass; otherwise only this page is read.
        const int count = step > 0 ? pdfviewer::PagesAlike(document, page, step, rect, area) : 1;
        auto texts = pdfviewer::ReadAreaTexts(document, page, std::max(step, 1), count, area);
        // The first text read is the one copied out; all texts read are then kept for later calls.
        const int copied = CopyOut(texts.front().second, buffer, capacity);
        document.KeepTexts(area, std::move(texts));
        return copied;
    });
}

bool PDFDocument::hasError() const {
    // True whenever the queue holds a current error, whatever its kind.
    return m_impl->Peek(false, [](const pdfviewer::ViewerError&) { return true; });
}

bool PDFDocument::isFatalError() const {
    return m_impl->Peek(false, [](const pdfviewer::ViewerError& e) { return e.fatal; });
}

std::uint16_t PDFDocument::getErrorCode() const {
    return m_impl->Peek(std::uint16_t{0}, [](const pdfviewer::ViewerError& e) {
        return static_cast<std::uint16_t>(e.code);
    });
}

int PDFDocument::getErrorMessage(WCHAR* buffer, int capacity) const {
    return m_impl->Query(-1, [&] {
        const pdfviewer::ViewerError* current = m_impl->errors.Current();
        // With an empty queue the message is the empty string, so the call returns 0 and writes a
        // terminator when capacity is above 0.
        return CopyOut(current != nullptr ? current->message : std::u16string(), buffer, capacity);
    });
}

void PDFDocument::abandonError() {
    // Query rather than Run, so handling the queue never pushes onto it.
    m_impl->Query(0, [&] {
        m_impl->errors.Abandon();
        return 0;
    });
}

void PDFDocument::clearError() {
    m_impl->Query(0, [&] {
        m_impl->errors.Clear();
        return 0;
    });
}

}  // namespace AvsViewerSDK
