// The page renderer: draws pages of the files the library opens in it, one
// job at a time, within the memory each job may take, into the buffer of
// pixels it shares with the library. It ends when the library's end of its
// socket closes, or with the library's process.
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "../document.h"
#include "../errors.h"
#include "../page_limits.h"
#include "../page_ops.h"
#include "channel.h"
#include "gdi/cairo.h"
#include "mapped_ahead.h"
#include "print_job.h"
#include "protocol.h"
#include "sanitizer.h"
#include "target_file.h"

namespace pdfviewer::renderer {
namespace {

// The address space this process takes now and the part of it that is
// resident, in bytes; read through a descriptor kept open, as each job reads
// them.
struct Memory {
    std::uint64_t space = 0;
    std::uint64_t resident = 0;
};
Memory MemoryNow() {
    static const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    char text[128] = {};
    const ssize_t got = statm >= 0 ? ::pread(statm, text, sizeof text - 1, 0) : -1;
    if (got <= 0) return {};
    char* end = nullptr;
    const std::uint64_t space = std::strtoull(text, &end, 10);
    const std::uint64_t resident = std::strtoull(end, nullptr, 10);
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return {space * page, resident * page};
}
std::uint64_t ResidentBytes() {
    return MemoryNow().resident;
}

// Ends the process when a job's resident memory passes what the job may
// take: the address-space limit alone would let a page touch far more than
// its budget, and it does not hold under the sanitizer.
class MemoryWatch {
public:
    MemoryWatch() : m_thread([this] { Watch(); }) {}
    ~MemoryWatch() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    // From now on the process may hold `budget` more than `resident`, what
    // it holds now; 0: no job runs. The watch is woken only when it sleeps:
    // jobs that follow each other closely cost it no waking each.
    void Allow(std::uint64_t budget, std::uint64_t resident) {
        const std::uint64_t most = budget == 0 ? 0 : resident + budget;
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_most = most;
            wake = m_sleeping && most != 0;
        }
        if (wake) m_changed.notify_one();
    }

private:
    // Looks every few milliseconds while jobs run; sleeps once none does.
    void Watch() {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (m_most == 0) {
                m_sleeping = true;
                m_changed.wait(lock);
                m_sleeping = false;
                continue;
            }
            if (ResidentBytes() > m_most) ::_exit(kOverBudgetStatus);
            // A page still drawing when the library's process is gone ends with it.
            if (::getppid() != m_parent) ::_exit(0);
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        }
    }

    const pid_t m_parent = ::getppid();
    std::mutex m_mutex;  // guards m_most and m_stop
    std::condition_variable m_changed;
    std::uint64_t m_most = 0;
    bool m_sleeping = false;  // waiting for a job, not looking
    bool m_stop = false;
    std::thread m_thread;
};

// The address space the process may take: as a whole, and for each job.
class AddressLimit {
public:
    // Holds the process as a whole to `total` beyond what it takes at its
    // start.
    explicit AddressLimit(std::uint64_t total) {
        if (PDFVIEWER_ADDRESS_SANITIZER) return;  // held by the sanitizer's limits
        const rlim_t most = MemoryNow().space + total;
        m_limit = {most, most};
        m_set = ::setrlimit(RLIMIT_AS, &m_limit) == 0 || ::getrlimit(RLIMIT_AS, &m_limit) == 0;
    }

    // Holds the job's address space to twice what it may take beyond
    // `space`, what the process holds now (its resident memory is watched
    // more closely).
    void Job(std::uint64_t budget, std::uint64_t space) {
        if (!m_set) return;
        const std::uint64_t wanted = space + 2 * budget;
        m_limit.rlim_cur =
            m_limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, m_limit.rlim_max);
        ::setrlimit(RLIMIT_AS, &m_limit);
    }

private:
    rlimit m_limit{};
    bool m_set = false;  // the hard limit is known
};

struct OpenFile {
    std::uint64_t id;
    GPtr<PopplerDocument> document;
};

