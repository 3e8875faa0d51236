#include "views/pagebufferfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "gdi/objects.h"
#include "win32/folders.h"

static_assert(std::endian::native == std::endian::little, "the file's numbers are little-endian");

namespace {

constexpr char kFolderName[] = "FennocPageCash";
constexpr std::size_t kNameLength = 38;

// A folder that only its owner, this user, can reach.
bool IsPrivateFolder(int folder) {
    struct stat st {};
    return ::fstat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string NewFileName() {
    unsigned char bytes[16] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
    char name[kNameLength + 1] = {};
    std::snprintf(
        name, sizeof name, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
        bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return name;
}

// Deletes one entry of the folder when it is a buffer file that no live
// buffer holds.
bool DeleteIfStale(int folder, const char* name) {
    if (!IsPageBufferFileName(name)) return false;
    const win32::UniqueFd file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return false;  // a live buffer's
    return ::unlinkat(folder, name, 0) == 0;
}

// The user's temporary folder, which holds each process's private one.
std::string TemporaryParent() {
    const std::filesystem::path own = win32::LocationPath(win32::Location::Temp);
    return own.empty() ? std::string("/nonexistent") : own.parent_path().string();
}

}  // namespace

std::optional<DWORD> PageBufferFileSize(LONG width, LONG height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixels > (std::numeric_limits<DWORD>::max() - kPageBufferPixelOffset) / 4) {
        return std::nullopt;
    }
    return static_cast<DWORD>(pixels * 4 + kPageBufferPixelOffset);
}

PAGEBUFFERFILEHEADER MakePageBufferFileHeader(LONG width, LONG height) {
    PAGEBUFFERFILEHEADER header{};
    header.type[0] = 'B';
    header.type[1] = 'M';
    header.fileSize = PageBufferFileSize(width, height).value_or(0);
    header.pixelOffset = kPageBufferPixelOffset;
    header.info = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return header;
}

bool IsPageBufferFileName(std::string_view name) {
    if (name.size() != kNameLength || name.front() != '{' || name.back() != '}') return false;
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        const char c = name[i];
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !hex) return false;
    }
    return true;
}

CFileMemMap::CFileMemMap(win32::UniqueFd file, std::string path, DWORD size)
    : m_file(std::move(file)), m_path(std::move(path)), m_nSize(size) {}

CFileMemMap::~CFileMemMap() {
    // The name goes first, while the lock still tells others it is live.
    ::unlink(m_path.c_str());
    // Views of the file kept for later bitmaps would keep its blocks.
    gdi::ForgetFileViews(m_file.get());
}

CPageBufferFolder::CPageBufferFolder(const std::string& parent)
    : m_path(parent + "/" + kFolderName) {
    if (::mkdir(m_path.c_str(), 0700) != 0 && errno != EEXIST) return;
    win32::UniqueFd folder(::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder && IsPrivateFolder(folder.get())) m_folder = std::move(folder);
}

CPageBufferFolder& CPageBufferFolder::Default() {
    // Never destroyed: a buffer may go at exit after the process's other
    // objects. The files it keeps go at exit all the same.
    static CPageBufferFolder* const folder = [] {
        auto* made = new CPageBufferFolder(TemporaryParent());
        made->DeleteStaleFiles();
        std::atexit([] { Default().StopKeeping(); });
        return made;
    }();
    return *folder;
}

void CPageBufferFolder::StopKeeping() {
    std::vector<std::unique_ptr<CFileMemMap>> gone;  // deleted outside the lock
    const std::lock_guard lock(m_keptMutex);
    m_keeping = false;
    gone.swap(m_kept);
}

int CPageBufferFolder::DeleteStaleFiles() {
    if (!m_folder) return 0;
    win32::UniqueFd copy(::dup(m_folder.get()));
    DIR* entries = copy ? ::fdopendir(copy.get()) : nullptr;
    if (entries == nullptr) return 0;
    copy.Release();  // the listing owns it now
    ::rewinddir(entries);
    int deleted = 0;
    while (const dirent* entry = ::readdir(entries)) {
        if (DeleteIfStale(m_folder.get(), entry->d_name)) ++deleted;
    }
    ::closedir(entries);
    return deleted;
}

std::unique_ptr<CFileMemMap> CPageBufferFolder::CreateBufferFile(LONG width, LONG height) {
    const std::optional<DWORD> size = PageBufferFileSize(width, height);
    if (!m_folder || !size) return nullptr;
    std::unique_ptr<CFileMemMap> map = TakeKept(*size);
    if (!map) map = CreateNewFile(*size);
    if (!map) return nullptr;
    const PAGEBUFFERFILEHEADER header = MakePageBufferFileHeader(width, height);
    if (::pwrite(map->Descriptor(), &header, sizeof header, 0) !=
        static_cast<ssize_t>(sizeof header)) {
        return nullptr;  // the file goes with the map
    }
    return map;
}

std::unique_ptr<CFileMemMap> CPageBufferFolder::TakeKept(DWORD size) {
    std::unique_ptr<CFileMemMap> map;
    {
        const std::lock_guard lock(m_keptMutex);
        const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                        [&](const auto& kept) { return kept->Size() == size; });
        if (found == m_kept.end()) return nullptr;
        map = std::move(*found);
        m_kept.erase(found);
    }
    map->m_bUsed = true;
    return map;
}

std::unique_ptr<CFileMemMap> CPageBufferFolder::CreateNewFile(DWORD size) {
    const std::string name = NewFileName();
    if (name.empty()) return nullptr;
    win32::UniqueFd file(::openat(m_folder.get(), name.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return nullptr;
    auto map = std::make_unique<CFileMemMap>(std::move(file), m_path + "/" + name, size);
    const int fd = map->Descriptor();
    // The blocks are reserved, not only counted: drawing into a mapped file
    // whose blocks the disk cannot give ends the process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::posix_fallocate(fd, 0, size) != 0) {
        return nullptr;  // the file goes with the map
    }
    return map;
}

void CPageBufferFolder::LetGo(std::unique_ptr<CFileMemMap> file) {
    std::vector<std::unique_ptr<CFileMemMap>> gone;  // deleted outside the lock
    const std::lock_guard lock(m_keptMutex);
    if (!m_keeping) return;
    // The buffer's name goes with it: the file is kept under a new one.
    const std::string name = NewFileName();
    const std::string path = m_path + "/" + name;
    if (!file || name.empty() || ::rename(file->Path().c_str(), path.c_str()) != 0) return;
    file->m_path = path;
    m_kept.insert(m_kept.begin(), std::move(file));
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        bytes += m_kept[i]->Size();
        if (i >= kMostKeptFiles || bytes > kMostKeptBytes) gone.push_back(std::move(m_kept[i]));
    }
    std::erase(m_kept, nullptr);
}
