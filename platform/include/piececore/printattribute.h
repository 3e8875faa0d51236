// The record that describes a print run: document, printer and driver names,
// controller options, paper, trays and media, the marks printed over the
// envelopes, and the division of the selected mails into print jobs. The
// application builds it, the invoker copies it and the platform keeps a copy
// (SetPrintingAttribute); the three are built together from this header.
//
// Layout: every field up to the landscape flag holds no pointer or
// container and keeps its binding byte offset (asserted below). From the
// mark list on, the record holds the standard library's containers, whose
// 64-bit sizes and alignment differ from the 32-bit ones: these fields keep
// their order but not their offsets (the padding before the envelope paper is
// the compiler's). Where other code names a field by its offset, the offset
// in the field's name or comment is the binding one.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "piececore/graphics.h"
#include "vqdlib/types.h"
#include "win32/base.h"

// Tray codes of the first enclosure page, the envelope and the per-page tray
// map: 0 automatic, 1 to 3 trays 1 to 3, 4 the fourth feeder, 5 the fourth
// feeder of a printer whose composition value of kind 1 is 1.
// Media codes: 0 none, 1 to 4 as chosen, 6 the fifth media choice.
struct PrintAttribute {
    WCHAR documentName[260];  // the document name of every print job
    WCHAR printerName[260];
    WCHAR driverName[260];  // chooses the print path
    int copies;             // 1 unless the print dialog sets another
    // Controller options chosen in the print dialog, passed on by the
    // printer-family paths.
    int printMode;             // 1564: 0 to 4
    int controllerOption1568;  // 1 = on
    int controllerOption1572;  // 1 = on
    int carried1576;           // carried, not read
    BYTE carried1580;          // carried, not read; 3 bytes padding follow
    int controllerOption1584;  // 1 = on; QS and QR paths
    int controllerOption1588;  // 0 to 2
    int controllerOption1592;  // 0 to 2
    int controllerOption1596;  // 1 = on
    int controllerOption1600;  // 1 to 5
    int controllerOption1604;  // a scale of 0 to 6
    int carried1608[5];        // carried, not read
    DUPLEXTYPE duplex;         // of the enclosures; 1 or 2 means duplex
    // Paper of the enclosures; while a job prints, the print paths keep the
    // paper of the page being printed here.
    PAPERSIZE paper;
    int firstPageTray;  // tray code of the first enclosure page
    int envelopeTray;   // tray code of the envelope
    int media;          // media code
    DOCPATTERNTYPE docPattern;
    int envelopeLandscape;  // 1 when the envelope is turned (document pattern 2)

    // 1676: the marks printed over every envelope page, geometry and font
    // size in PIXEL96. A mark's auxiliary value selects the column of the
    // per-mail texts (negative: none). The strings the records point to
    // belong to the application.
    std::vector<GRAPHICSOBJECTATTRIBUTE> marks;
    // 1688: per-mail texts of the marks: element m - 1 belongs to mail m and
    // maps the 1-based column to that row's text (owned by the application).
    std::vector<std::map<int, const WCHAR*>> markTexts;
    PERFORATION perforation;       // 1700: of the envelope
    int carried1704;               // carried, not read
    std::map<int, int> pageTrays;  // 1708: tray code of each enclosure page by its 1-based number
    VARIABLEPATTERNTYPE variablePattern;  // 1716
    // 1720: 0 or 1; with the variable pattern, the tail page of each mail is
    // left out (PDF-driver path) or printed blank (printer-family paths).
    int tailFlag;
    PAPERSIZE envelopePaper;  // 1728: code 261, 262 or 263
    int mailSelection;        // 1752: carried, not read; the application's selection flag
    int carried1756;          // carried, not read
    int jobCount;             // 1760: N, at least 1
    // 1764: per job 1..N, the page count of each of its mails in print
    // order, the envelope page included.
    std::map<int, std::vector<int>> jobMailPageCounts;
    std::map<int, int> jobPageTotals;  // 1772: per job, its total page count
    // 1780: per job, the 1-based mail number of each of its mails.
    std::map<int, std::vector<int>> jobMailNumbers;
    int controllerOption1788;  // QT path; set for some printer models only
};

