// Seeds of the draw fuzz target: small PDF files, each aimed at one part of
// the drawing (pictures, inline pictures, soft masks, type-3 fonts,
// shadings, patterns, forms, annotations, turned pages, text).
#include <string>
#include <vector>

#include "fuzzsupport/seeds.h"
#include "seed_pdf.h"
#include "testsupport/pdf_objects.h"

namespace {

using pdfviewerfuzz::OnePage;
using testsupport::pdf::FileOf;
using testsupport::pdf::FlateStream;
using testsupport::pdf::Stream;

const std::string kHelvetica =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
const std::string kRedToBlue = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";
const std::string kAxial =
    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] "
    "/Function " +
    kRedToBlue + " /Extend [true true] >>";

// A 8 x 8 pixel picture in baseline JPEG.
const std::string kJpeg(
    "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x00\x00\x01"
    "\x00\x01\x00\x00\xFF\xDB\x00\x43\x00\x10\x0B\x0C\x0E\x0C\x0A\x10"
    "\x0E\x0D\x0E\x12\x11\x10\x13\x18\x28\x1A\x18\x16\x16\x18\x31\x23"
    "\x25\x1D\x28\x3A\x33\x3D\x3C\x39\x33\x38\x37\x40\x48\x5C\x4E\x40"
    "\x44\x57\x45\x37\x38\x50\x6D\x51\x57\x5F\x62\x67\x68\x67\x3E\x4D"
    "\x71\x79\x70\x64\x78\x5C\x65\x67\x63\xFF\xDB\x00\x43\x01\x11\x12"
    "\x12\x18\x15\x18\x2F\x1A\x1A\x2F\x63\x42\x38\x42\x63\x63\x63\x63"
    "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
    "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
    "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\xFF\xC0"
    "\x00\x11\x08\x00\x08\x00\x08\x03\x01\x22\x00\x02\x11\x01\x03\x11"
    "\x01\xFF\xC4\x00\x15\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x06\xFF\xC4\x00\x16\x10\x01\x01\x01"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x14\x61"
    "\xFF\xC4\x00\x15\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x04\x06\xFF\xC4\x00\x18\x11\x00\x03\x01\x01"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x04\x15\x51"
    "\x52\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00\x99"
    "\xAB\x40\x52\xCB\x5B\x91\x54\x58\xD3\xFF\xD9",
    299);

// width x height bytes of a ramp, for pictures of 8-bit components.
std::string Ramp(int bytes) {
    std::string ramp;
    for (int i = 0; i < bytes; ++i) ramp += static_cast<char>(0x20 + (i * 37) % 0xC0);
    return ramp;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) bytes += static_cast<char>(value);
    return bytes;
}

std::string Image(int width, int height, const std::string& more) {
    return "/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
           std::to_string(height) + " " + more;
}

// Two pages of text in the standard font, with the text operators' forms.
std::string TextPages() {
    const std::string first =
        "BT /F1 12 Tf 14 TL 20 170 Td (Hello draw) Tj T* [(Kern) -200 (ed)] TJ (next) ' "
        "2 1 (spaced) \" ET 1 0 0 rg 20 20 60 40 re f";
    const std::string second =
        "BT /F1 20 Tf 1 Tr 10 100 Td (Stroked) Tj 7 Tr 0 -40 Td (Clip) Tj ET "
        "0 0 1 rg 0 0 300 150 re f";
    return FileOf(
        {"<< /Type /Catalog /Pages 2 0 R >>",
         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources << " + kHelvetica + " >> >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 150] /Contents 6 0 R >>",
         FlateStream("", first), Stream("", second)});
}

// Paths: curves, dashes, joins, even-odd fills and clips, blend modes.
std::string Paths() {
    return OnePage("/ExtGState << /Blend << /BM /Multiply /ca 0.5 /CA 0.7 /LW 3 >> >>",
                   "q 10 20 m 50 190 150 10 190 180 c 100 100 l h 0.2 0.6 0.9 rg f* Q "
                   "q [6 3] 0 d 2 J 1 j 4 w 20 20 m 180 20 l 180 180 l S Q "
                   "q 50 50 100 100 re 70 70 60 60 re W* n /Blend gs 1 1 0 rg 0 0 200 200 re f Q "
                   "q 0.5 0 0 0.5 0 0 cm 0.1 0.2 0.3 0.4 k 0 0 100 100 re B Q");
}

