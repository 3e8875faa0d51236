// The job log of a virtual printer: what the printer was told for each page
// of a job. UTF-8 text, one record a line, each record fields of the form
// key=value separated by single blanks. Text values are written with '%',
// blanks, '=' and control characters as %XX (hexadecimal), so a value never
// holds a blank.
//
//   job printer=Office%20QS document=Run%201 pages=2
//   page=1 paper=9 width=2100 length=2970 orientation=1 tray=258 media=268 duplex=1 copies=1 ...
//
// A page line gives the page's number in the job (from 1) and, from the
// DEVMODE the page was started with: the paper code (dmPaperSize), its
// sheet's width and length in 0.1 mm (portrait; orientation turns it), the
// orientation (dmOrientation), tray (dmDefaultSource), media
// (dmMediaType), duplex (dmDuplex) and copies (dmCopies). What the printer's
// driver says of the page's private settings follows, as it gives it.
#pragma once

#include <string>
#include <string_view>

#include "spooler/devmode.h"

namespace spooler {

// A text value as the log writes it.
std::string JobLogValue(std::string_view text);

class JobLog {
public:
    // width and length: the page's sheet in 0.1 mm, portrait. driverText:
    // the driver's description (line breaks become blanks).
    void AddPage(const DEVMODEW& devMode, LONG width, LONG length, std::string_view driverText);
    // The whole log: the header line, then the page lines.
    std::string Text(std::string_view printer, std::string_view document) const;

private:
    std::string m_pages;
    int m_count = 0;
};

}  // namespace spooler
