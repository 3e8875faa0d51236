/*
 * Keeps the controller's page-settings command and the QR family's settings block in step with the
 * print. PageSettingsWriter edits one block in place: Begin fills the fixed fields, StartJob sets
 * the job counts, StartMail resets the per-mail counters, and EnclosurePage and EnvelopePage
 * advance the page counters before each page. StartJob reads the duplex byte that Begin wrote, so
 * Begin must come first. WriteQrSettings is separate: it writes 32-bit fields at fixed offsets
 * into the DEVMODE's driver-extra bytes. Before writing, every attribute value is clamped or
 * remapped, and values outside the accepted sets become 0.
 */
#include "printing/controller/page_settings.h"

#include <algorithm>
#include <cstring>

#include "kelvoblock/block.h"
#include "kelvoblock/qrsettings.h"
#include "printing/controller/driver_codes.h"
#include "printing/printcontext.h"

namespace piececore {

namespace {

// Page-settings offsets from the block's first byte.
enum PageSettingsOffset : int {
    kCommand = 16,
    kPageNumber = 20,
    kJobMails = 24,
    kJobPages = 28,
    kEnvelopePages = 32,
    kEnvelopePagesBegun = 36,
    kEnclosurePages = 40,
    kEnclosurePagesBegun = 44,
    kDuplex = 49,
    kPageKind = 50,
    kPagePosition = 51,
    kPrintMode = 53,
    kEnvelopeIndex = 54,
    kEnclosureIndex = 55,
    kEnvelopeTray = 56,
    kEnclosureTray = 57,
    kMixedTrays = 58,
    kOption1568 = 59,
    kOption1572 = 60,
    kOption1584 = 63,
    kOption1588 = 64,
    kOption1592 = 65,
    kOption1596 = 66,
    kOption1600 = 67,
    kOption1604 = 68,
    kMedia = 69,
    kClearedEnd = 72,
};

// Page kinds and positions are one byte each, at kPageKind and kPagePosition.
constexpr BYTE kPageKindDrawn = 1;
constexpr BYTE kPageKindBlank = 3;
constexpr BYTE kPageKindEnvelope = 0;
constexpr BYTE kPositionFirst = 1;
constexpr BYTE kPositionMiddle = 0;
constexpr BYTE kPositionLast = 2;
constexpr BYTE kPositionOnly = 3;

// Collapses anything outside low..high to 0, so the driver never sees an out-of-range value. For
// example, Within(7, 1, 4) gives 0.
int Within(int value, int low, int high) {
    return value >= low && value <= high ? value : 0;
}
int OnOff(int value) {
    return value == 1 ? 1 : 0;
}
int Tray(int code) {
    return Within(code, 1, 5);
}

// Values 1 and 2 share driver value 3, and 5 passes through as 5 only for the QT family.
BYTE Option1600(int value, ControllerFamily family) {
    switch (value) {
        case 3:
            return 1;
        case 4:
            return 2;
        case 1:
        case 2:
            return 3;
        case 5:
            return family == ControllerFamily::QT ? 5 : 0;
        default:
            return 0;
    }
}

// QS writes option 1584 as on/off. Every other family maps option 1788 instead: 0 to 0, 2 to 1,
// and any other value to 2.
BYTE Option1584(const PrintAttribute& a, ControllerFamily family) {
    if (family == ControllerFamily::QS) return static_cast<BYTE>(OnOff(a.controllerOption1584));
    switch (a.controllerOption1788) {
        case 0:
            return 0;
        case 2:
            return 1;
        default:
            return 2;
    }
}

// On QT, option 1600 set to 5 forces this byte to 0 whatever option 1596 holds.
BYTE Option1596(const PrintAttribute& a, ControllerFamily family) {
    if (family == ControllerFamily::QT && a.controllerOption1600 == 5) return 0;
    return static_cast<BYTE>(OnOff(a.controllerOption1596));
}

BYTE Scale(int value) {
    // A signed byte: -3 to +3.
    return value >= 0 && value <= 6 ? static_cast<BYTE>(static_cast<signed char>(value - 3)) : 0;
}

// Value 5 is not accepted and becomes 0.
int Media(int value) {
    return (value >= 1 && value <= 4) || value == 6 ? value : 0;
}

}  // namespace

// Reads little-endian whatever the host order, matching Put32.
std::uint32_t PageSettingsWriter::Get32(int offset) const {
    const BYTE* at = m_block + offset;
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void PageSettingsWriter::Put32(int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) m_block[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

void PageSettingsWriter::Begin(const PrintAttribute& a) {
    // Clears 52 bytes, offsets 20 to 71, which also resets the page number and the mixed-tray
    // flag. Bytes before offset 20, and the offsets the enum skips, get nothing else from Begin.
    std::memset(m_block + kPageNumber, 0, kClearedEnd - kPageNumber);
    Put8(kCommand, KELVO_COMMAND_PAGE_SETTINGS);
    Put8(kDuplex, static_cast<BYTE>(DuplexValue(a)));
    Put8(kPageKind, kPageKindDrawn);
    Put8(kPagePosition, kPositionFirst);
    Put8(kPrintMode, static_cast<BYTE>(Within(a.printMode, 1, 4)));
    Put8(kEnvelopeIndex,
         static_cast<BYTE>(EnvelopeControllerPaper(a.envelopePaper.code).envelopeIndex));
    Put8(kEnclosureIndex, static_cast<BYTE>(EnclosureControllerPaper(a.paper.code).enclosureIndex));
    Put8(kEnvelopeTray, static_cast<BYTE>(Tray(a.envelopeTray)));
    Put8(kEnclosureTray, static_cast<BYTE>(Tray(a.firstPageTray)));
    Put8(kOption1568, static_cast<BYTE>(OnOff(a.controllerOption1568)));
    Put8(kOption1572, static_cast<BYTE>(OnOff(a.controllerOption1572)));
    Put8(kOption1584, Option1584(a, m_family));
    Put8(kOption1588, static_cast<BYTE>(Within(a.controllerOption1588, 1, 2)));
    Put8(kOption1592, static_cast<BYTE>(Within(a.controllerOption1592, 1, 2)));
    Put8(kOption1596, Option1596(a, m_family));
    Put8(kOption1600, Option1600(a.controllerOption1600, m_family));
    Put8(kOption1604, Scale(a.controllerOption1604));
    Put8(kMedia, static_cast<BYTE>(Media(a.media)));
}

// A job missing from jobMailPageCounts yields an empty list. Each count loses its envelope page
// and is floored at 0.
std::vector<int> JobEnclosurePages(const PrintAttribute& attribute, int job) {
    std::vector<int> pages;
    if (const auto counts = attribute.jobMailPageCounts.find(job);
        counts != attribute.jobMailPageCounts.end()) {
        for (const int count : counts->second) pages.push_back(std::max(count - 1, 0));
    }
    return pages;
}

void PageSettingsWriter::StartJob(const PrintAttribute& a, int job) {
    const std::vector<int> mails = JobEnclosurePages(a, job);
    const auto total = a.jobPageTotals.find(job);
    std::uint32_t pages =
        total == a.jobPageTotals.end() ? 0 : static_cast<std::uint32_t>(total->second);
    for (const int enclosures : mails) {
        // With duplex on, each mail with an odd number of enclosure pages adds one page. Example:
        // a job total of 7 with mails of 3 and 2 enclosures becomes 8.
        if (m_block[kDuplex] != 0 && enclosures % 2 == 1) ++pages;
    }
    Put32(kJobMails, static_cast<std::uint32_t>(mails.size()));
    Put32(kJobPages, pages);
    MarkMixedTrays(a, job);
}

void PageSettingsWriter::MarkMixedTrays(const PrintAttribute& a, int job) {
    const std::vector<int> mails = JobEnclosurePages(a, job);
    // The largest enclosure count of any mail bounds which tray-map pages count. For example, with
    // largest 3, an entry {2, 1} sets the flag and {5, 1} does not.
    const int largest = mails.empty() ? 0 : *std::max_element(mails.begin(), mails.end());
    // The tray map's entries in 1..largest, read without adding any.
    const bool mixed = std::any_of(
        a.pageTrays.begin(), a.pageTrays.end(),
        [largest](const auto& e) { return e.first >= 1 && e.first <= largest && e.second != 0; });
    Put8(kMixedTrays, mixed ? 1 : 0);
}

void PageSettingsWriter::StartMail(int enclosurePages) {
    // Every mail has exactly one envelope page. Both "begun" counters restart at 0, and a negative
    // enclosure count is written as 0.
    Put32(kEnvelopePages, 1);
    Put32(kEnvelopePagesBegun, 0);
    Put32(kEnclosurePages, static_cast<std::uint32_t>(std::max(enclosurePages, 0)));
    Put32(kEnclosurePagesBegun, 0);
}

void PageSettingsWriter::CountPage() {
    // The page number runs across the whole call and is never reset by StartJob or StartMail; it
    // wraps at 2^32.
    Put32(kPageNumber, Get32(kPageNumber) + 1);
}

void PageSettingsWriter::EnclosurePage(bool blank, int trayCode) {
    CountPage();
    const std::uint32_t begun = Get32(kEnclosurePagesBegun) + 1;
    Put32(kEnclosurePagesBegun, begun);
    Put8(kPageKind, blank ? kPageKindBlank : kPageKindDrawn);
    // Only a mail's first enclosure page is marked first; later ones are middle. The envelope page
    // that follows takes the last position.
    Put8(kPagePosition, begun == 1 ? kPositionFirst : kPositionMiddle);
    // The tray code's low byte is written as given, without the 1..5 clamp Begin applies.
    Put8(kEnclosureTray, static_cast<BYTE>(trayCode & 0xFF));
}

void PageSettingsWriter::EnvelopePage() {
    CountPage();
    Put32(kEnvelopePagesBegun, 1);
    Put8(kPageKind, kPageKindEnvelope);
    // A mail with no enclosure pages has its envelope page marked as the only page, otherwise as
    // the last.
    Put8(kPagePosition, Get32(kEnclosurePages) == 0 ? kPositionOnly : kPositionLast);
}

namespace {

// Codes 1 to 3 keep their number while 4 and 5 swap; anything else is 0.
int QrTray(int code) {
    switch (code) {
        case 1:
        case 2:
        case 3:
            return code;
        case 4:
            return 5;
        case 5:
            return 4;
        default:
            return 0;
    }
}

// Any value other than 1, 2, 4 or 5 gives the middle value 2, so 0 and 3 both give 2.
int QrScale(int value) {
    switch (value) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 3;
        case 5:
            return 4;
        default:
            return 2;
    }
}

int QrPrintMode(int value) {
    switch (value) {
        case 1:
            return 1;
        case 2:
            return 3;
        case 3:
            return 4;
        case 4:
            return 5;
        default:
            return 0;
    }
}

int QrMedia(int value) {
    // Values 1 to 4 pass through and 6 becomes 7; everything else is 0.
    return value >= 1 && value <= 4 ? value : value == 6 ? 7 : 0;
}

int QrOption1600(int value) {
    return value == 3 ? 1 : value == 4 ? 2 : 0;
}

}  // namespace

bool WriteQrSettings(DEVMODEW* dm, const PrintAttribute& a) {
    // The size check guarantees that every offset written below, plus its 4 bytes, falls within
    // the driver-extra bytes that follow dmSize.
    if (dm == nullptr || dm->dmDriverExtra < KELVO_QR_DRIVER_EXTRA) return false;
    BYTE* block = reinterpret_cast<BYTE*>(dm) + dm->dmSize + KELVO_QR_SETTINGS_OFFSET;
    const auto put = [block](std::size_t offset, int value) {
        const auto bits = static_cast<std::uint32_t>(value);
        // Each field is 32-bit little-endian, and negative ints are stored in two's complement.
        for (std::size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<BYTE>(bits >> (8 * i));
    };
    put(560, QrScale(a.controllerOption1604));
    put(856, OnOff(a.controllerOption1596));
    put(860, QrPrintMode(a.printMode));
    put(876, EnclosureControllerPaper(a.paper.code).qrPaperCode);
    put(1048, Within(a.controllerOption1592, 1, 2));
    put(1080, OnOff(a.controllerOption1584));
    put(2612, Within(a.controllerOption1588, 1, 2));
    put(3140, QrOption1600(a.controllerOption1600));
    // These offsets always receive the same constants, whatever the attribute holds.
    put(3308, 1);
    put(3312, EnvelopeControllerPaper(a.envelopePaper.code).envelopeIndex);
    put(3316, QrTray(a.envelopeTray));
    put(3320, 0);
    put(3324, 1);
    put(3328, EnclosureControllerPaper(a.paper.code).enclosureIndex);
    put(3332, QrTray(a.firstPageTray));
    put(3336, DuplexValue(a));
    put(3340, 1);
    put(3344, OnOff(a.controllerOption1572));
    put(3348, OnOff(a.controllerOption1568));
    put(3352, QrMedia(a.media));
    return true;
}

}  // namespace piececore