// Pictures placed with Do: compressed with a predictor, indexed with a
// colour key mask, a stencil mask, and an explicit mask.
std::string Pictures() {
    std::string rows;
    for (int row = 0; row < 4; ++row) rows += '\x00' + Ramp(12);
    return OnePage(
        "/XObject << /Rgb 5 0 R /Key 6 0 R /Stencil 7 0 R /Masked 8 0 R >>",
        "q 80 0 0 80 10 10 cm /Rgb Do Q q 80 0 0 80 110 10 cm /Key Do Q "
        "0 1 0 rg q 80 0 0 80 10 110 cm /Stencil Do Q q 80 0 0 80 110 110 cm /Masked Do Q",
        {FlateStream(Image(4, 4,
                           "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true "
                           "/DecodeParms << /Predictor 15 /Colors 3 /Columns 4 >>"),
                     rows),
         Stream(Image(4, 4,
                      "/ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 1 "
                      "/Mask [0 0]"),
                Bytes({0xA0, 0x50, 0xA0, 0x50})),
         Stream(Image(8, 8, "/ImageMask true /Decode [1 0]"),
                Bytes({0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18})),
         Stream(Image(4, 4, "/ColorSpace /DeviceGray /BitsPerComponent 8 /Mask 9 0 R"), Ramp(16)),
         Stream(Image(4, 4, "/ImageMask true"), Bytes({0x50, 0xA0, 0x50, 0xA0}))});
}

std::string JpegPicture() {
    return OnePage(
        "/XObject << /J 5 0 R >>", "q 180 0 0 180 10 10 cm /J Do Q",
        {Stream(Image(8, 8, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode"),
                kJpeg)});
}

// Inline pictures: plain, hex-encoded stencil, indexed, and with a decode.
std::string InlinePictures() {
    return OnePage("",
                   "q 80 0 0 80 10 10 cm BI /W 4 /H 4 /CS /RGB /BPC 8 /I true ID " + Ramp(48) +
                       " EI Q 0 0 1 rg q 80 0 0 80 110 10 cm BI /W 8 /H 8 /IM true /F /AHx ID "
                       "183C7EFFFF7E3C18> EI Q q 80 0 0 80 10 110 cm BI /W 4 /H 2 /CS [/I /RGB 1 "
                       "<FF000000FF00>] /BPC 1 ID \xA0\x50 EI Q q 80 0 0 80 110 110 cm BI /W 2 /H "
                       "2 /CS /G /BPC 8 /D [1 0] ID \x20\x90\xC0\x40 EI Q");
}

// A picture with a soft mask of its own.
std::string SoftMaskPicture() {
    return OnePage(
        "/XObject << /P 5 0 R >>", "0 0 1 rg 0 0 200 200 re f q 160 0 0 160 20 20 cm /P Do Q",
        {Stream(Image(4, 4, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R"), Ramp(48)),
         Stream(Image(4, 4, "/ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [0 0 0]"),
                Ramp(16))});
}

// Soft masks set by graphics states: a luminosity group over a shading and
// an alpha group, each under a transparency group; and one taken away.
std::string SoftMaskGroups() {
    return OnePage(
        "/ExtGState << /Lum << /SMask << /Type /Mask /S /Luminosity /G 5 0 R /BC [0] >> /ca 0.8 "
        ">> /Alpha << /SMask << /Type /Mask /S /Alpha /G 6 0 R >> /BM /Screen >> /None << /SMask "
        "/None >> >>",
        "/Lum gs 1 0 0 rg 0 0 100 200 re f /None gs /Alpha gs 0 0 1 rg 100 0 100 200 re f",
        {Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency "
                "/CS /DeviceGray >> /Resources << /Shading << /S " +
                    kAxial + " >> >>",
                "/S sh"),
         Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >> "
                "/Resources << /ExtGState << /H << /ca 0.5 >> >> >>",
                "/H gs 0 g 100 0 100 100 re f")});
}

// A type-3 font of a filled glyph and one that draws an inline picture,
// shown with several render modes, and in force in a form that shows text
// without choosing a font.
std::string Type3Font() {
    const std::string font =
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] "
        "/CharProcs << /a 5 0 R /b 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] "
        ">> /FirstChar 97 /LastChar 98 /Widths [10 12] /Resources << >> >>";
    return OnePage(
        "/Font << /T3 " + font + " >> /XObject << /Fm 7 0 R >>",
        "BT /T3 24 Tf 20 150 Td (abab) Tj 2 Tr 0 -30 Td (ba) Tj ET "
        "q BT /T3 12 Tf ET /Fm Do Q",
        {Stream("", "10 0 0 0 10 10 d1 0 0 10 10 re f"),
         Stream("",
                "12 0 d0 1 0 0 rg q 10 0 0 10 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 ID "
                "\x20\x90\xC0\x40 EI Q"),
         Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /T3 " +
                    font + " >> >>",
                "BT 20 40 Td (ab) Tj ET")});
}