class Renderer {
public:
    // Serves the request into the reply, whose text is filled only as far
    // as it is used.
    void Serve(const Request& request, win32::UniqueFd file, MemoryWatch& watch,
               AddressLimit& limit, Reply& reply);
    ~Renderer() { Unmap(); }

private:
    void Open(const Request& request, win32::UniqueFd file);
    PopplerDocument* Find(std::uint64_t id);
    GPtr<PopplerPage> Page(const Request& request, PageBox& box) {
        return Page(request.document, request.page, box);
    }
    GPtr<PopplerPage> Page(std::uint64_t id, std::uint32_t number, PageBox& box);
    void Draw(const Request& request);
    void DrawInto(const Request& request, const win32::UniqueFd& file);
    void TryPrint(const Request& request);
    void StartPrint(const Request& request, win32::UniqueFd output);
    void PrintSheet(const Request& request);
    void EndPrint();
    std::uint64_t ReadText(const Request& request);
    std::u16string PageText(std::uint64_t id, std::uint32_t number, const PopplerRectangle& area);
    std::optional<std::u16string> PageTextAhead(std::uint64_t id, std::uint32_t number,
                                                const PopplerRectangle& area);
    std::uint64_t PageSizes(const Request& request);
    unsigned char* Pixels(std::uint64_t bytes);
    void Unmap();

    std::list<OpenFile> m_files;  // most recently used first
    TargetFile m_target;
    // The print jobs' drawing; it serves the next job when the last ended
    // well.
    DrawingScript m_script;
    bool m_scriptKept = false;
    std::unique_ptr<PrintJob> m_print;
    int m_writeError = 0;  // of the print job's output, in the job served
    unsigned char* m_map = nullptr;
    std::size_t m_mapBytes = 0;
    MappedAhead m_mapped;  // of m_map
};

void Renderer::Open(const Request& request, win32::UniqueFd file) {
    if (!file) Raise(ErrorCode::Internal, "No file came to be opened.");
    std::optional<std::string> password;
    if (request.passwordLength > 0) {
        password.emplace(request.password,
                         std::min<std::size_t>(request.passwordLength, kMaxPassword));
    }
    std::erase_if(m_files, [&](const OpenFile& open) { return open.id == request.document; });
    GPtr<PopplerDocument> document = ReadDocument(file, "the file", password, Reading::FromMemory);
    m_files.push_front({request.document, std::move(document)});
    if (m_files.size() > kRendererDocuments) m_files.pop_back();
}

PopplerDocument* Renderer::Find(std::uint64_t id) {
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->id == id) {
            m_files.splice(m_files.begin(), m_files, it);
            return m_files.front().document.get();
        }
    }
    return nullptr;
}

GPtr<PopplerPage> Renderer::Page(std::uint64_t id, std::uint32_t number, PageBox& box) {
    PopplerDocument* document = Find(id);
    if (document == nullptr) Raise(ErrorCode::NotOpen, "The file is not open here.");
    const int count = poppler_document_get_n_pages(document);
    if (number < 1 || number > static_cast<std::uint32_t>(count)) {
        Raise(ErrorCode::PageRange, "The document has no page " + std::to_string(number) + ".");
    }
    GPtr<PopplerPage> page(poppler_document_get_page(document, static_cast<int>(number) - 1));
    if (!page) Raise(ErrorCode::Damaged, "Page " + std::to_string(number) + " cannot be read.");
    poppler_page_get_size(page.get(), &box.width, &box.height);
    return page;
}

unsigned char* Renderer::Pixels(std::uint64_t bytes) {
    if (m_map != nullptr && m_mapBytes == bytes) return m_map;
    Unmap();
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, kPixelsFd, 0);
    if (map == MAP_FAILED) Raise(ErrorCode::Memory, "The buffer of pixels cannot be mapped.");
    m_map = static_cast<unsigned char*>(map);
    m_mapBytes = bytes;
    return m_map;
}

void Renderer::Unmap() {
    if (m_map != nullptr) ::munmap(m_map, m_mapBytes);
    m_map = nullptr;
    m_mapBytes = 0;
    m_mapped.Forget();
}

cairo_matrix_t MatrixOf(const Request& request) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, request.matrix[0], request.matrix[1], request.matrix[2],
                      request.matrix[3], request.matrix[4], request.matrix[5]);
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) {
        Raise(ErrorCode::Argument, "The drawing's matrix cannot be inverted.");
    }
    cairo_matrix_init(&matrix, request.matrix[0], request.matrix[1], request.matrix[2],
                      request.matrix[3], request.matrix[4], request.matrix[5]);
    return matrix;
}

