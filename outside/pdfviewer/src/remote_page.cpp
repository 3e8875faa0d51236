#include "remote_page.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors.h"
#include "gdi/cairo.h"
#include "gdi/printdc.h"
#include "page_limits.h"
#include "page_ops.h"
#include "print_parts.h"
#include "remote_call.h"
#include "remote_print.h"
#include "renderer/pool.h"

namespace pdfviewer {
namespace {

using renderer::Job;
using renderer::Outcome;
using renderer::Reply;
using renderer::Request;
using Clock = std::chrono::steady_clock;

void SetMatrix(Request& request, const cairo_matrix_t& matrix) {
    const double values[6] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    std::copy(std::begin(values), std::end(values), std::begin(request.matrix));
}

// The parts of the clip of cr in the block of width x height device pixels
// from (x1, y1), in the block's pixels; false when the clip is not made of
// whole pixels or has too many parts.
bool ClipOfBlock(cairo_t* cr, double x1, double y1, double width, double height, Request& job) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    job.clipCount = 0;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& part = list->rectangles[i];
        const double left = std::max(part.x - x1, 0.0);
        const double top = std::max(part.y - y1, 0.0);
        const double right = std::min(part.x + part.width - x1, width);
        const double bottom = std::min(part.y + part.height - y1, height);
        if (right <= left || bottom <= top) continue;
        if (job.clipCount == renderer::kMaxClip) whole = false;
        if (!whole) break;
        auto& to = job.clip[job.clipCount++];
        to[0] = static_cast<std::int32_t>(left);
        to[1] = static_cast<std::int32_t>(top);
        to[2] = static_cast<std::int32_t>(right - left);
        to[3] = static_cast<std::int32_t>(bottom - top);
    }
    cairo_rectangle_list_destroy(list);
    return whole && job.clipCount > 0;
}

// Settles a drawing on the screen of the page whose whole measures `pixels`.
// A page refused for its processor time is kept as refused for the document
// at any size; one that ended its renderer or was too large for the memory
// at that size and more.
void SettleOnScreen(OpenedDocument& document, int number, double pixels, const Outcome& outcome) {
    try {
        Settle(outcome, Drawing(number, kScreenTime, kScreenBudgetBytes));
    } catch (const Failure& failed) {
        const bool time = outcome.end == Outcome::End::TimedOut;
        const bool ended = outcome.end == Outcome::End::Died;
        const bool memory =
            outcome.end == Outcome::End::Replied &&
            (failed.Code() == ErrorCode::TooLarge || failed.Code() == ErrorCode::Memory);
        if (time || ended || memory) {
            document.RefuseOnScreen(number, {static_cast<std::uint16_t>(failed.Code()),
                                             failed.what(), time ? 0 : pixels});
        }
        throw;
    }
}

// Has a renderer draw the page straight into the pixels of the device
// context, when they lie in a file it can be given (a bitmap over a page
// buffer file or over shared memory): nothing is copied. False, with
// nothing done, when they do not.
bool DrawIntoTarget(OpenedDocument& document, int number, double pixels, cairo_t* cr, Request& job,
                    double x1, double y1) {
    cairo_surface_t* target = cairo_get_target(cr);
    const gdi::PixelFile file = gdi::PixelFileOf(target);
    if (file.fd < 0) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    double offsetX = 0, offsetY = 0, scaleX = 0, scaleY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if ((format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) || offsetX != 0 ||
        offsetY != 0 || scaleX != 1 || scaleY != 1 || x1 < 0 || y1 < 0 ||
        x1 + job.width > cairo_image_surface_get_width(target) ||
        y1 + job.height > cairo_image_surface_get_height(target) ||
        !ClipOfBlock(cr, x1, y1, job.width, job.height, job)) {
        return false;
    }
    const int stride = cairo_image_surface_get_stride(target);
    job.job = Job::DrawInto;
    job.targetFormat = format;
    job.targetStride = stride;
    job.targetOffset = static_cast<std::uint64_t>(static_cast<std::int64_t>(file.dataOffset) +
                                                  static_cast<std::int64_t>(y1) * stride +
                                                  static_cast<std::int64_t>(x1) * 4);
    cairo_surface_flush(target);
    Outcome outcome;
    {
        renderer::RendererPool::Lease lease = renderer::SharedPool().Take(document.Id());
        outcome = RunJob(*lease, document, job, kScreenTime, file.fd);
    }
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(x1), static_cast<int>(y1),
                                       job.width, job.height);
    SettleOnScreen(document, number, pixels, outcome);
    return true;
}