// Axial, radial (a stitching function) and function-based (a calculator
// function) shadings, and one of a sampled function, each painted by sh.
std::string Shadings() {
    return OnePage(
        "/Shading << /Ax " + kAxial + " /Rd 5 0 R /Fn 6 0 R /Sa 7 0 R >>",
        "q 0 0 100 100 re W n /Ax sh Q q 100 0 100 100 re W n /Rd sh Q "
        "q 0 100 100 100 re W n 100 0 0 100 0 100 cm /Fn sh Q q 100 100 100 100 re W n /Sa sh Q",
        {"<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [150 50 0 150 50 50] /Function << "
         "/FunctionType 3 /Domain [0 1] /Functions [" +
             kRedToBlue + " " + kRedToBlue +
             "] /Bounds [0.5] /Encode [0 1 1 0] >> /Extend [false true] >>",
         "<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Function 8 0 R >>",
         "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 100 200 200] /Function 9 0 R >>",
         Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                "{ 2 copy add 2 div 3 1 roll mul exch dup 0.5 gt { pop 1 } if 0.5 }"),
         Stream("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] /BitsPerSample 8",
                Bytes({0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}))});
}

// One byte a coordinate and colour component, over 0..200 and 0..1.
const std::string kMeshKeys =
    "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
    "/Decode [0 255 0 255 0 1 0 1 0 1]";

// A corner or control point of a mesh and its colour.
std::string Vertex(int x, int y, int r, int g, int b) {
    return Bytes({x, y, r, g, b});
}

// The 12 (coons) or 16 (tensor) points of a patch over (x, y)-(x+80, y+80).
std::string PatchPoints(int x, int y, bool tensor) {
    const int points[][2] = {{0, 0},   {0, 27},  {0, 53},  {0, 80}, {27, 80}, {53, 80},
                             {80, 80}, {80, 53}, {80, 27}, {80, 0}, {53, 0},  {27, 0},
                             {27, 27}, {27, 53}, {53, 53}, {53, 27}};
    std::string bytes;
    for (int i = 0; i < (tensor ? 16 : 12); ++i) {
        bytes += Bytes({x + points[i][0], y + points[i][1]});
    }
    return bytes;
}

// Free-form and lattice triangle meshes, coons and tensor patches.
std::string MeshShadings() {
    const std::string corners = Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0});
    return OnePage(
        "/Shading << /Free 5 0 R /Lattice 6 0 R /Coons 7 0 R /Tensor 8 0 R >>",
        "/Free sh /Lattice sh /Coons sh /Tensor sh",
        {Stream("/ShadingType 4 /BitsPerFlag 8 " + kMeshKeys,
                '\0' + Vertex(10, 10, 255, 0, 0) + '\0' + Vertex(90, 10, 0, 255, 0) + '\0' +
                    Vertex(50, 90, 0, 0, 255) + '\2' + Vertex(90, 90, 255, 255, 0)),
         Stream("/ShadingType 5 /VerticesPerRow 2 " + kMeshKeys,
                Vertex(110, 10, 255, 0, 0) + Vertex(190, 10, 0, 255, 0) +
                    Vertex(110, 90, 0, 0, 255) + Vertex(190, 90, 255, 255, 255)),
         Stream("/ShadingType 6 /BitsPerFlag 8 " + kMeshKeys,
                '\0' + PatchPoints(10, 110, false) + corners),
         Stream("/ShadingType 7 /BitsPerFlag 8 " + kMeshKeys,
                '\0' + PatchPoints(110, 110, true) + corners)});
}

// Coloured and uncoloured tiling patterns and a shading pattern, as fills
// and strokes.
std::string Patterns() {
    return OnePage(
        "/Pattern << /P1 5 0 R /P2 6 0 R /P3 << /PatternType 2 /Shading " + kAxial +
            " /Matrix [1 0 0 1 0 50] >> >> /ColorSpace << /Cs1 [/Pattern /DeviceRGB] >>",
        "/Pattern cs /P1 scn 0 0 100 100 re f /Cs1 cs 0 1 0 /P2 scn 100 0 100 100 re f "
        "/Pattern cs /P3 scn 0 100 200 100 re f /Pattern CS /P1 SCN 10 w 20 20 160 160 re S",
        {Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                "/XStep 10 /YStep 10 /Matrix [2 0 0 2 0 0] /Resources << >>",
                "1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f"),
         Stream("/Type /Pattern /PatternType 1 /PaintType 2 /TilingType 2 /BBox [0 0 8 8] "
                "/XStep 12 /YStep 12 /Resources << >>",
                "0 0 m 8 4 l 0 8 l f")});
}

