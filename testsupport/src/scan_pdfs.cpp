/*
 * Writes PDFs that look like scans. Each page holds perPage identical mid-grey images, coded as
 * JPEG or Flate, tiled over a 595 x 842 point page. GreyJpeg builds a minimal baseline JPEG by
 * hand, and GreyFlate streams rows through zlib. WriteScan puts the catalogue and page tree first,
 * follows each page object with its content and its pictures, and hands the list to pdf::FileOf.
 */
#include "testsupport/scan_pdfs.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/pdf_objects.h"

namespace testsupport {
namespace {

// JPEG marker lengths and sizes are big-endian 16-bit values.
void Put16(std::string& out, int value) {
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

// A baseline JPEG of a grey picture: every block's coefficients are 0 (mid
// grey), each coded by a one-bit code, so the scan is 2 bits a block.
std::string GreyJpeg(int width, int height, int components) {
    std::string out("\xFF\xD8", 2);
    // Quantisation table 0, with all 64 values set to 1. Its length 0x43 = 67 counts the two
    // length bytes, the precision and id byte, and the 64 values.
    out += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    out += std::string("\xFF\xC0", 2);
    // The frame header length is 8 plus 3 per component, for example 17 for three components.
    Put16(out, 8 + 3 * components);
    out += '\x08';
    Put16(out, height);
    Put16(out, width);
    out += static_cast<char>(components);
    // Each component gets id c, 1x1 sampling (0x11) and quantisation table 0, so every 8 x 8 area
    // is one block per component.
    for (int c = 1; c <= components; ++c) out += std::string{static_cast<char>(c), '\x11', '\x00'};
    // One code of one bit in each table: DC difference 0, AC end of block.
    for (const char table : {'\x00', '\x10'}) {
        // Length 0x14 = 20 counts the two length bytes, the class and id byte, 16 code counts and
        // one symbol. Table 0x00 is DC and 0x10 is AC; each has one code of length 1, for symbol
        // 0.
        out +=
            std::string("\xFF\xC4\x00\x14", 4) + table + '\x01' + std::string(15, '\x00') + '\x00';
    }
    out += std::string("\xFF\xDA", 2);
    // The scan header length is 6 plus 2 per component: 2 length bytes, the count, 2 bytes per
    // component and 3 spectral bytes.
    Put16(out, 6 + 2 * components);
    out += static_cast<char>(components);
    for (int c = 1; c <= components; ++c) out += std::string{static_cast<char>(c), '\x00'};
    out += std::string("\x00\x3F\x00", 3);
    // For example, 20 x 10 grey gives 3 x 2 x 1 = 6 blocks and 12 bits. That is one whole zero
    // byte, plus 4 remaining zero bits padded by ones into 0xff >> 4 = 0x0F.
    const std::size_t blocks = static_cast<std::size_t>((width + 7) / 8) *
                               static_cast<std::size_t>((height + 7) / 8) *
                               static_cast<std::size_t>(components);
    out += std::string(blocks * 2 / 8, '\x00');
    // The last bits, padded with ones.
    const int rest = static_cast<int>(blocks * 2 % 8);
    if (rest != 0) out += static_cast<char>(0xff >> rest);
    return out + std::string("\xFF\xD9", 2);
}

// The picture's rows compressed, a row at a time.
std::string GreyFlate(int width, int height, int components) {
    z_stream zip{};
    // Level 1 is the fastest compression. If initialisation fails, an empty string is returned.
    if (deflateInit(&zip, 1) != Z_OK) return {};
    const std::vector<unsigned char> row(static_cast<std::size_t>(width) * components, 0x80);
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    // The loop runs height + 1 times. The extra pass gives no input and finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        zip.next_in = const_cast<unsigned char*>(row.data());
        zip.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status = Z_OK;
        do {
            zip.next_out = buffer.data();
            zip.avail_out = static_cast<uInt>(buffer.size());
            // deflate is called again while it fills the whole buffer, since more output may be
            // pending, and on the last pass until it reports Z_STREAM_END.
            status = deflate(&zip, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - zip.avail_out);
        } while (zip.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&zip);
    return out;
}

}  // namespace

bool WriteScan(const std::filesystem::path& path, const Scan& scan) {
    const int components = scan.colour ? 3 : 1;
    const std::string data = scan.jpeg ? GreyJpeg(scan.width, scan.height, components)
                                       : GreyFlate(scan.width, scan.height, components);
    const std::string picture =
        "/Type /XObject /Subtype /Image /Width " + std::to_string(scan.width) + " /Height " +
        std::to_string(scan.height) + " /ColorSpace " +
        (scan.colour ? "/DeviceRGB" : "/DeviceGray") + " /BitsPerComponent 8 /Filter " +
        (scan.jpeg ? "/DCTDecode" : "/FlateDecode");
    // Columns and rows of the pictures on a page, and the size of each.
    const int columns = std::min(scan.perPage, 4);
    const int rows = (scan.perPage + columns - 1) / columns;
    const double width = 595.0 / columns, height = 842.0 / rows;
    // Each page takes a page object, a content stream and one object per picture.
    const int perPageObjects = 2 + scan.perPage;
    std::string kids;
    // Page k's object number is 3 + k * perPageObjects. For example, with perPage 2 the pages are
    // objects 3, 7, 11 and so on.
    for (int page = 0; page < scan.pages; ++page)
        kids += std::to_string(3 + page * perPageObjects) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(scan.pages) + " >>"};
    for (int page = 0; page < scan.pages; ++page) {
        // Before the pushes below, objects.size() + 1 is this page's object number, + 2 its
        // content and + 3 its first picture.
        const std::size_t first = objects.size() + 3;  // this page's first picture
        std::string names, content;
        for (int i = 0; i < scan.perPage; ++i) {
            const std::string name = "/S" + std::to_string(i);
            names += name + " " + std::to_string(first + static_cast<std::size_t>(i)) + " 0 R ";
            const int column = i % columns;
            const int row = i / columns;
            char place[96];
            // Row 0 is placed at y = (rows - 1) * height, because PDF y grows upward and the first
            // row should be at the top.
            std::snprintf(place, sizeof place, "q %.2f 0 0 %.2f %.2f %.2f cm %s Do Q\n", width,
                          height, column * width, (rows - 1 - row) * height, name.c_str());
            content += place;
        }
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << " +
            names + ">> >> /Contents " + std::to_string(objects.size() + 2) + " 0 R >>");
        objects.push_back(pdf::Stream("", content));
        // Every picture is its own object, each holding the same image data.
        for (int i = 0; i < scan.perPage; ++i) objects.push_back(pdf::Stream(picture, data));
    }
    std::ofstream out(path, std::ios::binary);
    out << pdf::FileOf(objects);
    // The result reflects whether the stream is still good after flushing the whole file.
    return static_cast<bool>(out.flush());
}

}  // namespace testsupport
