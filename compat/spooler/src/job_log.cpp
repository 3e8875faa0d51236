/*
 * Builds a virtual printer's job log as text. AddPage appends one line and counts it each time a
 * page ends. Text puts the header, with the printer, the document and that count, in front of
 * those lines. JobLogValue percent-escapes text values so that a blank always separates fields.
 */
#include "job_log.h"

#include <cstdio>

namespace spooler {

std::string JobLogValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The range up to 0x20 takes in the blank and the control characters. For example "Run 1"
        // gives "Run%201" and "a=b" gives "a%3Db". Bytes from 0x80 up pass as they are, so UTF-8
        // stays intact.
        if (byte <= 0x20 || byte == 0x7F || c == '%' || c == '=') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

void JobLog::AddPage(const DEVMODEW& dm, LONG width, LONG length, std::string_view driverText) {
    ++m_count;
    m_pages += "page=" + std::to_string(m_count) + " paper=" + std::to_string(dm.dmPaperSize) +
               " width=" + std::to_string(width) + " length=" + std::to_string(length) +
               " orientation=" + std::to_string(dm.dmOrientation) +
               " tray=" + std::to_string(dm.dmDefaultSource) +
               " media=" + std::to_string(dm.dmMediaType) +
               " duplex=" + std::to_string(dm.dmDuplex) + " copies=" + std::to_string(dm.dmCopies);
    if (!driverText.empty()) {
        std::string text(driverText);
        // The driver's text is not escaped. Only its line breaks become blanks, so the record
        // stays on one line.
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        m_pages += " " + text;
    }
    m_pages += "\n";
}

std::string JobLog::Text(std::string_view printer, std::string_view document) const {
    return "job printer=" + JobLogValue(printer) + " document=" + JobLogValue(document) +
           " pages=" + std::to_string(m_count) + "\n" + m_pages;
}

}  // namespace spooler