// Forms within forms, one a knockout transparency group, placed twice.
std::string Forms() {
    return OnePage(
        "/XObject << /Outer 5 0 R >>", "/Outer Do q 1 0 0 1 100 100 cm /Outer Do Q",
        {Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Matrix [0.5 0 0 0.5 0 0] "
                "/Resources << /XObject << /Inner 6 0 R >> >>",
                "0 0 1 rg 0 0 200 200 re f /Inner Do"),
         Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /I "
                "true /K true >> /Resources << /ExtGState << /H << /ca 0.5 >> >> >>",
                "/H gs 1 0 0 rg 10 10 50 50 re f 0 1 0 rg 30 30 50 50 re f")});
}

std::string Annotation(const std::string& subtype, const std::string& rect,
                       const std::string& more) {
    return "<< /Type /Annot /Subtype /" + subtype + " /Rect [" + rect + "] " + more + " >>";
}

// Annotations: a square with its look, shown on screen only; a note, free
// text and ink that the reader draws itself; a printed look and a link.
std::string Annotations() {
    const std::string look = "/AP << /N 11 0 R >>";
    return OnePage(
        "", "0.9 g 0 0 200 200 re f",
        {Annotation("Square", "10 10 90 90", "/F 0 /C [1 0 0] " + look),
         Annotation("Text", "100 100 120 120", "/F 4 /Contents (note) /Open true"),
         Annotation("FreeText", "100 10 190 60",
                    "/F 4 /DA (/Helv 10 Tf 0 0 1 rg) /Contents (free text)"),
         Annotation("Ink", "10 100 90 190",
                    "/F 4 /InkList [[10 100 50 190 90 100]] /C [0 0 1] /BS << /W 3 >>"),
         Annotation("Stamp", "120 150 190 190", "/F 4 " + look),
         Annotation("Link", "0 0 200 10",
                    "/Border [0 0 2] /C [0 1 0] /A << /S /URI /URI (https://example.invalid/) >>"),
         Stream(
             "/Type /XObject /Subtype /Form /BBox [0 0 80 80] /Resources << " + kHelvetica + " >>",
             "0 0 1 rg 0 0 80 80 re f BT /F1 10 Tf 5 5 Td (look) Tj ET")},
        "/Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R]");
}

// Four pages turned by the page tree, by themselves (a negative turn and
// one past a full turn among them), one with a crop box.
std::string TurnedPages() {
    const std::string page = "<< /Type /Page /Parent 2 0 R /Contents 7 0 R ";
    return FileOf(
        {"<< /Type /Catalog /Pages 2 0 R >>",
         "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 /Rotate 90 /MediaBox [0 0 300 "
         "150] /Resources << " +
             kHelvetica + " >> >>",
         page + ">>", page + "/Rotate 180 >>", page + "/Rotate 450 /CropBox [20 10 220 140] >>",
         page + "/Rotate -90 >>",
         Stream("", "1 0 0 rg 0 0 50 50 re f BT /F1 18 Tf 20 100 Td (Turned up) Tj ET")});
}

// Content split over two compressed streams in the middle of a state.
std::string SplitContent() {
    return FileOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " +
                       kHelvetica + " >> /Contents [4 0 R 5 0 R] >>",
                   FlateStream("", "q 0 1 0 rg BT /F1 14 Tf 10 10 Td (split"),
                   FlateStream("", ") Tj ET 50 50 100 100 re f Q")});
}

// The text pages with a cross-reference table where there is none: the
// reader rebuilds it.
std::string RepairedXref() {
    std::string file = TextPages();
    const std::size_t at = file.rfind("startxref\n");
    return file.substr(0, at) + "startxref\n9\n%%EOF\n";
}

}  // namespace

int main(int argc, char** argv) {
    const fuzzsupport::SeedFolder seeds(argc, argv);
    seeds.Add("text-pages", TextPages());
    seeds.Add("paths", Paths());
    seeds.Add("pictures", Pictures());
    seeds.Add("picture-jpeg", JpegPicture());
    seeds.Add("inline-pictures", InlinePictures());
    seeds.Add("soft-mask-picture", SoftMaskPicture());
    seeds.Add("soft-mask-groups", SoftMaskGroups());
    seeds.Add("type3-font", Type3Font());
    seeds.Add("shadings", Shadings());
    seeds.Add("mesh-shadings", MeshShadings());
    seeds.Add("patterns", Patterns());
    seeds.Add("forms", Forms());
    seeds.Add("annotations", Annotations());
    seeds.Add("turned-pages", TurnedPages());
    seeds.Add("split-content", SplitContent());
    seeds.Add("repaired-xref", RepairedXref());
    return 0;
}
