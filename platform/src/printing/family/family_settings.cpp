/*
 * Builds the per-family FamilySettings. PageSettings serves QS and QT. Its Prepare negotiates
 * access through the controller's private block in the printer's DEVMODE and creates the device
 * context. It then builds a PageSettingsWriter on that block, and every later job, mail and page
 * hook writes through it. QrSettings writes its command into the same block once, then its
 * settings and the standard DEVMODE fields, and afterwards only answers the envelope and error
 * questions. Prepare must succeed first, because the PageSettings hooks use a writer that only a
 * successful Prepare creates.
 */
#include "printing/family/family_settings.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "base/errorstate.h"
#include "kelvoblock/block.h"
#include "piececore/errors.h"
#include "printing/controller/driver_codes.h"
#include "printing/family/mail_pages.h"
#include "printing/page_paper.h"
#include "printing/printdevice.h"

namespace piececore {
namespace {

// The access exchanges with the QS and QT drivers: level 3, first for
// kind 3 and the composition, then for kind 4.
constexpr SHORT kAccessLevel = 3;
constexpr BYTE kFirstAccessKind = 3;
constexpr BYTE kSecondAccessKind = 4;
// Bytes 20 to 33 are cleared before the composition is asked for.
constexpr std::size_t kClearedBeforeComposition = 14;

// A driver answer counts as accepted only when the error flag byte of the private block is zero.
bool Accepted(const BYTE* block) {
    return block[offsetof(KELVOPRIVATEBLOCK, errorFlag)] == 0;
}

// Three exchanges run in a fixed order. The first and third must go through with a zero error
// flag, while the middle composition request only has to go through. Any failure returns false
// before the next request is written.
bool NegotiateAccess(FamilyPrinter& printer, BYTE* block) {
    KelvoPutSetAccessType(block, kFirstAccessKind, kAccessLevel);
    if (!printer.Exchange() || !Accepted(block)) return false;
    // The first answer's error flag has already been checked by the time these bytes are zeroed.
    std::memset(block + offsetof(KELVOPRIVATEBLOCK, answerLevel), 0, kClearedBeforeComposition);
    // The composition itself is not used.
    KelvoPutGetComposition(block, kAccessLevel);
    if (!printer.Exchange()) return false;
    KelvoPutSetAccessType(block, kSecondAccessKind, kAccessLevel);
    return printer.Exchange() && Accepted(block);
}

class PageSettings final : public FamilySettings {
public:
    explicit PageSettings(ControllerFamily family) : m_family(family) {}

    // The writer is emplaced only after the block is found, access is negotiated and the device
    // context is created, so a false return leaves m_writer empty.
    bool Prepare(FamilyPrinter& printer, const PrintAttribute& attribute) override {
        BYTE* block = FindControllerBlock(printer.DevMode());
        if (block == nullptr || !NegotiateAccess(printer, block) || !printer.CreateDc()) {
            return false;
        }
        m_writer.emplace(block, m_family);
        m_writer->Begin(attribute);
        printer.DevMode()->dmCopies = static_cast<SHORT>(attribute.copies);
        return true;
    }

    void BeforeJob(const PrintAttribute& attribute, int job) override {
        m_writer->MarkMixedTrays(attribute, job);
    }
    void JobStarted(const PrintAttribute& attribute, int job) override {
        m_writer->StartJob(attribute, job);
    }
    void MailStarted(int enclosurePages) override { m_writer->StartMail(enclosurePages); }
    void EnclosurePage(DEVMODEW& dm, PrintAttribute& attribute, int index, bool blank) override {
        // index is 0-based within the mail while EnclosurePageTray takes a 1-based page, so index
        // 0 asks for page 1.
        const int tray = EnclosurePageTray(attribute, index + 1);
        dm.dmDefaultSource = TraySource(tray);
        m_writer->EnclosurePage(blank, tray);
    }
    // Every QS and QT envelope page asks for user-defined paper, whatever the envelope code.
    SHORT EnvelopePaperCode(int /*envelopeCode*/) const override { return DMPAPER_USER; }
    void EnvelopePage() override { m_writer->EnvelopePage(); }

