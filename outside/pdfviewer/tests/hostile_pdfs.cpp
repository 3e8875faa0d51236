/*
 * Writes small PDF test files whose drawing costs far more than the files hold: pictures that
 * claim huge sizes in a few bytes, operations repeated through forms, compressed content, and
 * pictures reached through masks, forms, annotations, patterns and type-3 glyphs instead of the
 * page's own resources. Every writer builds a list of object strings and hands it to WriteObjects,
 * where a string's place in the list is its object number. Each "N 0 R" reference therefore
 * depends on that order. WritePage fixes the page as object 3 and its content as object 4, and
 * appends the rest from object 5.
 */
#include "hostile_pdfs.h"

#include <iterator>
#include <vector>

#include "testsupport/pdf_objects.h"
#include "testsupport/tempdir.h"

namespace pdfviewertest {
namespace {

using testsupport::pdf::Stream;

// A file of the objects 1, 2, ...; object 1 is the catalogue.
void WriteObjects(const std::filesystem::path& path, const std::vector<std::string>& objects) {
    // Inserting an object into a list shifts the number of every later object, so the references
    // written in the strings must be changed with it.
    testsupport::WriteFile(path, testsupport::pdf::FileOf(objects));
}

// Declares an 8-bit grey image of width x height but always carries 4 bytes of data. `more` is
// appended to the dictionary for keys such as /SMask; for example, Picture(2147483647, 2147483647,
// "") claims about 4.6e18 pixels.
std::string Picture(long long width, long long height, const std::string& more) {
    return Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                      std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8" +
                      more,
                  "\x80\x80\x80\x80");
}

const std::string kCatalogue = "<< /Type /Catalog /Pages 2 0 R >>";
const std::string kPages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
// Scales the unit square to 612 x 792 so that /P covers the whole page, and q ... Q keeps that
// matrix from reaching later content.
const std::string kDraw = "q 612 0 0 792 0 0 cm /P Do Q";
// An annotation over the page whose look is object 6.
const std::string kAnnotation =
    "<< /Type /Annot /Subtype /Square /Rect [0 0 612 792] /F 4 /AP << /N 6 0 R >> >>";

}  // namespace

void WritePictureClaiming(const std::filesystem::path& path, long long width, long long height,
                          PictureAt at) {
    // Object 4 is what the page places as /P; object 5 its content.
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /P 4 0 "
        "R >> >> /Contents 5 0 R";
    const std::string content = Stream("", kDraw);
    switch (at) {
        case PictureAt::Page:
            WriteObjects(path,
                         {kCatalogue, kPages, page + " >>", Picture(width, height, ""), content});
            break;
        // The page's own picture is 1 x 1, and only its /SMask, object 6, claims the hostile size.
        case PictureAt::SoftMask:
            WriteObjects(path, {kCatalogue, kPages, page + " >>", Picture(1, 1, " /SMask 6 0 R"),
                                content, Picture(width, height, "")});
            break;
        // Object 4 is a form with a 1 x 1 box whose own resources name object 6 as /P, so the page
        // reaches the picture only through the form.
        case PictureAt::Form:
            WriteObjects(path, {kCatalogue, kPages, page + " >>",
                                Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] "
                                       "/Resources << /XObject << /P 6 0 R >> >>",
                                       "/P Do"),
                                content, Picture(width, height, "")});
            break;
        // The page picture is harmless. /Annots names object 7, whose appearance is form object 6,
        // and that form draws object 8 at the claimed size.
        case PictureAt::Annotation:
            WriteObjects(
                path, {kCatalogue, kPages, page + " /Annots [7 0 R] >>", Picture(1, 1, ""), content,
                       Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] "
                              "/Resources << /XObject << /P 8 0 R >> >>",
                              kDraw),
                       kAnnotation, Picture(width, height, "")});
            break;
    }
}

// std::to_string writes six decimals, so 612 becomes "612.000000". The content fills a 1 x 1
// square at the origin.
void WritePageOf(const std::filesystem::path& path, double width, double height) {
    WriteObjects(path, {kCatalogue, kPages,
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) +
                            " " + std::to_string(height) + "] /Contents 4 0 R >>",
                        Stream("", "0 0 1 1 re f")});
}