// The record holds maps, so it is not standard-layout and offsetof is only
// conditionally supported; g++ gives the offsets of such a record (no
// virtual base) as laid out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(PrintAttribute, documentName) == 0);
static_assert(offsetof(PrintAttribute, printerName) == 520);
static_assert(offsetof(PrintAttribute, driverName) == 1040);
static_assert(offsetof(PrintAttribute, copies) == 1560);
static_assert(offsetof(PrintAttribute, printMode) == 1564);
static_assert(offsetof(PrintAttribute, controllerOption1568) == 1568);
static_assert(offsetof(PrintAttribute, controllerOption1572) == 1572);
static_assert(offsetof(PrintAttribute, carried1576) == 1576);
static_assert(offsetof(PrintAttribute, carried1580) == 1580);
static_assert(offsetof(PrintAttribute, controllerOption1584) == 1584);
static_assert(offsetof(PrintAttribute, controllerOption1588) == 1588);
static_assert(offsetof(PrintAttribute, controllerOption1592) == 1592);
static_assert(offsetof(PrintAttribute, controllerOption1596) == 1596);
static_assert(offsetof(PrintAttribute, controllerOption1600) == 1600);
static_assert(offsetof(PrintAttribute, controllerOption1604) == 1604);
static_assert(offsetof(PrintAttribute, carried1608) == 1608);
static_assert(offsetof(PrintAttribute, duplex) == 1628);
static_assert(offsetof(PrintAttribute, paper) == 1632);
static_assert(offsetof(PrintAttribute, firstPageTray) == 1656);
static_assert(offsetof(PrintAttribute, envelopeTray) == 1660);
static_assert(offsetof(PrintAttribute, media) == 1664);
static_assert(offsetof(PrintAttribute, docPattern) == 1668);
static_assert(offsetof(PrintAttribute, envelopeLandscape) == 1672);
// From here on the order only.
static_assert(offsetof(PrintAttribute, marks) >= 1676);
static_assert(offsetof(PrintAttribute, markTexts) > offsetof(PrintAttribute, marks));
static_assert(offsetof(PrintAttribute, perforation) > offsetof(PrintAttribute, markTexts));
static_assert(offsetof(PrintAttribute, carried1704) > offsetof(PrintAttribute, perforation));
static_assert(offsetof(PrintAttribute, pageTrays) > offsetof(PrintAttribute, carried1704));
static_assert(offsetof(PrintAttribute, variablePattern) > offsetof(PrintAttribute, pageTrays));
static_assert(offsetof(PrintAttribute, tailFlag) > offsetof(PrintAttribute, variablePattern));
static_assert(offsetof(PrintAttribute, envelopePaper) > offsetof(PrintAttribute, tailFlag));
static_assert(offsetof(PrintAttribute, mailSelection) > offsetof(PrintAttribute, envelopePaper));
static_assert(offsetof(PrintAttribute, carried1756) > offsetof(PrintAttribute, mailSelection));
static_assert(offsetof(PrintAttribute, jobCount) > offsetof(PrintAttribute, carried1756));
static_assert(offsetof(PrintAttribute, jobMailPageCounts) > offsetof(PrintAttribute, jobCount));
static_assert(offsetof(PrintAttribute, jobPageTotals) >
              offsetof(PrintAttribute, jobMailPageCounts));
static_assert(offsetof(PrintAttribute, jobMailNumbers) > offsetof(PrintAttribute, jobPageTotals));
static_assert(offsetof(PrintAttribute, controllerOption1788) >
              offsetof(PrintAttribute, jobMailNumbers));
#pragma GCC diagnostic pop