void Renderer::Draw(const Request& request) {
    const std::uint64_t stride = static_cast<std::uint64_t>(request.width) * 4;
    if (!ValidSize(request) ||
        stride * static_cast<std::uint64_t>(request.height) > request.pixelBytes) {
        Raise(ErrorCode::Argument, "The buffer does not hold the drawing.");
    }
    PageBox box{};
    const GPtr<PopplerPage> page = Page(request, box);
    const cairo_matrix_t matrix = MatrixOf(request);
    unsigned char* pixels = Pixels(request.pixelBytes);
    m_mapped.Reach(pixels, 0, stride * static_cast<std::uint64_t>(request.height),
                   MappedAhead::Access::Write);
    const gdi::SurfacePtr surface(cairo_image_surface_create_for_data(
        pixels, CAIRO_FORMAT_ARGB32, request.width, request.height, static_cast<int>(stride)));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    // The paper covers the whole buffer: the page's part of the device
    // context in whole pixels.
    if (request.paper != 0) {
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
    } else {
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    }
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    cairo_set_matrix(cr.get(), &matrix);
    PaintPage(cr.get(), page.get(), box, false, request.printing != 0);
    cairo_surface_flush(surface.get());
}

// Straight into the target's pixels, as the library would draw the page
// onto them: inside the clip, the page on its paper over what is there.
void Renderer::DrawInto(const Request& request, const win32::UniqueFd& file) {
    if (request.clipCount > kMaxClip) Raise(ErrorCode::Argument, "The clip has too many parts.");
    const auto& first = request.clip[0];
    const bool whole = request.clipCount == 1 && first[0] <= 0 && first[1] <= 0 &&
                       first[0] + first[2] >= request.width &&
                       first[1] + first[3] >= request.height;
    const TargetBlock block = m_target.Reach(request, file, whole);
    PageBox box{};
    const GPtr<PopplerPage> page = Page(request, box);
    const cairo_matrix_t matrix = MatrixOf(request);
    {
        const gdi::SurfacePtr surface(cairo_image_surface_create_for_data(
            block.topRow, static_cast<cairo_format_t>(request.targetFormat), request.width,
            request.height, request.targetStride));
        const gdi::CairoPtr cr(cairo_create(surface.get()));
        if (!whole) {
            for (std::uint32_t i = 0; i < request.clipCount; ++i) {
                const auto& part = request.clip[i];
                cairo_rectangle(cr.get(), part[0], part[1], part[2], part[3]);
            }
            cairo_clip(cr.get());
        }
        cairo_set_matrix(cr.get(), &matrix);
        PaintPage(cr.get(), page.get(), box, request.paper != 0, request.printing != 0);
        cairo_surface_flush(surface.get());
    }
    WriteBack(block, file);
}

cairo_status_t Discard(void*, const unsigned char*, unsigned int) {
    return CAIRO_STATUS_SUCCESS;
}

// A surface like the printed page's that keeps nothing of what is drawn.
gdi::SurfacePtr PrintSurface(const Request& request) {
    const double width = std::max(1.0, request.width * request.deviceScale[0]);
    const double height = std::max(1.0, request.height * request.deviceScale[1]);
    gdi::SurfacePtr surface;
    switch (request.target) {
        case PrintTarget::PostScript:
            surface.reset(cairo_ps_surface_create_for_stream(Discard, nullptr, width, height));
            break;
        case PrintTarget::Pdf:
            surface.reset(cairo_pdf_surface_create_for_stream(Discard, nullptr, width, height));
            break;
        case PrintTarget::Recording:
            surface.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
            break;
    }
    if (!surface) Raise(ErrorCode::Argument, "No such printed surface.");
    cairo_surface_set_device_scale(surface.get(), request.deviceScale[0], request.deviceScale[1]);
    return surface;
}

void Renderer::TryPrint(const Request& request) {
    PageBox box{};
    const GPtr<PopplerPage> page = Page(request, box);
    const cairo_matrix_t matrix = MatrixOf(request);
    const gdi::SurfacePtr surface = PrintSurface(request);
    {
        const gdi::CairoPtr cr(cairo_create(surface.get()));
        cairo_set_matrix(cr.get(), &matrix);
        PaintPage(cr.get(), page.get(), box, request.paper != 0, true);
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        Raise(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::Memory : ErrorCode::Drawing,
              std::string("Printing the page failed: ") + cairo_status_to_string(status));
    }
}

void Renderer::StartPrint(const Request& request, win32::UniqueFd output) {
    m_print.reset();
    const bool kept = m_scriptKept;
    m_scriptKept = false;
    if (request.keepScript == 0) {
        m_script.reset();
    } else if (!kept) {
        Raise(ErrorCode::Argument, "The print job's drawing cannot go on from the last job's.");
    }
    m_print = std::make_unique<PrintJob>(request.target, std::move(output), m_script);
}

