// Bitmaps, brushes and their selection into device contexts.
#include "objects.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "dc.h"
#include "gdi/objects.h"
#include "guard.h"

namespace gdi::detail {
namespace {

// cairo's limit on image sizes.
constexpr int kMaxSide = 32767;

const cairo_user_data_key_t kPixelMemoryKey{};
const cairo_user_data_key_t kPixelFileKey{};

// Bitmaps of at least this many bytes keep their pixels in shared memory,
// which another process can be given to draw into.
constexpr std::size_t kSharedPixelBytes = std::size_t{1} << 20;

template <class T>
std::shared_ptr<T> RegisterStock(std::shared_ptr<T> object) {
    Register(object);
    return object;
}

}  // namespace

namespace {

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// A bitmap over pixel memory of stride * height bytes; the surface hands
// owner to release when it goes, kept under key.
std::shared_ptr<Bitmap> WrapBitmap(unsigned char* memory, int width, int height, bool bottomUp,
                                   const cairo_user_data_key_t* key, void* owner,
                                   cairo_destroy_func_t release) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    // A bottom-up bitmap keeps its last row first in memory: cairo walks it
    // from the top row with a negative stride.
    unsigned char* topRow = bottomUp ? memory + bytes - stride : memory;
    SurfacePtr surface(cairo_image_surface_create_for_data(topRow, CAIRO_FORMAT_RGB24, width,
                                                           height, bottomUp ? -stride : stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface.get(), key, owner, release) != CAIRO_STATUS_SUCCESS) {
        release(owner);
        return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    return std::make_shared<Bitmap>(std::move(surface), memory, false);
}

// A shared view of a file from its start, unmapped when the bitmap over it
// goes; the view keeps its own descriptor of the file. A view of a file
// that came from outside is kept a while instead (see KeptViews).
struct FileView {
    void* base;
    std::size_t length;
    int fd;
    dev_t device;
    ino_t inode;
    bool keep;
    static void Release(void* view);
    void Unmap() noexcept {
        ::munmap(base, length);
        ::close(fd);
    }
};

// Views of files whose bitmaps went, kept for the next bitmap over the same
// bytes of the same file: a file's pages mapped afresh cost a fault each
// when they are first drawn or read, and a view cleared, drawn and copied
// page after page (a view's page buffers) would pay them again each time.
// A few views, the most recently let go first, of a bounded size in all;
// each keeps its file open, so that no other file takes its identity.
class KeptViews {
public:
    static constexpr std::size_t kMostViews = 8;
    static constexpr std::size_t kMostBytes = std::size_t{64} << 20;

    static KeptViews& Instance() {
        static KeptViews* const kept = new KeptViews;  // outlives every bitmap
        return *kept;
    }

    // A kept view of `length` bytes of the file, taken out; null when none.
    FileView* Take(dev_t device, ino_t inode, std::size_t length) {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_views.begin(); it != m_views.end(); ++it) {
            FileView* view = *it;
            if (view->device == device && view->inode == inode && view->length == length) {
                m_views.erase(it);
                m_bytes -= length;
                return view;
            }
        }
        return nullptr;
    }

    // Lets the kept views of the file go.
    void Forget(dev_t device, ino_t inode) {
        std::vector<FileView*> gone;
        {
            const std::lock_guard lock(m_mutex);
            gone.reserve(m_views.size());  // nothing throws while views are taken out
            std::erase_if(m_views, [&](FileView* view) {
                if (view->device != device || view->inode != inode) return false;
                m_bytes -= view->length;
                gone.push_back(view);
                return true;
            });
        }
        for (FileView* old : gone) {
            old->Unmap();
            delete old;
        }
    }