// The page drawn by a renderer: straight into the device context's pixels
// where it can be, else into pixels laid onto them.
void ShowPage(OpenedDocument& document, int number, HDC dc, POINT origin, double scale, bool paper,
              bool printing) {
    const PageBox box = document.ShownBox(number);
    CheckPageSize(number, box);
    const cairo_matrix_t page = PageMatrix(dc, origin, scale, box, document.ExtraTurn(number));
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) Raise(ErrorCode::DeviceContext, "The device context to draw into is not valid.");
    cairo_t* cr = access.get();
    cairo_save(cr);
    cairo_transform(cr, &page);
    cairo_rectangle(cr, 0, 0, box.width, box.height);
    cairo_clip(cr);
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    // The part of the page the device context shows, in its pixels.
    cairo_identity_matrix(cr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    x1 = std::floor(x1);
    y1 = std::floor(y1);
    const double width = std::ceil(x2) - x1;
    const double height = std::ceil(y2) - y1;
    if (!(width >= 1 && height >= 1)) return;  // nothing of the page shows
    const double perPoint = PixelsPerPoint(dc, scale);
    const double pagePixels = box.width * box.height * perPoint * perPoint;
    if (const ScreenRefusal* refused = document.RefusedOnScreen(number, pagePixels)) {
        Raise(static_cast<ErrorCode>(refused->code), refused->message);
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height * 4 > static_cast<double>(kMaxPictureBytes)) {
        Raise(ErrorCode::TooLarge,
              "Page " + std::to_string(number) + " drawn at this scale measures " +
                  std::to_string(static_cast<long long>(width)) + " x " +
                  std::to_string(static_cast<long long>(height)) +
                  " pixels; a page on the screen may have at most " +
                  std::to_string(kMaxPictureSide) + " pixels a side and " +
                  std::to_string(kMaxPictureBytes >> 20) + " MB. The page is not drawn.");
    }
    auto job = std::make_unique<Request>();
    job->job = Job::Draw;
    job->page = static_cast<std::uint32_t>(number);
    job->document = document.Id();
    toDevice.x0 -= x1;
    toDevice.y0 -= y1;
    SetMatrix(*job, toDevice);
    job->width = static_cast<std::int32_t>(width);
    job->height = static_cast<std::int32_t>(height);
    job->paper = paper ? 1 : 0;
    job->printing = printing ? 1 : 0;
    job->budgetBytes = kScreenBudgetBytes;
    if (DrawIntoTarget(document, number, pagePixels, cr, *job, x1, y1)) return;

    renderer::RendererPool::Lease lease = renderer::SharedPool().Take(document.Id());
    const std::size_t bytes = static_cast<std::size_t>(width * height * 4);
    unsigned char* pixels = lease->Pixels(bytes, bytes);
    if (pixels == nullptr) Raise(ErrorCode::Memory, "The buffer of pixels cannot be made.");
    job->pixelBytes = lease->PixelBytes();
    SettleOnScreen(document, number, pagePixels, RunJob(*lease, document, *job, kScreenTime));

    // Laid on in whole pixels, which copies them at the speed of memory; the
    // renderer clipped the content to the page.
    const gdi::SurfacePtr drawn(cairo_image_surface_create_for_data(
        pixels, CAIRO_FORMAT_ARGB32, job->width, job->height, job->width * 4));
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x1, y1, width, height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, drawn.get(), x1, y1);
    cairo_set_operator(cr, paper ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
    const cairo_status_t status = cairo_status(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        Raise(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::Memory : ErrorCode::Drawing,
              std::string("Drawing the page failed: ") + cairo_status_to_string(status));
    }
}

// The matrix moved so that the box it draws, as turned, starts at (0, 0).
cairo_matrix_t AtOrigin(cairo_matrix_t matrix, PageBox box) {
    double left = HUGE_VAL;
    double top = HUGE_VAL;
    for (const auto& [cornerX, cornerY] :
         {std::pair{0.0, 0.0}, std::pair{box.width, 0.0}, std::pair{0.0, box.height},
          std::pair{box.width, box.height}}) {
        double x = cornerX;
        double y = cornerY;
        cairo_matrix_transform_point(&matrix, &x, &y);
        left = std::min(left, x);
        top = std::min(top, y);
    }
    matrix.x0 -= left;
    matrix.y0 -= top;
    return matrix;
}