namespace {

// A count of zero gives an empty string. Repeated("/R Do\n", 3) is 18 bytes.
std::string Repeated(const std::string& operation, long long times) {
    std::string content;
    content.reserve(operation.size() * static_cast<std::size_t>(times));
    for (long long i = 0; i < times; ++i) content += operation;
    return content;
}

// Uses the abbreviated inline keys, and always holds 4 data bytes between ID and EI.
std::string InlinePicture(long long width, long long height) {
    return "BI /W " + std::to_string(width) + " /H " + std::to_string(height) +
           " /CS /G /BPC 8 ID \x80\x80\x80\x80 EI";
}

// A page whose resources are `resources` and whose content is `content`,
// then the further objects from 5 on.
void WritePage(const std::filesystem::path& path, const std::string& resources,
               const std::string& content, const std::vector<std::string>& more) {
    // The extra objects in `more` follow the content, so the first of them is object 5.
    std::vector<std::string> objects = {
        kCatalogue, kPages,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << " + resources +
            " >> /Contents 4 0 R >>",
        Stream("", content)};
    objects.insert(objects.end(), more.begin(), more.end());
    WriteObjects(path, objects);
}

// A type-3 font (object 5) with `resources`, whose glyph "a" is object 6.
std::string Type3Font(const std::string& resources) {
    // Code 97 ("a") maps to /a, the font's only glyph, with a width of 1.
    return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
           "/CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
           "/FirstChar 97 /LastChar 97 /Widths [1] /Resources << " +
           resources + " >> >>";
}

// A size of 612 scales the one-unit glyph to the page's width.
const std::string kShowGlyph = "BT /F 612 Tf 0 0 Td (a) Tj ET";

}  // namespace

// Each "/R Do" runs the whole form, so times = perForm = 1000 gives a million fills from about
// 6000 + 13000 bytes of content.
void WriteOperatorFlood(const std::filesystem::path& path, long long times, long long perForm) {
    WritePage(path, "/XObject << /R 5 0 R >>", Repeated("/R Do\n", times),
              {Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]",
                      Repeated("0 0 1 1 re f\n", perForm))});
}

// Each copy is drawn only 6 x 8 points large, so `side` sets the cost of decoding while the
// painted area stays small.
void WriteRepeatedPicture(const std::filesystem::path& path, long long side, long long times) {
    WritePage(path, "/XObject << /P 5 0 R >>", Repeated("q 6 0 0 8 0 0 cm /P Do Q\n", times),
              {Picture(side, side, "")});
}

void WriteContentBomb(const std::filesystem::path& path, std::size_t decodedBytes) {
    const std::string operation = "0 0 1 1 re f\n";
    // The copy count rounds down. For 1,000,000 bytes it is 76,923 copies of 13 bytes, which
    // decode to 999,999 bytes, while FlateStream keeps the stored stream small.
    const std::string content =
        Repeated(operation, static_cast<long long>(decodedBytes / operation.size()));
    WriteObjects(path, {kCatalogue, kPages,
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                        testsupport::pdf::FlateStream("", content)});
}

void WriteHiddenPicture(const std::filesystem::path& path, long long width, long long height,
                        HiddenPicture at) {
    switch (at) {
        case HiddenPicture::Inline:
            WritePage(path, "", "q 612 0 0 792 0 0 cm " + InlinePicture(width, height) + " Q", {});
            break;
        // The 10 x 10 cell draws object 6 through the pattern's own resources, and the cell
        // repeats across the filled page.
        case HiddenPicture::TilingCell:
            WritePage(path, "/Pattern << /T 5 0 R >>", "/Pattern cs /T scn 0 0 612 792 re f",
                      {Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
                              "/BBox [0 0 10 10] /XStep 10 /YStep 10 "
                              "/Resources << /XObject << /P 6 0 R >> >>",
                              "q 10 0 0 10 0 0 cm /P Do Q"),
                       Picture(width, height, "")});
            break;
        // Glyph object 6 sets width 1 with d0, then draws /P, which the font's resources name as
        // object 7.
        case HiddenPicture::Type3Glyph:
            WritePage(path, "/Font << /F 5 0 R >>", kShowGlyph,
                      {Type3Font("/XObject << /P 7 0 R >>"), Stream("", "1 0 d0 /P Do"),
                       Picture(width, height, "")});
            break;
        // The font has no resources, and the picture lies inline in the glyph procedure.
        case HiddenPicture::Type3Inline:
            WritePage(path, "/Font << /F 5 0 R >>", kShowGlyph,
                      {Type3Font(""), Stream("", "1 0 d0 " + InlinePicture(width, height))});
            break;
    }
}

