/*
 * Writes small OpenDocument files for tests and runs the office converter on them. The text,
 * spreadsheet and presentation writers each build a body of numbered units (pages, sheets or
 * slides) labelled from the caller's text, and Document wraps it into one flat XML file. The
 * password document is instead a zip package assembled byte by byte with zlib, whose manifest
 * marks its content as encrypted. HasOfficeConverter looks for soffice on PATH, and SofficeConvert
 * runs it headless and returns the converted file's path. Every writer throws std::runtime_error
 * when its file cannot be written.
 */
#include "testsupport/officedocs.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "testsupport/runprogram.h"

namespace testsupport {
namespace {

constexpr std::string_view kNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
    R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( office:version="1.2")";

// Escapes the characters that would break element text or a double-quoted attribute; it is applied
// to each label.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A stream that failed to open also fails the flush, so an unwritable path throws here too.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// A flat document: its kind, one page layout, and the body.
std::string Document(std::string_view kind, std::string_view pageLayout, std::string_view master,
                     const std::string& body) {
    // Every document gets the page layout PL and a paragraph style Break that starts a new page;
    // master names the master page that the body refers to.
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n<office:document";
    xml += kNamespaces;
    xml += R"( office:mimetype="application/vnd.oasis.opendocument.)";
    xml += kind;
    xml += R"("><office:automatic-styles><style:page-layout style:name="PL">)";
    xml += R"(<style:page-layout-properties )";
    xml += pageLayout;
    xml += R"(/></style:page-layout>)";
    xml += R"(<style:style style:name="Break" style:family="paragraph">)";
    xml += R"(<style:paragraph-properties fo:break-before="page"/></style:style>)";
    xml += R"(</office:automatic-styles><office:master-styles><style:master-page style:name=")";
    xml += master;
    xml += R"(" style:page-layout-name="PL"/></office:master-styles><office:body>)";
    xml += body;
    xml += "</office:body></office:document>\n";
    return xml;
}

// Label("Q&A", "page", 2) gives "Q&amp;A page 2".
std::string Label(std::string_view label, const char* unit, int n) {
    return Escaped(label) + " " + unit + " " + std::to_string(n);
}

// Zip fields are little-endian: Put16 of 0x1234 appends 0x34, then 0x12.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct ZipItem {
    std::string name;
    std::string bytes;
    bool deflate;
};

std::string RawDeflate(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits give raw deflate data with no zlib header or checksum, which is what a
    // zip entry holds.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound leaves room for the whole output, so one deflate call with Z_FINISH can
    // complete the stream; the string is then cut to what was written.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

// The fields a local and a central header share, from the flags to the
// name's length.
void PutShared(std::string& out, const ZipItem& item, std::uint32_t crc, std::size_t packed) {
    // Flags 0, method 8 (deflate) or 0 (stored), time and date 0, then the CRC, the packed size
    // and the full size.
    Put16(out, 0);
    Put16(out, item.deflate ? Z_DEFLATED : 0);
    Put32(out, 0);
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(packed));
    Put32(out, static_cast<std::uint32_t>(item.bytes.size()));
    Put16(out, static_cast<std::uint32_t>(item.name.size()));
}

// A zip package, its entries stored or deflated.
std::string Zip(const std::vector<ZipItem>& items) {
    std::string zip;
    std::string directory;
    for (const ZipItem& item : items) {
        // The CRC covers the uncompressed bytes.
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(item.bytes.data()),
                                             static_cast<uInt>(item.bytes.size())));
        const std::string data = item.deflate ? RawDeflate(item.bytes) : item.bytes;
        // Kept for the central directory entry, which points back at this local header.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        Put32(zip, 0x04034b50);
        // Version needed to extract: 2.0.
        Put16(zip, 20);
        PutShared(zip, item, crc, data.size());
        // No extra field.
        Put16(zip, 0);
        zip += item.name + data;
        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        PutShared(directory, item, crc, data.size());
        // Extra field, comment, disk number and internal attributes, all 0; then external
        // attributes 0 and the local header's offset.
        for (int i = 0; i < 4; ++i) Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory += item.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    // The end record follows the directory: disk numbers 0, the entry count on this disk and in
    // all, the directory's size and offset, and no comment.
    Put32(zip, 0x06054b50);
    Put32(zip, 0);
    Put16(zip, static_cast<std::uint32_t>(items.size()));
    Put16(zip, static_cast<std::uint32_t>(items.size()));
    Put32(zip, static_cast<std::uint32_t>(directory.size()));
    Put32(zip, directoryOffset);
    Put16(zip, 0);
    return zip;
}

}  // namespace

void WriteTextDocument(const std::filesystem::path& path, int pages, std::string_view label) {
    std::string body = "<office:text>";
    for (int n = 1; n <= pages; ++n) {
        // The first paragraph has no page break, so n paragraphs give n pages with no blank one in
        // front; pages of 0 or less leave the body empty.
        body += n == 1 ? "<text:p>" : R"(<text:p text:style-name="Break">)";
        body += Label(label, "page", n) + "</text:p>";
    }
    body += "</office:text>";
    Write(path, Document("text",
                         R"(fo:page-width="210mm" fo:page-height="297mm" fo:margin="20mm")"
                         R"( style:print-orientation="portrait")",
                         "Standard", body));
}

