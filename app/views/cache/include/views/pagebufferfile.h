// The page-buffer folder and its files. The folder belongs to one user
// (mode 0700, owned by the user, not a link); each file holds one page
// buffer as a 32-bit bottom-up bitmap file with its pixels at offset 56 and
// is named by a GUID in braces. A live buffer keeps its file open with an
// exclusive lock, so that another instance of the application, emptying
// the folder of what ended processes left behind, deletes only files that
// no live buffer holds, and only names of the buffer pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/types.h"
#include "win32/unique_fd.h"

// The headers in front of the pixels, as the file holds them (little-endian).
#pragma pack(push, 1)
struct PAGEBUFFERFILEHEADER {
    BYTE type[2];       // "BM"
    DWORD fileSize;     // the whole file
    WORD reserved1;     // 0
    WORD reserved2;     // 0
    DWORD pixelOffset;  // 56
    BITMAPINFOHEADER info;
    WORD unwritten;  // 0: the pixels start two bytes after the headers
};
#pragma pack(pop)
static_assert(sizeof(PAGEBUFFERFILEHEADER) == 56);
static_assert(offsetof(PAGEBUFFERFILEHEADER, fileSize) == 2);
static_assert(offsetof(PAGEBUFFERFILEHEADER, pixelOffset) == 10);
static_assert(offsetof(PAGEBUFFERFILEHEADER, info) == 14);
static_assert(offsetof(PAGEBUFFERFILEHEADER, unwritten) == 54);

constexpr DWORD kPageBufferPixelOffset = sizeof(PAGEBUFFERFILEHEADER);

// width x height x 4 + 56, or nothing when a side is not positive or the
// size does not fit the header's 32-bit field.
std::optional<DWORD> PageBufferFileSize(LONG width, LONG height);
// The headers of a buffer of that size (which PageBufferFileSize accepts).
PAGEBUFFERFILEHEADER MakePageBufferFileHeader(LONG width, LONG height);
// Whether a file name is one the folder's buffers get:
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
bool IsPageBufferFileName(std::string_view name);

// One buffer's file, open and locked; deleted with the object.
class CFileMemMap {
public:
    CFileMemMap(win32::UniqueFd file, std::string path, DWORD size);
    ~CFileMemMap();
    CFileMemMap(const CFileMemMap&) = delete;
    CFileMemMap& operator=(const CFileMemMap&) = delete;

    int Descriptor() const noexcept { return m_file.get(); }
    const std::string& Path() const noexcept { return m_path; }
    DWORD Size() const noexcept { return m_nSize; }
    // Whether an earlier buffer held the file: its pixels are that
    // buffer's, not the zeros of a new file.
    bool WasUsed() const noexcept { return m_bUsed; }

private:
    friend class CPageBufferFolder;

    win32::UniqueFd m_file;
    std::string m_path;
    DWORD m_nSize;
    bool m_bUsed = false;
};

class CPageBufferFolder {
public:
    // The folder "FennocPageCash" under parent, made when missing. Not
    // usable when it is a link, not a folder, not the user's, or open to
    // others.
    explicit CPageBufferFolder(const std::string& parent);
    CPageBufferFolder(const CPageBufferFolder&) = delete;
    CPageBufferFolder& operator=(const CPageBufferFolder&) = delete;

    // The process's folder, beside the private temporary folders of the
    // processes (under the machine root when one is set). The first call
    // empties it of the files that no live buffer holds. Never destroyed;
    // the files it keeps go at exit.
    static CPageBufferFolder& Default();

    bool IsUsable() const noexcept { return static_cast<bool>(m_folder); }
    const std::string& Path() const noexcept { return m_path; }

    // Deletes the buffer files that no live buffer holds; other names,
    // links and subfolders stay. The number deleted.
    int DeleteStaleFiles();
    // A buffer file of a width x height bitmap with its headers, locked:
    // one that a buffer of the same size let go, else a new one. Null when the size is refused or
    // the file cannot be made, or its blocks reserved (a full disk).
    std::unique_ptr<CFileMemMap> CreateBufferFile(LONG width, LONG height);
    // The file of a buffer that goes: kept under a new name for a later
    // buffer of its size (the last few let go, of a bounded size in all),
    // else deleted. A file
    // made new costs its pages again in each process that draws into it or
    // copies it; a kept one, and the views of it kept there, does not.
    void LetGo(std::unique_ptr<CFileMemMap> file);
    static constexpr std::size_t kMostKeptFiles = 4;
    static constexpr std::uint64_t kMostKeptBytes = std::uint64_t{64} << 20;

private:
    // From now on a file let go is deleted; those kept are deleted now.
    void StopKeeping();
    std::unique_ptr<CFileMemMap> TakeKept(DWORD size);
    std::unique_ptr<CFileMemMap> CreateNewFile(DWORD size);

    std::string m_path;
    win32::UniqueFd m_folder;  // open while the folder is usable
    // Files let go, the most recent first; guarded by m_keptMutex (a buffer
    // may go on the thread that drew it).
    std::mutex m_keptMutex;
    std::vector<std::unique_ptr<CFileMemMap>> m_kept;
    bool m_keeping = true;  // guarded by m_keptMutex
};
