#include "file_copy.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "win32/unique_fd.h"
#include "win32/write_all.h"

namespace PdfDrv::detail {
namespace {

bool CopyBeside(const std::string& from, const std::string& to) {
    const std::filesystem::path target(to);
    std::string temp = (target.parent_path() / ".pdfdrv-XXXXXX").string();
    win32::UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out) return false;
    const bool copied = ::fchmod(out.get(), 0644) == 0 && CopyInto(from, out.get()) &&
                        ::fsync(out.get()) == 0 && out.Close() &&
                        std::rename(temp.c_str(), to.c_str()) == 0;
    if (!copied) ::unlink(temp.c_str());
    return copied;
}

}  // namespace

bool CopyInto(const std::string& from, int out, const ChunkSink& sink) {
    const win32::UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) return false;
    std::array<unsigned char, 1 << 16> buffer{};
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        const auto size = static_cast<std::size_t>(n);
        if (sink) sink(buffer.data(), size);
        if (!win32::WriteAll(out, buffer.data(), size)) return false;
    }
}

bool PlaceFile(const std::string& from, const std::string& to, Placement how) {
    if (how == Placement::Move) {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        if (errno != EXDEV) return false;
    }
    return CopyBeside(from, to);
}

}  // namespace PdfDrv::detail