// The printed page's surface and scale, as a renderer's trial needs them:
// the page lies on the trial's surface as it will on the printed one.
void DescribeTarget(HDC dc, const cairo_matrix_t& page, PageBox box, Request& trial) {
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) Raise(ErrorCode::DeviceContext, "The device context to draw into is not valid.");
    cairo_t* cr = access.get();
    cairo_surface_t* target = cairo_get_target(cr);
    switch (cairo_surface_get_type(target)) {
        case CAIRO_SURFACE_TYPE_PS:
            trial.target = renderer::PrintTarget::PostScript;
            break;
        case CAIRO_SURFACE_TYPE_PDF:
            trial.target = renderer::PrintTarget::Pdf;
            break;
        default:
            // A printer's recorded page reaches its job's renderer as PDF
            // written here.
            trial.target = gdi::IsPrinterDc(dc) ? renderer::PrintTarget::Pdf
                                                : renderer::PrintTarget::Recording;
            break;
    }
    cairo_surface_get_device_scale(target, &trial.deviceScale[0], &trial.deviceScale[1]);
    cairo_transform(cr, &page);
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    SetMatrix(trial, AtOrigin(toDevice, box));
}

// The page tried as for print in a renderer, then drawn here.
void PrintPage(OpenedDocument& document, int number, HDC dc, POINT origin, double scale, bool paper,
               bool printing) {
    const PageBox box = document.PrintedBox(number);
    CheckPageSize(number, box);
    const int turn = document.ExtraTurn(number);
    const cairo_matrix_t page = PageMatrix(dc, origin, scale, box, turn);
    const auto key = std::make_pair(number, std::llround(PixelsPerPoint(dc, scale) * 1000));
    auto& trials = document.PrintTrials();
    auto tried = trials.find(key);
    if (tried == trials.end()) {
        auto trial = std::make_unique<Request>();
        trial->job = Job::TryPrint;
        trial->page = static_cast<std::uint32_t>(number);
        trial->document = document.Id();
        trial->paper = paper ? 1 : 0;
        trial->budgetBytes = kPrintBudgetBytes;
        DescribeTarget(dc, page, box, *trial);
        const PageBox turned = Turned(box, turn);
        trial->width =
            static_cast<std::int32_t>(std::ceil(turned.width * PixelsPerPoint(dc, scale)));
        trial->height =
            static_cast<std::int32_t>(std::ceil(turned.height * PixelsPerPoint(dc, scale)));
        PrintTrial result;
        try {
            renderer::RendererPool::Lease lease = renderer::SharedPool().Take(document.Id());
            Settle(RunJob(*lease, document, *trial, kPrintTime),
                   Drawing(number, kPrintTime, kPrintBudgetBytes));
        } catch (const Failure& failed) {
            // A renderer that cannot be started may start for the next page;
            // a cancelled trial may be asked for again.
            if (failed.Code() == ErrorCode::Internal || failed.Code() == ErrorCode::Cancelled) {
                throw;
            }
            result = {true, static_cast<std::uint16_t>(failed.Code()), failed.what()};
        }
        tried = trials.emplace(key, std::move(result)).first;
    }
    if (tried->second.failed) {
        Raise(static_cast<ErrorCode>(tried->second.code), tried->second.message);
    }
    DrawPageInto(document.Page(number), box, turn, dc, origin, scale, paper, printing);
}

// The clip of cr in device pixels as whole rectangles; false when it is not
// made of whole pixels or has more than renderer::kMaxClip of them.
bool ClipRectangles(cairo_t* cr, std::vector<cairo_rectangle_int_t>& clip) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS &&
                 static_cast<std::size_t>(list->num_rectangles) <= renderer::kMaxClip;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& part = list->rectangles[i];
        const cairo_rectangle_int_t pixels{static_cast<int>(part.x), static_cast<int>(part.y),
                                           static_cast<int>(part.width),
                                           static_cast<int>(part.height)};
        whole = pixels.x == part.x && pixels.y == part.y && pixels.width == part.width &&
                pixels.height == part.height;
        clip.push_back(pixels);
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

