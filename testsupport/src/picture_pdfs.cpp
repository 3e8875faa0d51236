/*
 * Writes a one-page 200 x 200 point PDF showing an 8 x 8 image in red or blue. The image is stored
 * either as a ready-made JPEG or as Flate-compressed RGB bytes, so tests can exercise both
 * codings. Objects are numbered by their place in the list given to pdf::FileOf: catalogue 1, page
 * tree 2, page 3, content 4 and image 5, matching the references written into them.
 */
#include "testsupport/picture_pdfs.h"

#include <string>

#include "testsupport/pdf_objects.h"
#include "testsupport/tempdir.h"

namespace testsupport {
namespace {

// 8 x 8 pixels of one colour in baseline JPEG, as hexadecimal digits.
const char kRedJpeg[] =
    "FFD8FFE000104A46494600010100000100010000FFDB004300080606070605080707070909080A0C140D0C0B"
    "0B0C1912130F141D1A1F1E1D1A1C1C20242E2720222C231C1C2837292C30313434341F27393D38323C2E3334"
    "32FFDB0043010909090C0B0C180D0D1832211C21323232323232323232323232323232323232323232323232"
    "3232323232323232323232323232323232323232323232323232FFC000110800080008030111000211010311"
    "01FFC40014000100000000000000000000000000000006FFC400141001000000000000000000000000000000"
    "00FFC4001501010100000000000000000000000000000607FFC4001411010000000000000000000000000000"
    "0000FFDA000C03010002110311003F001632B8BFFFD9";
const char kBlueJpeg[] =
    "FFD8FFE000104A46494600010100000100010000FFDB004300080606070605080707070909080A0C140D0C0B"
    "0B0C1912130F141D1A1F1E1D1A1C1C20242E2720222C231C1C2837292C30313434341F27393D38323C2E3334"
    "32FFDB0043010909090C0B0C180D0D1832211C21323232323232323232323232323232323232323232323232"
    "3232323232323232323232323232323232323232323232323232FFC000110800080008030111000211010311"
    "01FFC40014000100000000000000000000000000000007FFC400141001000000000000000000000000000000"
    "00FFC4001501010100000000000000000000000000000507FFC4001411010000000000000000000000000000"
    "0000FFDA000C03010002110311003F001C5C463FFFD9";

// Turns each pair of hex digits into one byte. An odd trailing digit is dropped, because the loop
// needs both characters of a pair.
std::string FromHex(const char* digits) {
    std::string bytes;
    for (const char* at = digits; at[0] != 0 && at[1] != 0; at += 2) {
        bytes += static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace

bool WriteColourPicture(const std::filesystem::path& path, PictureColour colour,
                        PictureCoding coding) {
    const bool red = colour == PictureColour::Red;
    const std::string picture =
        "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8";
    std::string pixels;
    // 64 pixels of three bytes each make 192 bytes, the amount an 8 x 8 DeviceRGB image at 8 bits
    // per component needs. The Flate coding compresses these bytes.
    for (int i = 0; i < 64; ++i)
        pixels += red ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x00\xFF", 3);
    // The cm matrix scales the image's unit square to 180 x 180 points and moves it to 10, 10.
    // This leaves a 10-point margin on each side of the 200-point page.
    const std::string content = "q 180 0 0 180 10 10 cm /P Do Q";
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /P 5 0 "
        "R >> >> /Contents 4 0 R >>";
    const std::string file = pdf::FileOf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        page,
        pdf::Stream("", content),
        coding == PictureCoding::Jpeg
            ? pdf::Stream(picture + " /Filter /DCTDecode", FromHex(red ? kRedJpeg : kBlueJpeg))
            : pdf::FlateStream(picture, pixels),
    });
    WriteFile(path, file);
    // Success requires that the file on disk has exactly as many bytes as were built.
    return std::filesystem::file_size(path) == file.size();
}

}  // namespace testsupport
