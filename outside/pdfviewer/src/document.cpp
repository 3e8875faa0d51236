#include "document.h"

#include "win32/regular_file.h"
#include "win32/unique_fd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>

#include "errors.h"
#include "remote_page.h"
#include "renderer/pool.h"

namespace pdfviewer {
namespace {

using FileDescriptor = win32::UniqueFd;

// The path under which the process reaches an open file, whatever names it
// now.
std::string PathOf(const FileDescriptor& file) {
    return "/proc/self/fd/" + std::to_string(file.get());
}

// A renderer reads files up to this size from memory: through its path,
// poppler reads a file in pieces of 256 bytes, a system call each (four
// thousand for a picture of a megabyte). Mapped, the file's pages come as
// they are first touched, from the system's cache of the file. A larger
// file is read through its path, so that what a page touches of it stays
// small beside the page's memory.
constexpr std::uint64_t kMappedFileBytes = std::uint64_t{64} << 20;

struct Mapping {
    void* at;
    std::size_t bytes;
};

void Unmap(gpointer mapping) {
    const auto* kept = static_cast<Mapping*>(mapping);
    ::munmap(kept->at, kept->bytes);
    delete kept;
}

// The whole file, mapped for reading; null when it is larger than
// kMappedFileBytes or cannot be mapped.
GPtr<GBytes> MappedFile(const FileDescriptor& file) {
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > kMappedFileBytes) {
        return nullptr;
    }
    const auto bytes = static_cast<std::size_t>(info.st_size);
    void* at = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (at == MAP_FAILED) return nullptr;
    auto* kept = new (std::nothrow) Mapping{at, bytes};
    if (kept == nullptr) {
        ::munmap(at, bytes);
        return nullptr;
    }
    return GPtr<GBytes>(g_bytes_new_with_free_func(at, bytes, &Unmap, kept));
}

}  // namespace

FileDescriptor OpenPdfFile(const std::string& path) {
    FileDescriptor fd = win32::OpenRegularFile(path, O_RDONLY);
    if (!fd) RaiseFileError(errno, path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) RaiseFileError(errno, path);
    if (info.st_size == 0)
        Raise(ErrorCode::Damaged, "Cannot open \"" + path + "\": the file is empty.");
    return fd;
}

// From memory where asked (and the file is small enough), else through its
// path (which poppler reads with one call for each piece of a stream), not
// its descriptor: poppler reading from a descriptor reports a wrong
// password as damage.
GPtr<PopplerDocument> ReadDocument(const FileDescriptor& file, const std::string& path,
                                   const std::optional<std::string>& password, Reading reading) {
    const char* secret = password ? password->c_str() : nullptr;
    GError* rawError = nullptr;
    GPtr<PopplerDocument> document;
    GPtr<GBytes> mapped;
    if (reading == Reading::FromMemory) mapped = MappedFile(file);
    if (mapped) {
        document.reset(poppler_document_new_from_bytes(mapped.get(), secret, &rawError));
    } else if (const GPtr<gchar> uri{g_filename_to_uri(PathOf(file).c_str(), nullptr, nullptr)}) {
        document.reset(poppler_document_new_from_file(uri.get(), secret, &rawError));
    }
    const GPtr<GError> error(rawError);
    if (!document) RaiseOpenError(error.get(), path, password.has_value());
    return document;
}

std::unique_ptr<OpenedDocument> OpenedDocument::Open(const std::string& path,
                                                     const std::optional<std::string>& password,
                                                     const LoadSettings& settings) {
    FileDescriptor file = OpenPdfFile(path);
    std::unique_ptr<OpenedDocument> opened(new OpenedDocument);
    // The file is read once here, for its entries; what cannot be read is
    // told as the glib front-end tells it (a wrong password, damage).
    opened->m_entries = FileEntries::Open(PathOf(file), password.value_or(""));
    if (!opened->m_entries) {
        static_cast<void>(ReadDocument(file, path, password));
        Raise(ErrorCode::Damaged, "Cannot open \"" + path + "\": the page entries cannot be read.");
    }
    opened->m_pageCount = opened->m_entries->PageCount();
    opened->m_turn.assign(opened->m_pageCount, -1);
    opened->m_shownBoxes.resize(static_cast<std::size_t>(opened->m_pageCount));
    opened->m_pagesKept = static_cast<std::size_t>(std::max(1, settings.pagesKept));
    opened->m_file = std::move(file);
    opened->m_path = path;
    opened->m_password = password;
    static std::atomic<std::uint64_t> s_lastId{0};
    opened->m_id = ++s_lastId;
    return opened;
}