    // Keeps the view, letting the oldest go beyond the bounds.
    void Keep(FileView* view) {
        std::vector<FileView*> gone;
        {
            const std::lock_guard lock(m_mutex);
            m_views.insert(m_views.begin(), view);
            m_bytes += view->length;
            while (m_views.size() > kMostViews || m_bytes > kMostBytes) {
                gone.push_back(m_views.back());
                m_bytes -= m_views.back()->length;
                m_views.pop_back();
            }
        }
        for (FileView* old : gone) {
            old->Unmap();
            delete old;
        }
    }

private:
    KeptViews() = default;
    std::mutex m_mutex;              // guards the members below
    std::vector<FileView*> m_views;  // most recently let go first
    std::size_t m_bytes = 0;
};

void FileView::Release(void* view) {
    auto* file = static_cast<FileView*>(view);
    if (file->keep && file->length <= KeptViews::kMostBytes) {
        try {
            KeptViews::Instance().Keep(file);
            return;
        } catch (...) {
            // Out of memory: the view goes now.
        }
    }
    file->Unmap();
    delete file;
}

// The largest view whose pages are mapped in one step; a larger one's pages
// fault in one at a time as they are written.
constexpr std::size_t kMostMappedAtOnce = std::size_t{128} << 20;

// Maps the pages of bytes [offset, length) of a view made anew, about to be
// written whole, in one step: written one after another, each would cost a
// fault of its own. A kept view has them already. Left to fault in where
// the kernel cannot.
void MapForWriting(void* base, std::size_t offset, std::size_t length) {
    if (length <= offset || length - offset > kMostMappedAtOnce) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t first = offset / page * page;
    ::madvise(static_cast<unsigned char*>(base) + first, length - first, MADV_POPULATE_WRITE);
}

// A bitmap over the first length bytes of the file, mapped shared (or
// through a kept view of it, when `keep`: a view let go is kept), its pixels
// from offset, their pages mapped ahead in a view made anew for `writing`;
// takes fd. Null (with the last error set) on failure.
std::shared_ptr<Bitmap> MapFileBitmap(int width, int height, bool bottomUp, int fd,
                                      std::size_t offset, std::size_t length, bool keep,
                                      bool writing) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    // Only a descriptor that may write the file gets a kept view of it, as
    // only such a one may map it.
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
    FileView* view =
        keep && writable ? KeptViews::Instance().Take(st.st_dev, st.st_ino, length) : nullptr;
    if (view != nullptr) {
        ::close(fd);
    } else {
        void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (base == MAP_FAILED) {
            ::close(fd);
            return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        }
        view = new (std::nothrow) FileView{base, length, fd, st.st_dev, st.st_ino, keep};
        if (view == nullptr) {
            ::munmap(base, length);
            ::close(fd);
            return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        }
        if (writing) MapForWriting(base, offset, length);
    }
    return WrapBitmap(static_cast<unsigned char*>(view->base) + offset, width, height, bottomUp,
                      &kPixelFileKey, view, &FileView::Release);
}

// A zeroed bitmap in shared memory; null when there is none to be had.
std::shared_ptr<Bitmap> MakeSharedBitmap(int width, int height, bool bottomUp, std::size_t bytes) {
    const int fd = ::memfd_create("gdi-bitmap", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        ::close(fd);
        return nullptr;
    }
    return MapFileBitmap(width, height, bottomUp, fd, 0, bytes, false, false);
}

}  // namespace