    bool EnvelopeAsBitmap(int dpiX, DWORD metafileBytes, unsigned int limit) const override {
        // A resolution of 300 dpi or less always gives a bitmap; at 600 dpi, a 5000-byte metafile
        // against a limit of 8000 stays a metafile.
        return dpiX <= 300 || metafileBytes > limit;
    }
    void RecordAbortFailure() const override { SetLastSystemError(); }

private:
    ControllerFamily m_family;
    std::optional<PageSettingsWriter> m_writer;
};

// The QR block of the private block: command 0 with the value 2.
constexpr BYTE kQrCommand = 0;
constexpr SHORT kQrBlockValue = 2;

// Maps the attribute's media number to the DEVMODE media type; 5 and every value not listed fall
// to 268.
DWORD QrMediaType(int media) {
    switch (media) {
        case 1:
            return 258;
        case 2:
            return 257;
        case 3:
            return 259;
        case 4:
            return 263;
        case 6:
            return 261;
        default:
            return 268;
    }
}

void WriteQrDevMode(DEVMODEW& dm, const PrintAttribute& attribute) {
    dm.dmOrientation = DMORIENT_PORTRAIT;
    SetEnclosureSheet(dm, attribute.paper.code);
    dm.dmCopies = static_cast<SHORT>(attribute.copies);
    const int duplex = DuplexValue(attribute);
    // The DEVMODE duplex field is DuplexValue plus one: 0 becomes 1 and 1 becomes 2.
    dm.dmDuplex = static_cast<SHORT>(duplex + 1);
    dm.dmMediaType = QrMediaType(attribute.media);
}

class QrSettings final : public FamilySettings {
public:
    // The command and value go into the block inside the DEVMODE before the device context is
    // created and reset with it. The standard fields written last reach the driver through the
    // resets before each job and page.
    bool Prepare(FamilyPrinter& printer, const PrintAttribute& attribute) override {
        BYTE* block = FindControllerBlock(printer.DevMode());
        if (block == nullptr) return false;
        block[offsetof(KELVOPRIVATEBLOCK, command)] = kQrCommand;
        KelvoPutShort(block, offsetof(KELVOPRIVATEBLOCK, accessLevel), kQrBlockValue);
        if (!printer.CreateDc()) return false;
        JobCalls().resetDc(printer.Dc(), printer.DevMode());
        if (!WriteQrSettings(printer.DevMode(), attribute)) return false;
        WriteQrDevMode(*printer.DevMode(), attribute);
        return true;
    }

    SHORT EnvelopePaperCode(int envelopeCode) const override {
        return static_cast<SHORT>(EnvelopePagePaper(envelopeCode).code);
    }

    bool EnvelopeAsBitmap(int /*dpiX*/, DWORD metafileBytes, unsigned int limit) const override {
        // For QR only the metafile size decides; the resolution plays no part.
        return metafileBytes > limit;
    }
    // Narrow output: a wide write would fix the orientation of the process's
    // standard output, after which every narrow write to it is lost.
    void StartDocFailed() const override { std::fputs("StartDoc is failed.\n", stdout); }
    void RecordAbortFailure() const override {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_PRINT_JOB);
    }
};

}  // namespace

// QS and QT share PageSettings and are told apart by the controller family passed in. QR breaks
// out of the switch, as would any value outside the enum, and gets QrSettings.
std::unique_ptr<FamilySettings> FamilySettingsFor(PrinterFamily family) {
    switch (family) {
        case PrinterFamily::QS:
            return std::make_unique<PageSettings>(ControllerFamily::QS);
        case PrinterFamily::QT:
            return std::make_unique<PageSettings>(ControllerFamily::QT);
        case PrinterFamily::QR:
            break;
    }
    return std::make_unique<QrSettings>();
}

}  // namespace piececore