void Renderer::PrintSheet(const Request& request) {
    if (!m_print) Raise(ErrorCode::Argument, "No print job runs.");
    if (request.partsBytes > kMaxSheetBytes || request.partsAt % kPartAlign != 0 ||
        request.partsAt > request.pixelBytes ||
        request.partsBytes > request.pixelBytes - request.partsAt) {
        Raise(ErrorCode::Argument, "The sheet's parts do not fit the buffer.");
    }
    const unsigned char* parts =
        request.partsBytes > 0 ? Pixels(request.pixelBytes) + request.partsAt : nullptr;
    try {
        m_print->Sheet(request, parts, request.partsBytes,
                       [this](std::uint64_t id, std::uint32_t number, PageBox& box) {
                           return Page(id, number, box);
                       });
    } catch (...) {
        m_writeError = m_print->WriteError();
        throw;
    }
}

void Renderer::EndPrint() {
    if (!m_print) Raise(ErrorCode::Argument, "No print job runs.");
    const std::unique_ptr<PrintJob> job = std::move(m_print);
    try {
        job->End();
    } catch (...) {
        m_writeError = job->WriteError();
        throw;
    }
    m_scriptKept = true;
}

// The processor time this thread has used.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The text of the area on a page, as UTF-16.
std::u16string Renderer::PageText(std::uint64_t id, std::uint32_t number,
                                  const PopplerRectangle& area) {
    PageBox box{};
    const GPtr<PopplerPage> page = Page(id, number, box);
    return TextInArea(ReadCharacters(page.get(), area), area);
}

