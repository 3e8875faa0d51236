// What the library and its renderer process say to each other: requests
// served one at a time, each answered by a reply in order (a print job's
// sheets may go a few ahead of their replies), over a socket of packets,
// each a record of fixed size. The pixels of a drawing go through a shared buffer, never the
// socket; an opened file comes with its request as a descriptor.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace pdfviewer::renderer {

// The descriptors the renderer finds open when it starts.
constexpr int kSocketFd = 3;
constexpr int kPixelsFd = 4;

enum class Job : std::uint32_t {
    Open = 1,      // opens the file that comes with the request as `document`
    Draw = 2,      // draws a page into the shared buffer
    TryPrint = 3,  // draws a page as for print, onto a surface that keeps nothing
    Forget = 4,    // closes `document`
    // Draws a page into the pixels of the file that comes with the request
    // (which may move the file's offset: its pixels are reached by position).
    DrawInto = 5,
    // Reads the text of an area of `pageCount` pages from `page` on,
    // `pageStep` apart, into the shared buffer: an AreaText record and the
    // text for each page read, in order. The first page is read or the job
    // fails; the others (read ahead) end where one cannot be read, has the
    // reader say something, does not fit, or the job has run kTextAheadTime.
    ReadText = 6,
    // A print job whose output the renderer writes: started with the
    // descriptor of its output, then its sheets one by one, each drawn from
    // the parts in the shared buffer, then ended or dropped.
    StartPrint = 7,
    PrintSheet = 8,
    EndPrint = 9,
    DropPrint = 10,
    // Writes the size of `pageCount` pages from `page` into the shared
    // buffer, a PageSize each.
    PageSizes = 11,
};

// The kind of surface a page is printed onto.
enum class PrintTarget : std::uint32_t { Pdf = 0, PostScript = 1, Recording = 2 };

constexpr std::size_t kMaxPassword = 1024;
// Rectangles of a clip that a drawing into a file's pixels keeps to.
constexpr std::size_t kMaxClip = 16;

// The renderer's exit status when a job went beyond the memory it may take.
constexpr int kOverBudgetStatus = 86;

struct Request {
    Job job;
    std::uint32_t page;      // from 1
    std::uint64_t document;  // the library's number for an opened file
    // Points of the page as the file shows it onto pixels of the buffer
    // (Draw) or of the printed page (TryPrint): xx, yx, xy, yy, x0, y0.
    double matrix[6];
    double deviceScale[2];     // of the printed page's surface
    double deviceOffset[2];    // PrintSheet: of the printable area on the sheet, in points
    std::uint64_t partsBytes;  // PrintSheet: the parts' bytes in the shared buffer
    std::uint64_t partsAt;     // PrintSheet: where they start there, a multiple of kPartAlign
    std::int32_t width;        // of the buffer or the printed page, in pixels
    std::int32_t height;
    std::uint64_t pixelBytes;  // the shared buffer's size
    double area[4];            // ReadText: x1, y1, x2, y2 in points of the page
    // DrawInto: the block of width x height pixels drawn in the file, its
    // top row's first byte at targetOffset, rows targetStride bytes apart
    // (below 0: each row before the one above it), in cairo's format
    // targetFormat; drawn only inside the clip's rectangles (x, y, width,
    // height in the block's pixels).
    std::uint64_t targetOffset;
    std::int32_t targetStride;
    std::int32_t targetFormat;
    std::uint32_t clipCount;
    std::int32_t clip[kMaxClip][4];
    std::uint32_t pageCount;    // PageSizes, ReadText
    std::uint32_t pageStep;     // ReadText
    std::uint64_t budgetBytes;  // memory the job may take
    std::uint8_t paper;
    std::uint8_t printing;
    // StartPrint: the job's drawing goes on from the script of the last
    // print job, which ended well (what it defined, its fonts, is there).
    std::uint8_t keepScript;
    std::uint8_t reserved;
    PrintTarget target;
    std::uint32_t passwordLength;
    char password[kMaxPassword];
};
static_assert(std::is_trivially_copyable_v<Request>);

