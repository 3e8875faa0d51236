#include "source_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "compound_file.h"
#include "pdfdriver/exception.h"
#include "win32/read_at.h"
#include "win32/unique_fd.h"
#include "zip_entry.h"

namespace PdfDrv::detail {
namespace {

constexpr std::string_view kZip("PK\x03\x04", 4);
constexpr std::string_view kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// The stream an encrypted office package keeps its bytes in, as the
// compound file's directory names it (UTF-16LE).
constexpr std::string_view kEncryptedStream("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
constexpr std::string_view kPdf = "%PDF";
// How far into a file named .pdf its header may start.
constexpr std::size_t kPdfHeaderWindow = 1024;
// A legacy word-processor document: the flags of the stream's file
// information block say whether it is encrypted.
constexpr std::u16string_view kWordStream = u"WordDocument";
constexpr std::size_t kWordFlags = 0x0A;
constexpr std::uint32_t kWordEncrypted = 0x0100;
// A legacy workbook: the record that follows the first (BOF) names the
// encryption when there is one.
constexpr std::u16string_view kWorkbookStreams[] = {u"Workbook", u"Book"};
constexpr std::uint32_t kBofRecord = 0x0809;
constexpr std::uint32_t kFilePassRecord = 0x002F;
constexpr std::size_t kStreamHead = 64;
constexpr std::string_view kManifest = "META-INF/manifest.xml";
constexpr std::string_view kEncryptionData = "encryption-data";
constexpr std::size_t kMaxManifest = 4u << 20;
constexpr std::size_t kChunk = 1u << 20;
// Past this the compound file is not searched further.
constexpr off_t kMaxCompoundScan = off_t{512} << 20;

constexpr std::array<std::string_view, 22> kZipKinds = {
    "docx", "docm", "dotx", "dotm", "xlsx", "xlsm", "xltx", "xltm", "pptx", "pptm", "ppsx",
    "potx", "odt",  "ott",  "ods",  "ots",  "odp",  "otp",  "odg",  "otg",  "sxw",  "sxc"};

std::string Head(int fd, std::size_t size) {
    std::string head(size, '\0');
    const std::int64_t n = win32::ReadAt(fd, head.data(), head.size(), 0);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return head;
}

// Whether the compound file names the encrypted-package stream; read in
// chunks that overlap by the length of the name.
bool HasEncryptedStream(int fd) {
    std::string buffer(kChunk + kEncryptedStream.size(), '\0');
    std::size_t kept = 0;
    for (off_t offset = 0; offset < kMaxCompoundScan;) {
        const std::int64_t n =
            win32::ReadAt(fd, buffer.data() + kept, kChunk, static_cast<std::uint64_t>(offset));
        if (n <= 0) return false;
        const std::string_view seen(buffer.data(), kept + static_cast<std::size_t>(n));
        if (seen.find(kEncryptedStream) != std::string_view::npos) return true;
        kept = std::min(seen.size(), kEncryptedStream.size() - 1);
        std::memmove(buffer.data(), seen.data() + seen.size() - kept, kept);
        offset += n;
    }
    return false;
}

std::uint32_t Le16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

bool WordEncrypted(int fd) {
    const auto head = ReadCompoundStreamHead(fd, kWordStream, kStreamHead);
    return head && head->size() >= kWordFlags + 2 && (Le16(*head, kWordFlags) & kWordEncrypted);
}

bool WorkbookEncrypted(int fd) {
    for (const std::u16string_view name : kWorkbookStreams) {
        const auto head = ReadCompoundStreamHead(fd, name, kStreamHead);
        if (!head || head->size() < 4 || Le16(*head, 0) != kBofRecord) continue;
        const std::size_t next = 4 + Le16(*head, 2);
        return next + 2 <= head->size() && Le16(*head, next) == kFilePassRecord;
    }
    return false;
}

bool CompoundEncrypted(int fd) {
    return HasEncryptedStream(fd) || WordEncrypted(fd) || WorkbookEncrypted(fd);
}

bool ManifestDeclaresEncryption(const std::string& path) {
    const auto manifest = ReadZipEntry(path, kManifest, kMaxManifest);
    return manifest && manifest->find(kEncryptionData) != std::string::npos;
}

}  // namespace

int CheckSource(const std::string& path, std::string_view extension) {
    const win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return PTLDRV_ERR_UNREADABLE;
    const std::string head = Head(fd.get(), kPdfHeaderWindow);
    if (extension == "pdf")
        return head.find(kPdf) != std::string::npos ? PTLDRV_OK : PTLDRV_ERR_UNREADABLE;
    if (head.starts_with(kCompound))
        return CompoundEncrypted(fd.get()) ? PTLDRV_ERR_PASSWORD : PTLDRV_OK;
    if (head.starts_with(kZip))
        return ManifestDeclaresEncryption(path) ? PTLDRV_ERR_PASSWORD : PTLDRV_OK;
    const bool zipKind =
        std::find(kZipKinds.begin(), kZipKinds.end(), extension) != kZipKinds.end();
    return zipKind ? PTLDRV_ERR_UNREADABLE : PTLDRV_OK;
}

}  // namespace PdfDrv::detail