// A page's text read ahead: none when it cannot be read or the reader has
// something to say about it (said when the page is asked for itself).
std::optional<std::u16string> Renderer::PageTextAhead(std::uint64_t id, std::uint32_t number,
                                                      const PopplerRectangle& area) {
    try {
        const ReaderMessages quiet;
        std::u16string text = PageText(id, number, area);
        if (!quiet.Messages().empty()) return std::nullopt;
        return text;
    } catch (const Failure&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// The texts of the area on the pages asked into the shared buffer, each
// after its AreaText record; their length in bytes.
std::uint64_t Renderer::ReadText(const Request& request) {
    const auto start = ThreadTime();
    const PopplerRectangle area{request.area[0], request.area[1], request.area[2], request.area[3]};
    const std::uint64_t count = std::clamp<std::uint32_t>(request.pageCount, 1, kMaxTextPages);
    const std::uint64_t step = std::max<std::uint32_t>(request.pageStep, 1);
    std::uint64_t used = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t number = request.page + i * step;
        std::optional<std::u16string> text;
        if (i == 0) {
            text = PageText(request.document, request.page, area);
        } else if (number <= UINT32_MAX && ThreadTime() - start < kTextAheadTime) {
            text = PageTextAhead(request.document, static_cast<std::uint32_t>(number), area);
        }
        if (!text) break;
        const std::uint64_t bytes = text->size() * sizeof(char16_t);
        if (used + sizeof(renderer::AreaText) + bytes > request.pixelBytes) {
            if (i > 0) break;
            Raise(ErrorCode::TooLarge, "The text of the area on page " +
                                           std::to_string(request.page) + " is more than " +
                                           std::to_string(request.pixelBytes >> 20) +
                                           " MB. The text is not read.");
        }
        unsigned char* into = Pixels(request.pixelBytes) + used;
        const renderer::AreaText record{static_cast<std::uint32_t>(number),
                                        static_cast<std::uint32_t>(bytes)};
        std::memcpy(into, &record, sizeof record);
        const auto* characters = reinterpret_cast<const unsigned char*>(text->data());
        std::copy(characters, characters + bytes, into + sizeof record);
        used += sizeof record + bytes;
    }
    return used;
}

// The sizes of the pages asked into the shared buffer; their length in
// bytes. A page that cannot be read is told as such, the others still come.
std::uint64_t Renderer::PageSizes(const Request& request) {
    PopplerDocument* document = Find(request.document);
    if (document == nullptr) Raise(ErrorCode::NotOpen, "The file is not open here.");
    const std::uint64_t count = request.pageCount;
    const std::uint64_t bytes = count * sizeof(PageSize);
    const auto pages = static_cast<std::uint64_t>(poppler_document_get_n_pages(document));
    if (count == 0 || count > kMaxPageSizes || bytes > request.pixelBytes) {
        Raise(ErrorCode::Argument, "The buffer does not hold the page sizes.");
    }
    if (request.page < 1 || request.page - 1 + count > pages) {
        Raise(ErrorCode::PageRange,
              "The document has no page " + std::to_string(request.page - 1 + count) + ".");
    }
    auto* sizes = reinterpret_cast<PageSize*>(Pixels(request.pixelBytes));
    for (std::uint64_t i = 0; i < count; ++i) {
        const GPtr<PopplerPage> page(
            poppler_document_get_page(document, static_cast<int>(request.page - 1 + i)));
        PageSize size{};
        if (page) {
            poppler_page_get_size(page.get(), &size.width, &size.height);
            size.read = 1;
        }
        sizes[i] = size;
    }
    return bytes;
}

// Appends a text and its ending zero to the reply, as far as it goes.
void Append(Reply& reply, std::string_view text) {
    const std::size_t room = kMaxReplyText - reply.textLength;
    if (room == 0) return;
    const std::size_t length = std::min(text.size(), room - 1);
    std::memcpy(reply.text + reply.textLength, text.data(), length);
    reply.text[reply.textLength + length] = 0;
    reply.textLength += static_cast<std::uint32_t>(length + 1);
}

void Renderer::Serve(const Request& request, win32::UniqueFd file, MemoryWatch& watch,
                     AddressLimit& limit, Reply& reply) {
    reply.code = 0;
    reply.writeError = 0;
    reply.textLength = 0;
    reply.dataLength = 0;
    const ReaderMessages messages;
    std::string failure;
    const std::uint64_t budget = std::min(request.budgetBytes, kRendererMemoryBytes);
    m_writeError = 0;
    try {
        const Memory now = MemoryNow();
        limit.Job(budget, now.space);
        watch.Allow(budget, now.resident);
        switch (request.job) {
            case Job::Open:
                Open(request, std::move(file));
                break;
            case Job::Draw:
                Draw(request);
                break;
            case Job::DrawInto:
                DrawInto(request, file);
                break;
            case Job::TryPrint:
                TryPrint(request);
                break;
            case Job::StartPrint:
                StartPrint(request, std::move(file));
                break;
            case Job::PrintSheet:
                PrintSheet(request);
                break;
            case Job::EndPrint:
                EndPrint();
                break;
            case Job::DropPrint:
                m_print.reset();
                m_scriptKept = false;
                break;
            case Job::ReadText:
                reply.dataLength = ReadText(request);
                break;
            case Job::PageSizes:
                reply.dataLength = PageSizes(request);
                break;
            case Job::Forget:
                std::erase_if(m_files,
                              [&](const OpenFile& open) { return open.id == request.document; });
                break;
            default:
                Raise(ErrorCode::Argument, "No such job.");
        }
    } catch (const Failure& failed) {
        reply.code = static_cast<std::uint16_t>(failed.Code());
        failure = failed.what();
    } catch (const std::bad_alloc&) {
        reply.code = static_cast<std::uint16_t>(ErrorCode::Memory);
        failure = "Out of memory.";
    } catch (...) {
        reply.code = static_cast<std::uint16_t>(ErrorCode::Internal);
        failure = "An unexpected failure.";
    }
    watch.Allow(0, 0);
    reply.writeError = static_cast<std::uint16_t>(m_writeError);
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    reply.usedNs = static_cast<std::uint64_t>(used.tv_sec) * 1000000000U +
                   static_cast<std::uint64_t>(used.tv_nsec);
    Append(reply, failure);
    for (const std::string& message : messages.Messages()) Append(reply, message);
}

// Memory a page frees is kept for the next page, not handed back to the
// system and faulted in again (each page's pictures take and free
// megabytes): blocks up to 32 MB come from the heap, and up to 64 MB free at
// its top stay. The limits hold as before: what is kept counts as the
// process's own before the next job starts.
void KeepFreedMemory() {
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

int Run(std::uint64_t memoryLimit) {
    AddressLimit limit(memoryLimit);
    KeepFreedMemory();
    // Not the parent-death signal: it follows the thread that started the
    // process, not the library's process. Between pages the closed socket
    // ends the loop; during a page the memory watch sees the parent gone.
    ::signal(SIGPIPE, SIG_IGN);
    MemoryWatch watch;
    Renderer renderer;
    auto request = std::make_unique<Request>();
    auto reply = std::make_unique<Reply>();
    for (;;) {
        win32::UniqueFd file;
        std::size_t length = 0;
        const Received received =
            ReceiveRecord(kSocketFd, request.get(), sizeof *request, offsetof(Request, password),
                          length, &file, nullptr);
        if (received != Received::Record) break;
        KeepArrived(*request, length);
        renderer.Serve(*request, std::move(file), watch, limit, *reply);
        if (!SendRecord(kSocketFd, reply.get(), SentBytes(*reply))) break;
    }
    return 0;
}

}  // namespace
}  // namespace pdfviewer::renderer

// pdfviewer-renderer <bytes the process may take>
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    return pdfviewer::renderer::Run(std::strtoull(argv[1], nullptr, 10));
}