OpenedDocument::~OpenedDocument() {
    if (m_id == 0) return;
    try {
        renderer::SharedPool().Forget(m_id);
    } catch (...) {
        // The renderers let the file go when they need room.
    }
}

bool OpenedDocument::MayPrint() const {
    return m_entries->MayPrint();
}

int OpenedDocument::Index(int number) const {
    if (number < 1 || number > m_pageCount) {
        Raise(ErrorCode::PageRange, "The document has no page " + std::to_string(number) +
                                        " (it has " + std::to_string(m_pageCount) + ").");
    }
    return number - 1;
}

PopplerPage* OpenedDocument::Page(int number) {
    const int index = Index(number);
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->first == index) {
            m_pages.splice(m_pages.begin(), m_pages, it);
            return m_pages.front().second.get();
        }
    }
    if (!m_document) m_document = ReadDocument(m_file, m_path, m_password);
    GPtr<PopplerPage> page(poppler_document_get_page(m_document.get(), index));
    if (!page) Raise(ErrorCode::Damaged, "Page " + std::to_string(number) + " cannot be read.");
    m_pages.emplace_front(index, std::move(page));
    if (m_pages.size() > m_pagesKept) m_pages.pop_back();
    return m_pages.front().second.get();
}

PageBox OpenedDocument::ShownBox(int number) {
    const auto index = static_cast<std::size_t>(Index(number));
    if (!m_shownBoxes[index]) ReadShownBoxes(*this, number);
    const std::optional<renderer::PageSize>& size = m_shownBoxes[index];
    if (!size || size->read == 0) {
        Raise(ErrorCode::Damaged, "Page " + std::to_string(number) + " cannot be read.");
    }
    return {size->width, size->height};
}

PageBox OpenedDocument::PrintedBox(int number) {
    PageBox box{};
    poppler_page_get_size(Page(number), &box.width, &box.height);
    return box;
}

void OpenedDocument::KeepShownBoxes(int first, const renderer::PageSize* sizes, std::size_t count) {
    const auto from = static_cast<std::size_t>(Index(first));
    for (std::size_t i = 0; i < count && from + i < m_shownBoxes.size(); ++i) {
        m_shownBoxes[from + i] = sizes[i];
    }
}

const ScreenRefusal* OpenedDocument::RefusedOnScreen(int number, double pixels) const {
    const auto refused = m_screenRefusals.find(number);
    return refused != m_screenRefusals.end() && pixels >= refused->second.pixels ? &refused->second
                                                                                 : nullptr;
}

void OpenedDocument::RefuseOnScreen(int number, ScreenRefusal refusal) {
    const auto [kept, added] = m_screenRefusals.try_emplace(number, refusal);
    if (!added && refusal.pixels < kept->second.pixels) kept->second = std::move(refusal);
}

namespace {

bool SameArea(const PopplerRectangle& a, const PopplerRectangle& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

}  // namespace

std::optional<PageBox> OpenedDocument::KnownShownBox(int number) const {
    const std::optional<renderer::PageSize>& size =
        m_shownBoxes[static_cast<std::size_t>(Index(number))];
    if (!size || size->read == 0) return std::nullopt;
    return PageBox{size->width, size->height};
}

const std::u16string* OpenedDocument::KeptText(int number, const PopplerRectangle& area) const {
    if (!SameArea(area, m_textArea)) return nullptr;
    for (const auto& [page, text] : m_texts) {
        if (page == number) return &text;
    }
    return nullptr;
}

void OpenedDocument::KeepTexts(const PopplerRectangle& area,
                               std::vector<std::pair<int, std::u16string>> texts) {
    m_textArea = area;
    m_texts = std::move(texts);
}

int OpenedDocument::TextStep(int number, const PopplerRectangle& area) {
    const int step = SameArea(area, m_askedArea) && m_askedText > 0 ? number - m_askedText : 0;
    m_askedText = number;
    m_askedArea = area;
    return step >= 1 && step <= kMaxTextStep ? step : 0;
}

int OpenedDocument::Turn(int number) {
    const int index = Index(number);
    return m_turn[index] >= 0 ? m_turn[index] : m_entries->TurnOf(index);
}

void OpenedDocument::SetTurn(int number, int turn) {
    m_turn[Index(number)] = turn;
}

int OpenedDocument::ExtraTurn(int number) {
    const int index = Index(number);
    // A page whose turn was not set shows the file's own.
    if (m_turn[index] < 0) return 0;
    return (m_turn[index] - m_entries->TurnOf(index) + 360) % 360;
}

}  // namespace pdfviewer