void WriteSpreadsheet(const std::filesystem::path& path, int sheets, std::string_view label) {
    std::string body = "<office:spreadsheet>";
    for (int n = 1; n <= sheets; ++n) {
        // Sheets are named Sheet1, Sheet2 and so on, each with one string cell holding its label.
        body += R"(<table:table table:name="Sheet)" + std::to_string(n) + R"(">)";
        body += R"(<table:table-row><table:table-cell office:value-type="string"><text:p>)";
        body += Label(label, "sheet", n);
        body += "</text:p></table:table-cell></table:table-row></table:table>";
    }
    body += "</office:spreadsheet>";
    Write(path, Document("spreadsheet",
                         R"(fo:page-width="297mm" fo:page-height="210mm")"
                         R"( style:print-orientation="landscape")",
                         "Default", body));
}

void WritePresentation(const std::filesystem::path& path, int slides, std::string_view label) {
    std::string body = "<office:presentation>";
    for (int n = 1; n <= slides; ++n) {
        // Each slide has one 200 x 30 mm text frame, 20 mm from the top left corner, on the
        // Default master.
        body += R"(<draw:page draw:name="S)" + std::to_string(n) +
                R"(" draw:master-page-name="Default"><draw:frame svg:x="20mm" svg:y="20mm")"
                R"( svg:width="200mm" svg:height="30mm"><draw:text-box><text:p>)";
        body += Label(label, "slide", n);
        body += "</text:p></draw:text-box></draw:frame></draw:page>";
    }
    body += "</office:presentation>";
    // 280 x 157.5 mm is a 16:9 slide, as 280 / 157.5 = 16 / 9.
    Write(path, Document("presentation",
                         R"(fo:margin="0mm" fo:page-width="280mm" fo:page-height="157.5mm")"
                         R"( style:print-orientation="landscape")",
                         "Default", body));
}

void WritePasswordDocument(const std::filesystem::path& path) {
    // A fixed seed makes the bytes, and so the file, the same on every run.
    std::mt19937 random(12345);
    std::string content(2048, '\0');
    for (char& c : content) c = static_cast<char>(random() & 0xFF);
    // The manifest's encryption-data entry describes content.xml as AES-256-CBC data under a
    // PBKDF2 key, so the package reads as password-protected; the mimetype entry comes first in
    // the package.
    const std::string manifest =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)"
        R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="application/vnd.oasis.opendocument.text"/>)"
        R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml" manifest:size="4096">)"
        R"(<manifest:encryption-data manifest:checksum-type="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0#sha256-1k" manifest:checksum="AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=">)"
        R"(<manifest:algorithm manifest:algorithm-name="http://www.w3.org/2001/04/xmlenc#aes256-cbc" manifest:initialisation-vector="AAAAAAAAAAAAAAAAAAAAAA=="/>)"
        R"(<manifest:start-key-generation manifest:start-key-generation-name="http://www.w3.org/2000/09/xmldsig#sha256" manifest:key-size="32"/>)"
        R"(<manifest:key-derivation manifest:key-derivation-name="PBKDF2" manifest:key-size="32" manifest:iteration-count="100000" manifest:salt="AAAAAAAAAAAAAAAAAAAAAA=="/>)"
        R"(</manifest:encryption-data></manifest:file-entry></manifest:manifest>)";
    // Stored and deflated as the office writes them.
    Write(path, Zip({{"mimetype", "application/vnd.oasis.opendocument.text", false},
                     {"content.xml", content, false},
                     {"META-INF/manifest.xml", manifest, true}}));
}

bool HasOfficeConverter() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string_view folders(path);
    // The <= lets the place after a trailing colon be tried, and an empty entry yields plain
    // "soffice", looked up in the current folder: "/usr/bin:" tries /usr/bin/soffice, then
    // soffice.
    for (std::size_t start = 0; start <= folders.size();) {
        // find returns npos for the last entry, which min turns into the end of the string.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path program =
            std::filesystem::path(folders.substr(start, end - start)) / "soffice";
        if (::access(program.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::filesystem::path SofficeConvert(const std::filesystem::path& in, const std::string& format,
                                     const std::filesystem::path& outdir,
                                     const std::filesystem::path& profile) {
    // The profile given through UserInstallation keeps this run apart from any other office
    // profile.
    const int status = RunProgram({"soffice", "-env:UserInstallation=file://" + profile.string(),
                                   "--headless", "--convert-to", format, "--outdir",
                                   outdir.string(), std::filesystem::absolute(in).string()});
    // The converter names its output after the input: a.odt converted to pdf is expected as
    // outdir/a.pdf.
    std::filesystem::path out = outdir / in.filename();
    out.replace_extension(format);
    // An empty path means the run failed or left no output file.
    return status == 0 && std::filesystem::exists(out) ? out : std::filesystem::path();
}

}  // namespace testsupport