// The page added to the printed sheet as a part, which the job's renderer
// draws once; false, with nothing added, when the printer's job takes no
// parts or this one cannot be a part (a clip of too many parts, a sheet that
// shows pages of as many files as a renderer holds).
bool AddPagePart(OpenedDocument& document, int number, HDC dc, POINT origin, double scale,
                 bool paper) {
    // Asked first: reading the size opens the file in the job's renderer.
    auto* job = dynamic_cast<PartPrintJob*>(gdi::PrinterSheetParts(dc));
    if (job == nullptr || !job->Takes(document)) return false;
    // The renderer that draws the page reads it: its size as read there.
    const PageBox box = document.ShownBox(number);
    CheckPageSize(number, box);
    const cairo_matrix_t page = PageMatrix(dc, origin, scale, box, document.ExtraTurn(number));
    cairo_matrix_t matrix;
    std::vector<cairo_rectangle_int_t> clip;
    {
        const gdi::CairoAccess access = gdi::CairoOf(dc);
        if (!access)
            Raise(ErrorCode::DeviceContext, "The device context to draw into is not valid.");
        cairo_t* cr = access.get();
        if (!ClipRectangles(cr, clip)) return false;
        cairo_transform(cr, &page);
        cairo_get_matrix(cr, &matrix);
    }
    if (clip.empty()) return true;  // nothing of the page shows
    job->AddPage(document, number, matrix, clip, paper);
    return true;
}

}  // namespace

namespace {

// The pages whose sizes are read at once: the run of this many that holds
// the page asked for (a page's size costs the renderer little beside the
// round trip to it, and reading a page to draw it later costs nothing more).
constexpr int kSizesAtOnce = 64;

// Has a renderer read the sizes of `count` pages from `first` and keeps
// them; how the job ended.
Outcome AskShownBoxesOf(renderer::RendererProcess& process, std::uint64_t budget,
                        OpenedDocument& document, int first, int count) {
    auto job = std::make_unique<Request>();
    job->job = Job::PageSizes;
    job->page = static_cast<std::uint32_t>(first);
    job->pageCount = static_cast<std::uint32_t>(count);
    job->document = document.Id();
    job->budgetBytes = budget;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(renderer::PageSize);
    const unsigned char* sizes = process.Pixels(bytes);
    if (sizes == nullptr) Raise(ErrorCode::Memory, "The buffer of the page sizes cannot be made.");
    job->pixelBytes = process.PixelBytes();
    Outcome outcome = RunJob(process, document, *job, kScreenTime);
    if (outcome.end == Outcome::End::Replied && outcome.reply.code == 0 &&
        outcome.reply.dataLength == bytes) {
        std::vector<renderer::PageSize> read(static_cast<std::size_t>(count));
        std::memcpy(read.data(), sizes, bytes);
        document.KeepShownBoxes(first, read.data(), read.size());
    }
    return outcome;
}

// The sizes read by the renderer of this thread's open print job (which
// reads the pages to print them), else by one of the shared pool.
Outcome AskShownBoxes(OpenedDocument& document, int first, int count) {
    if (renderer::RendererProcess* printing = PrintRendererOfThisThread()) {
        return AskShownBoxesOf(*printing, kPrintBudgetBytes, document, first, count);
    }
    renderer::RendererPool::Lease lease = renderer::SharedPool().Take(document.Id());
    return AskShownBoxesOf(*lease, kScreenBudgetBytes, document, first, count);
}

}  // namespace

void ReadShownBoxes(OpenedDocument& document, int number) {
    const int first = (number - 1) / kSizesAtOnce * kSizesAtOnce + 1;
    const int count = std::min(kSizesAtOnce, document.PageCount() - first + 1);
    Outcome outcome = AskShownBoxes(document, first, count);
    const bool read = outcome.end == Outcome::End::Replied && outcome.reply.code == 0;
    if (!read && count > 1 && outcome.end != Outcome::End::Cancelled) {
        outcome = AskShownBoxes(document, number, 1);
    }
    Settle(outcome, {"The size of page " + std::to_string(number), "read", "cannot be read",
                     "reading it", "The page is not read.", kScreenTime, kScreenBudgetBytes});
}

namespace {

// The texts a renderer wrote for pages from `number` on, `step` apart, in
// `bytes` of `data`, as far as their records hold and follow each other.
std::vector<std::pair<int, std::u16string>> TextsOf(const unsigned char* data, std::uint64_t bytes,
                                                    int number, int step, int count) {
    std::vector<std::pair<int, std::u16string>> texts;
    std::uint64_t at = 0;
    bytes = std::min<std::uint64_t>(bytes, kMaxAreaTextBytes);
    while (static_cast<int>(texts.size()) < count && bytes - at >= sizeof(renderer::AreaText)) {
        renderer::AreaText record{};
        std::memcpy(&record, data + at, sizeof record);
        at += sizeof record;
        const auto page =
            static_cast<std::int64_t>(number) + static_cast<std::int64_t>(texts.size()) * step;
        if (record.page != page || record.bytes % sizeof(char16_t) != 0 ||
            record.bytes > bytes - at) {
            break;
        }
        std::u16string text(record.bytes / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), data + at, record.bytes);
        at += record.bytes;
        texts.emplace_back(static_cast<int>(page), std::move(text));
    }
    return texts;
}