std::shared_ptr<Bitmap> MakeBitmap(int width, int height, bool bottomUp) {
    if (!ValidSize(width, height)) return Fail(ERROR_INVALID_PARAMETER, nullptr);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (bytes >= kSharedPixelBytes) {
        if (auto shared = MakeSharedBitmap(width, height, bottomUp, bytes)) return shared;
    }
    auto* memory = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (memory == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    return WrapBitmap(memory, width, height, bottomUp, &kPixelMemoryKey, memory, std::free);
}

std::shared_ptr<Bitmap> MakeFileBitmap(int width, int height, bool bottomUp, int fd,
                                       std::size_t offset, bool writing) {
    if (!ValidSize(width, height) || fd < 0 || offset % 4 != 0) {
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::size_t>(st.st_size) < offset ||
        static_cast<std::size_t>(st.st_size) - offset < bytes) {
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    return MapFileBitmap(width, height, bottomUp, own, offset, offset + bytes, true, writing);
}

RECT OrderedRect(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

const std::shared_ptr<Bitmap>& DefaultBitmap() {
    static const auto bitmap = RegisterStock(std::make_shared<Bitmap>(nullptr, nullptr, true));
    return bitmap;
}

const std::shared_ptr<Brush>& WhiteBrush() {
    static const auto brush = RegisterStock(std::make_shared<Brush>(RGB(255, 255, 255), true));
    return brush;
}

namespace {

HGDIOBJ SelectBrush(Dc& dc, std::shared_ptr<Brush> brush) {
    std::swap(dc.state.brush, brush);
    return brush->Handle();
}

HGDIOBJ SelectBitmap(Dc& dc, const std::shared_ptr<Bitmap>& bitmap) {
    if (dc.backend->SelectedBitmap() == bitmap) return bitmap->Handle();
    if (dc.accessDepth > 0) return Fail(ERROR_INVALID_PARAMETER, nullptr);
    if (!bitmap->TryClaim()) return Fail(ERROR_INVALID_PARAMETER, nullptr);  // in another DC
    dc.DropContext();
    const std::shared_ptr<Bitmap> previous = dc.backend->SelectBitmap(bitmap);
    if (!previous) {
        bitmap->Unclaim();
        return Fail(ERROR_NOT_SUPPORTED, nullptr);
    }
    return previous->Handle();
}

}  // namespace
}  // namespace gdi::detail

using namespace gdi::detail;

namespace {

bool ValidDibHeader(const BITMAPINFO* info) {
    if (info == nullptr) return false;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biPlanes == 1 &&
           header.biBitCount == 32 && header.biCompression == BI_RGB && header.biHeight != 0 &&
           header.biHeight != INT_MIN;
}

HBITMAP RegisterDib(std::shared_ptr<Bitmap> bitmap, void** bits) {
    if (!bitmap) return nullptr;
    void* pixels = bitmap->Bits();
    auto handle = static_cast<HBITMAP>(Register(std::move(bitmap)));
    if (bits != nullptr) *bits = pixels;
    return handle;
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    if (bits != nullptr) *bits = nullptr;
    return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        if (!ValidDibHeader(info) || usage != DIB_RGB_COLORS)
            return Fail(ERROR_INVALID_PARAMETER, nullptr);
        if (section != nullptr) return Fail(ERROR_NOT_SUPPORTED, nullptr);
        const LONG height = info->bmiHeader.biHeight;
        return RegisterDib(
            MakeBitmap(info->bmiHeader.biWidth, height > 0 ? height : -height, height > 0), bits);
    });
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        if (!FindAs<Dc>(dc)) return nullptr;
        auto bitmap = MakeBitmap(width, height, false);
        return bitmap ? static_cast<HBITMAP>(Register(std::move(bitmap))) : nullptr;
    });
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return Guarded<HBRUSH>(nullptr, [&] {
        return static_cast<HBRUSH>(Register(std::make_shared<Brush>(color & 0x00FFFFFFu, false)));
    });
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return Guarded<HRGN>(nullptr, [&] {
        return static_cast<HRGN>(
            Register(std::make_shared<Region>(OrderedRect(left, top, right, bottom))));
    });
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return WithDc<HGDIOBJ>(dc, nullptr, [&](Dc& target) -> HGDIOBJ {
        const std::shared_ptr<Object> found = Find(object);
        if (!found) return Fail(ERROR_INVALID_HANDLE, nullptr);
        switch (found->Kind()) {
            case ObjectKind::Brush:
                return SelectBrush(target, std::static_pointer_cast<Brush>(found));
            case ObjectKind::Bitmap:
                return SelectBitmap(target, std::static_pointer_cast<Bitmap>(found));
            case ObjectKind::Dc:
            case ObjectKind::Region:
            case ObjectKind::EnhMetaFile:
                break;
        }
        return Fail(ERROR_INVALID_HANDLE, nullptr);
    });
}

BOOL DeleteObject(HGDIOBJ object) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<Object> found = Find(object);
        if (!found || found->Kind() == ObjectKind::Dc || found->Kind() == ObjectKind::EnhMetaFile) {
            return Fail(ERROR_INVALID_HANDLE, FALSE);
        }
        if (found->IsStock()) return TRUE;
        if (found->Kind() == ObjectKind::Bitmap &&
            !std::static_pointer_cast<Bitmap>(found)->TryClaim()) {
            return Fail(ERROR_INVALID_PARAMETER, FALSE);  // selected into a device context
        }
        // A brush still selected somewhere stays alive there until replaced.
        return Unregister(object) ? TRUE : Fail(ERROR_INVALID_HANDLE, FALSE);
    });
}

namespace gdi {

PixelFile PixelFileOf(cairo_surface_t* surface) noexcept {
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    const auto* view =
        static_cast<const FileView*>(cairo_surface_get_user_data(surface, &kPixelFileKey));
    if (view == nullptr) return {};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto* base = static_cast<const unsigned char*>(view->base);
    if (data == nullptr || data < base || data >= base + view->length) return {};
    return {view->fd, static_cast<std::size_t>(data - base)};
}

void ForgetFileViews(int fd) noexcept {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return;
    try {
        detail::KeptViews::Instance().Forget(st.st_dev, st.st_ino);
    } catch (...) {
        // Out of memory: the views stay kept until newer ones push them out.
    }
}

HBITMAP CreateFileDIBSection(const BITMAPINFO* info, int fd, DWORD offset, void** bits,
                             bool writing) noexcept {
    if (bits != nullptr) *bits = nullptr;
    return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        if (!ValidDibHeader(info)) return Fail(ERROR_INVALID_PARAMETER, nullptr);
        const LONG height = info->bmiHeader.biHeight;
        return RegisterDib(MakeFileBitmap(info->bmiHeader.biWidth, height > 0 ? height : -height,
                                          height > 0, fd, offset, writing),
                           bits);
    });
}

}  // namespace gdi
