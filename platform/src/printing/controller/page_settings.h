// The two settings layouts the printer-family paths write into the working
// DEVMODE: the page-settings command (command 4) of the private block, kept
// up to date job by job and page by page, and the QR family's settings block.
#pragma once

#include <cstdint>
#include <vector>

#include "piececore/printattribute.h"
#include "spooler/devmode.h"
#include "win32/base.h"

namespace piececore {

enum class ControllerFamily { QS, QT };

// The page-settings command in the private block that starts at block (as
// FindControllerBlock gives it: the whole block lies inside the record).
class PageSettingsWriter {
public:
    PageSettingsWriter(BYTE* block, ControllerFamily family) : m_block(block), m_family(family) {}

    // Before the first job of a call: clears offsets 20 to 71, writes command
    // 4 and the values taken from the print attribute.
    void Begin(const PrintAttribute& attribute);
    // At the start of job (1-based): its mail and page counts and the
    // mixed-tray flag.
    void StartJob(const PrintAttribute& attribute, int job);
    // The mixed-tray flag of job alone (the paths send it before the job's
    // document starts, the counts with its first page).
    void MarkMixedTrays(const PrintAttribute& attribute, int job);
    // At the start of a mail with this many enclosure pages (an added blank
    // back page included).
    void StartMail(int enclosurePages);
    // Before an enclosure page: drawn or blank, and the tray code of the page.
    void EnclosurePage(bool blank, int trayCode);
    // Before the envelope page of the mail.
    void EnvelopePage();

private:
    std::uint32_t Get32(int offset) const;
    void Put32(int offset, std::uint32_t value);
    void Put8(int offset, BYTE value) { m_block[offset] = value; }
    void CountPage();

    BYTE* m_block;
    ControllerFamily m_family;
};

// The enclosure pages of the mails of a job (their page counts without the
// envelope page), in print order.
std::vector<int> JobEnclosurePages(const PrintAttribute& attribute, int job);

// Writes the QR settings block of the working DEVMODE; false (nothing
// written) when the block does not lie whole inside the driver-extra bytes
// (the dmDriverExtra bytes from byte dmSize).
bool WriteQrSettings(DEVMODEW* dm, const PrintAttribute& attribute);

}  // namespace piececore