// Has a renderer read the texts of the area of `count` pages from `number`
// on, `step` apart, into `texts`; how the job ended.
Outcome AskAreaTexts(OpenedDocument& document, int number, int step, int count,
                     const PopplerRectangle& area,
                     std::vector<std::pair<int, std::u16string>>& texts) {
    auto job = std::make_unique<Request>();
    job->job = Job::ReadText;
    job->page = static_cast<std::uint32_t>(number);
    job->pageCount = static_cast<std::uint32_t>(count);
    job->pageStep = static_cast<std::uint32_t>(step);
    job->document = document.Id();
    job->area[0] = area.x1;
    job->area[1] = area.y1;
    job->area[2] = area.x2;
    job->area[3] = area.y2;
    job->budgetBytes = kScreenBudgetBytes;
    renderer::RendererPool::Lease lease = renderer::SharedPool().Take(document.Id());
    const unsigned char* data = lease->Pixels(kMaxAreaTextBytes);
    if (data == nullptr) Raise(ErrorCode::Memory, "The buffer of the text cannot be made.");
    job->pixelBytes = kMaxAreaTextBytes;
    const Outcome outcome = RunJob(*lease, document, *job, kScreenTime);
    if (outcome.end == Outcome::End::Replied && outcome.reply.code == 0) {
        texts = TextsOf(data, outcome.reply.dataLength, number, step, count);
    }
    return outcome;
}

}  // namespace

std::vector<std::pair<int, std::u16string>> ReadAreaTexts(OpenedDocument& document, int number,
                                                          int step, int count,
                                                          const PopplerRectangle& area) {
    std::vector<std::pair<int, std::u16string>> texts;
    Outcome outcome = AskAreaTexts(document, number, step, count, area, texts);
    // A page read ahead may be what ended the renderer: the page asked for
    // is asked for alone.
    if (count > 1 && outcome.end != Outcome::End::Replied &&
        outcome.end != Outcome::End::Cancelled) {
        outcome = AskAreaTexts(document, number, step, 1, area, texts);
    }
    Settle(outcome, {"The text of page " + std::to_string(number), "read", "cannot be read",
                     "reading it", "The text is not read.", kScreenTime, kScreenBudgetBytes});
    if (texts.empty()) {
        Raise(ErrorCode::Internal, "The text of page " + std::to_string(number) +
                                       " cannot be read: the page renderer's answer is not "
                                       "understood.");
    }
    return texts;
}

int PagesAlike(OpenedDocument& document, int number, int step, const RECT& twips,
               const PopplerRectangle& area) {
    int count = 1;
    for (int page = number + step;
         count < static_cast<int>(renderer::kMaxTextPages) && page <= document.PageCount();
         page += step, ++count) {
        const std::optional<PageBox> box = document.KnownShownBox(page);
        if (!box) break;
        const PopplerRectangle placed = AreaOnShownPage(*box, document.ExtraTurn(page), twips);
        if (placed.x1 != area.x1 || placed.y1 != area.y1 || placed.x2 != area.x2 ||
            placed.y2 != area.y2) {
            break;
        }
    }
    return count;
}

namespace {

// Whether the device context keeps what is drawn as drawing operations (a
// printed page, a recording) rather than pixels.
bool KeepsOperations(HDC dc) {
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) Raise(ErrorCode::DeviceContext, "The device context to draw into is not valid.");
    return cairo_surface_get_type(cairo_get_target(access.get())) != CAIRO_SURFACE_TYPE_IMAGE;
}

}  // namespace

void DrawPage(OpenedDocument& document, int number, HDC dc, POINT origin, double scale, bool paper,
              bool printing) {
    // A printer whose job takes parts has its renderer draw the page. A
    // printer, a recording or a metafile otherwise keeps the page's drawing
    // operations: drawn here after a trial in a renderer. Pixels come from
    // the renderer.
    const bool printer = gdi::IsPrinterDc(dc);
    if (printer && AddPagePart(document, number, dc, origin, scale, paper)) return;
    if (printer || KeepsOperations(dc)) {
        PrintPage(document, number, dc, origin, scale, paper, printing || printer);
    } else {
        ShowPage(document, number, dc, origin, scale, paper, printing);
    }
}

}  // namespace pdfviewer
