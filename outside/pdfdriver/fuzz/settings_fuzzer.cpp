// The printer's stored settings: whatever file is stored reads or is
// refused, and a save folder that is written reads back exactly, with the
// other values.
//
// The input is the save folder to write (its first line, UTF-8), then the
// stored file.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzzsupport/root.h"
#include "pdfdriver/pdfdrv.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool Same(const PdfDrv::PtlParamCommonSettings& a, const PdfDrv::PtlParamCommonSettings& b) {
    return a.getViewAuto() == b.getViewAuto() && a.getPathSaveStyle() == b.getPathSaveStyle() &&
           a.getReplaceSamename() == b.getReplaceSamename() &&
           std::u16string(a.getSavePath().getString()) == b.getSavePath().getString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path stored = [] {
        fuzzsupport::PrivateRoot();
        return std::filesystem::path(win32::LocationPath(win32::Location::LocalAppData)) /
               "pdfdriver" / "printer.ini";
    }();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line = std::min(input.find('\n'), input.size());
    const std::u16string folder = win32::Utf8ToUtf16(input.substr(0, line));
    std::filesystem::create_directories(stored.parent_path());
    testsupport::WriteFile(stored, std::string(input.substr(std::min(line + 1, input.size()))));

    PdfDrv::PtlParamDriverSettings settings;
    const int read = settings.fromDriver();
    Require(read == PdfDrv::PTLDRV_OK || read == PdfDrv::PTLDRV_ERR_DRIVER_SETTINGS);
    PdfDrv::PtlParamCommonSettings common = settings.getCommon();
    common.setSavePath(folder.c_str());
    settings.setCommon(common);
    if (settings.toDriver() != PdfDrv::PTLDRV_OK) return 0;
    PdfDrv::PtlParamDriverSettings back;
    Require(back.fromDriver() == PdfDrv::PTLDRV_OK);
    Require(Same(back.getCommon(), common));
    return 0;
}