// The most pages one PageSizes job asks for.
constexpr std::uint32_t kMaxPageSizes = 256;

// The most pages one ReadText job asks for, and the processor time after
// which it reads no more pages ahead.
constexpr std::uint32_t kMaxTextPages = 16;
constexpr std::chrono::milliseconds kTextAheadTime{50};

// A page's text of an area in the shared buffer: this record, then `bytes`
// bytes of UTF-16 text; the next record follows at once.
struct AreaText {
    std::uint32_t page;
    std::uint32_t bytes;
};
static_assert(std::is_trivially_copyable_v<AreaText>);

// A page's size as the file shows it (its own turn applied), in points.
struct PageSize {
    double width;
    double height;
    std::uint32_t read;  // 0: the page cannot be read
    std::uint32_t reserved;
};
static_assert(std::is_trivially_copyable_v<PageSize>);

// What a printed sheet is drawn from.
enum class PartKind : std::uint32_t {
    Setup = 1,    // a line of the sheet's setup (PostScript), before any drawing
    Drawing = 2,  // a page of PDF, a point for each pixel of the printable area
    Page = 3,     // a page of an opened file
    // Drawing operations as cairo script, in the printable area's pixels:
    // the job's drawings are one script, so that a later one may use what
    // an earlier one defined (its fonts, its pictures).
    Script = 4,
};

// One part of a sheet in the shared buffer: this record, then `length`
// bytes of its text or script; the next part starts at the next multiple of
// kPartAlign.
struct Part {
    PartKind kind;
    std::uint32_t page;      // Page: from 1
    std::uint64_t document;  // Page
    // Page: points of the page as the file shows it onto the printable
    // area's pixels, and the rectangles of those pixels it keeps to.
    double matrix[6];
    std::uint32_t clipCount;
    std::int32_t clip[kMaxClip][4];
    std::uint8_t paper;
    std::uint8_t reserved[3];
    std::uint64_t length;
};
static_assert(std::is_trivially_copyable_v<Part>);
constexpr std::size_t kPartAlign = 8;

// The most a sheet's parts may take.
constexpr std::uint64_t kMaxSheetBytes = std::uint64_t{256} << 20;

// The reply's text: the failure's message (empty on success) and then the
// reader's messages, each ending in a zero byte.
constexpr std::size_t kMaxReplyText = 16384;

struct Reply {
    std::uint16_t code;        // an ErrorCode; 0 when the job was done
    std::uint16_t writeError;  // a print job's failed write of its output: errno
    std::uint32_t textLength;
    std::uint64_t dataLength;  // ReadText: bytes of UTF-16 text in the shared buffer
    std::uint64_t usedNs;      // the renderer's processor time as it replied
    char text[kMaxReplyText];
};
static_assert(std::is_trivially_copyable_v<Reply>);

// A request and a reply go over the socket without the unused part of
// their text: the bytes before it, and as much of it as is used. Where fewer
// arrived, the text is what arrived.
inline std::size_t SentBytes(const Request& request) {
    return offsetof(Request, password) +
           std::min<std::size_t>(request.passwordLength, kMaxPassword);
}
inline std::size_t SentBytes(const Reply& reply) {
    return offsetof(Reply, text) + std::min<std::size_t>(reply.textLength, kMaxReplyText);
}
inline void KeepArrived(Request& request, std::size_t length) {
    request.passwordLength = static_cast<std::uint32_t>(std::min<std::size_t>(
        request.passwordLength, length - std::min(length, offsetof(Request, password))));
}
inline void KeepArrived(Reply& reply, std::size_t length) {
    reply.textLength = static_cast<std::uint32_t>(
        std::min<std::size_t>(reply.textLength, length - std::min(length, offsetof(Reply, text))));
}

}  // namespace pdfviewer::renderer