namespace {

// Object 5 a type-3 font whose glyph "a" (object 6) draws picture /P
// (object 7).
std::vector<std::string> Type3Objects(long long picture) {
    // Returns objects 5, 6 and 7 in that order, which WritePage places from object 5 on.
    return {Type3Font("/XObject << /P 7 0 R >>"), Stream("", "1 0 d0 q 1 0 0 1 0 0 cm /P Do Q"),
            Picture(picture, picture, "")};
}

// A stream of `triangles` flat triangles over the page for a type-4
// shading: a flag byte, two 16-bit coordinates and a grey byte a vertex.
std::string MeshData(int triangles) {
    // Each vertex takes 6 bytes and each triangle 18. For t = 1 the corners are (37, 91), (65498,
    // 91) and (37, 65444), with grey 1; /Decode maps 0..65535 onto the page.
    std::string data;
    data.reserve(static_cast<std::size_t>(triangles) * 18);
    for (int t = 0; t < triangles; ++t) {
        // Taking the value modulo 60000 keeps x and y below 65535, so 65535 - x and 65535 - y stay
        // positive.
        const int x = (t * 37) % 60000;
        const int y = (t * 91) % 60000;
        const int corners[3][2] = {{x, y}, {65535 - x, y}, {x, 65535 - y}};
        for (const auto& corner : corners) {
            data += '\0';
            for (const int value : corner) {
                data += static_cast<char>(value >> 8);
                data += static_cast<char>(value & 0xff);
            }
            data += static_cast<char>(t & 0xff);
        }
    }
    return data;
}

}  // namespace

void WriteTrap(const std::filesystem::path& path, Trap trap, long long picture, int times) {
    // Used by AfterInline and MaskGroups; the type-3 traps build their own picture in
    // Type3Objects.
    const std::string big = Picture(picture, picture, "");
    switch (trap) {
        case Trap::SelfMask:
        case Trap::SelfStencil: {
            const std::string key = trap == Trap::SelfMask ? " /SMask 5 0 R" : " /Mask 5 0 R";
            // Object 5 is the 8 x 8 picture itself, so its /SMask or /Mask names the picture that
            // holds it.
            WritePage(path, "/XObject << /P 5 0 R >>", kDraw, {Picture(8, 8, key)});
            break;
        }
        case Trap::AfterInline:
            // poppler goes on after the first EI; a reader that looks for
            // content after it skips to the second.
            WritePage(path, "/XObject << /P 5 0 R >>",
                      "q 612 0 0 792 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q\n" +
                          Repeated("q 612 0 0 792 0 0 cm /P Do Q\n", times) + "EI\n",
                      {big});
            break;
        case Trap::MaskGroups:
            // Each "gs" sets a luminosity mask whose group, form object 5, draws object 6, so
            // every fill paints the big picture again.
            WritePage(path, "/ExtGState << /G << /SMask << /S /Luminosity /G 5 0 R >> >> >>",
                      Repeated("q /G gs 0 0 612 792 re f Q\n", times),
                      {Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S "
                              "/Transparency /CS /DeviceGray >> /Resources << /XObject << /P 6 "
                              "0 R >> >>",
                              kDraw),
                       big});
            break;
        case Trap::Type3AfterQ: {
            // The font set before q ... Q is in force again after Q.
            std::vector<std::string> objects = Type3Objects(picture);
            // The first text object sets /F at size 612, and the inner size of 1 is undone by Q.
            // The later text uses size 612 without a Tf of its own.
            WritePage(
                path, "/Font << /F 5 0 R >>",
                "BT /F 612 Tf ET q BT /F 1 Tf ET Q " + Repeated("BT 0 0 Td (a) Tj ET\n", times),
                objects);
            break;
        }
        case Trap::Type3InForm: {
            std::vector<std::string> objects = Type3Objects(picture);
            // The form, object 8, has no resources and no Tf, so its text uses the font the page
            // set before "/X Do".
            objects.push_back(Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]",
                                     Repeated("BT 0 0 Td (a) Tj ET\n", times)));
            WritePage(path, "/Font << /F 5 0 R >> /XObject << /X 8 0 R >>", "BT /F 612 Tf ET /X Do",
                      objects);
            break;
        }
        // `picture` is used as the triangle count, cast to int: 2000 gives 36,000 bytes of mesh,
        // painted `times` times.
        case Trap::HugeMesh:
            WritePage(path, "/Shading << /M 5 0 R >>", Repeated("/M sh\n", times),
                      {Stream("/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 16 "
                              "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 612 0 792 0 1]",
                              MeshData(static_cast<int>(picture)))});
            break;
    }
}

// `side` is used both as the cell's box and as its step. A side of 0.01 points tiles the 612 x 792
// fill with 61,200 x 79,200 cells.
void WriteTilingCell(const std::filesystem::path& path, double side) {
    const std::string s = std::to_string(side);
    WritePage(path, "/Pattern << /T 5 0 R >>", "/Pattern cs /T scn 0 0 612 792 re f",
              {Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 " + s +
                          " " + s + "] /XStep " + s + " /YStep " + s,
                      "0 0 1 1 re f")});
}

}  // namespace pdfviewertest
