#include "document.h"

#include "win32/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

#include "errors.h"

namespace pdfviewer {
namespace {

using FileDescriptor = win32::UniqueFd;

// The whole file when it is no larger than the limit; null otherwise.
GPtr<GBytes> ReadWhole(const std::string& path, long long limit) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) RaiseFileError(errno, path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) RaiseFileError(errno, path);
    if (!S_ISREG(info.st_mode)) RaiseFileError(EISDIR, path);
    if (info.st_size == 0)
        Raise(ErrorCode::Damaged, "Cannot open \"" + path + "\": the file is empty.");
    // The cpp front-end takes at most INT_MAX bytes from memory.
    if (info.st_size > limit || info.st_size > INT_MAX) return nullptr;
    const auto size = static_cast<std::size_t>(info.st_size);
    auto* buffer = static_cast<char*>(g_try_malloc(size));
    if (buffer == nullptr) return nullptr;  // read from the file instead
    GPtr<GBytes> bytes(g_bytes_new_take(buffer, size));
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = ::read(fd.get(), buffer + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) RaiseFileError(errno, path);
        if (got == 0)
            Raise(ErrorCode::FileAccess, "Cannot read \"" + path + "\": it shrank while read.");
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace

std::unique_ptr<OpenedDocument> OpenedDocument::Open(const std::string& path,
                                                     const std::optional<std::string>& password,
                                                     const LoadSettings& settings) {
    std::unique_ptr<OpenedDocument> opened(new OpenedDocument);
    opened->m_bytes = ReadWhole(path, settings.memoryLimit);
    const char* secret = password ? password->c_str() : nullptr;
    GError* rawError = nullptr;
    if (opened->m_bytes) {
        // Through a stream: poppler's reading straight from bytes fails hard
        // on a wrong password.
        const GPtr<GInputStream> stream(
            g_memory_input_stream_new_from_bytes(opened->m_bytes.get()));
        opened->m_document.reset(poppler_document_new_from_stream(
            stream.get(), static_cast<goffset>(g_bytes_get_size(opened->m_bytes.get())), secret,
            nullptr, &rawError));
    } else {
        const GPtr<gchar> uri(
            g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, nullptr));
        if (uri)
            opened->m_document.reset(poppler_document_new_from_file(uri.get(), secret, &rawError));
    }
    const GPtr<GError> error(rawError);
    if (!opened->m_document) RaiseOpenError(error.get(), path, password.has_value());

    const std::string turnsPassword = password.value_or("");
    if (opened->m_bytes) {
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(opened->m_bytes.get(), &size));
        opened->m_fileTurns = PageTurns::FromData(data, static_cast<int>(size), turnsPassword);
    } else {
        opened->m_fileTurns = PageTurns::FromFile(path, turnsPassword);
    }
    if (!opened->m_fileTurns) {
        Raise(ErrorCode::Damaged, "Cannot open \"" + path + "\": the page entries cannot be read.");
    }
    opened->m_pageCount = poppler_document_get_n_pages(opened->m_document.get());
    opened->m_fileTurn.assign(opened->m_pageCount, -1);
    opened->m_turn.assign(opened->m_pageCount, -1);
    opened->m_pagesKept = static_cast<std::size_t>(std::max(1, settings.pagesKept));
    return opened;
}

bool OpenedDocument::MayPrint() const {
    return (poppler_document_get_permissions(m_document.get()) & POPPLER_PERMISSIONS_OK_TO_PRINT) !=
           0;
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
    GPtr<PopplerPage> page(poppler_document_get_page(m_document.get(), index));
    if (!page) Raise(ErrorCode::Damaged, "Page " + std::to_string(number) + " cannot be read.");
    m_pages.emplace_front(index, std::move(page));
    if (m_pages.size() > m_pagesKept) m_pages.pop_back();
    return m_pages.front().second.get();
}

PageBox OpenedDocument::ShownBox(int number) {
    PageBox box{};
    poppler_page_get_size(Page(number), &box.width, &box.height);
    return box;
}

int OpenedDocument::FileTurn(int index) {
    if (m_fileTurn[index] < 0) m_fileTurn[index] = m_fileTurns->TurnOf(index);
    return m_fileTurn[index];
}

int OpenedDocument::Turn(int number) {
    const int index = Index(number);
    return m_turn[index] >= 0 ? m_turn[index] : FileTurn(index);
}

void OpenedDocument::SetTurn(int number, int turn) {
    m_turn[Index(number)] = turn;
}

int OpenedDocument::ExtraTurn(int number) {
    const int index = Index(number);
    return (Turn(number) - FileTurn(index) + 360) % 360;
}

}  // namespace pdfviewer
