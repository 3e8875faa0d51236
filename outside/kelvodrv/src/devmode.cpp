/*
 * Builds and reads the driver's DEVMODE records: 220 public bytes followed by 4096 driver-extra
 * bytes. The record holds the port name at 288, the private block with its marker at 420 and a
 * paper code at 560. FillDevMode writes a fresh record from the printer settings. MergeDevMode
 * copies another record's driver-extra bytes in, rewrites the port and answers the private block's
 * command in place. DescribePage, PageSource and PageDuplex read a page's record. They use the
 * command-4 page settings when that command is set, and otherwise the QR settings block for the QR
 * family. All but FillDevMode first reject records failing IsOwnRecord.
 */
#include "devmode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kelvoblock/block.h"
#include "kelvoblock/composition.h"
#include "kelvoblock/qrsettings.h"
#include "kelvodrv/kelvodrv.h"

namespace kelvodrv {
namespace {

BYTE* Bytes(DEVMODEW* devMode) {
    return reinterpret_cast<BYTE*>(devMode);
}
const BYTE* Bytes(const DEVMODEW* devMode) {
    return reinterpret_cast<const BYTE*>(devMode);
}

// memcpy reads a value at any byte offset without alignment or aliasing requirements; Write
// mirrors it.
template <typename T>
T Read(const BYTE* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}
template <typename T>
void Write(BYTE* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

// The size passed in, the public size, the extra size, the driver version and the marker bytes at
// the block offset must all match. Any other record is refused.
bool IsOwnRecord(const DEVMODEW* devMode, DWORD size) {
    return devMode != nullptr && size == kDevModeSize && devMode->dmSize == 220 &&
           devMode->dmDriverExtra == kDriverExtra && devMode->dmDriverVersion == kDriverVersion &&
           std::memcmp(Bytes(devMode) + kBlockOffset, KELVO_MARKER, KELVO_MARKER_SIZE) == 0;
}

// The field is cleared first and at most 63 characters are copied, so the last character stays
// zero. A 70-character port keeps its first 63.
void WritePort(const PrinterSettings& settings, BYTE* record) {
    BYTE* field = record + kPortNameOffset;
    std::memset(field, 0, kPortNameChars * sizeof(WCHAR));
    const std::size_t length = std::min(settings.port.size(), kPortNameChars - 1);
    std::memcpy(field, settings.port.data(), length * sizeof(WCHAR));
}

bool Contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Command 1: the access is refused at a configured level or kind, or at a
// level the driver does not know.
void SetAccessType(const PrinterSettings& settings, BYTE* block) {
    // The level is read as a 16-bit value and the kind as a single byte. Levels outside 1 to 3 are
    // refused even when nothing is configured.
    const int level = Read<SHORT>(block + offsetof(KELVOPRIVATEBLOCK, accessLevel));
    const int kind = block[offsetof(KELVOPRIVATEBLOCK, accessKind)];
    const bool refused = level < 1 || level > 3 || Contains(settings.refusedLevels, level) ||
                         Contains(settings.refusedKinds, kind);
    // Overwritten on every call: 1 for refused, 0 for accepted.
    block[offsetof(KELVOPRIVATEBLOCK, errorFlag)] = refused ? 1 : 0;
}

// Command 3: the composition as the access level sees it.
void GetComposition(const PrinterSettings& settings, BYTE* block) {
    const int level = Read<SHORT>(block + offsetof(KELVOPRIVATEBLOCK, accessLevel));
    BYTE* answer = block + offsetof(KELVOPRIVATEBLOCK, answerLevel);
    // The whole answer area is cleared, so bytes past the level's size read as zero.
    std::memset(answer, 0, sizeof(KELVOCOMPOSITION));
    const int size = KelvoCompositionSize(level);
    // The 11-byte answer carries one byte of code: byte 10 of the composition.
    std::memcpy(answer, settings.composition.data(), static_cast<std::size_t>(size));
}

// Dispatches on the command byte; every other command leaves the merged block as it came.
void RunCommand(const PrinterSettings& settings, BYTE* block) {
    switch (block[offsetof(KELVOPRIVATEBLOCK, command)]) {
        case KELVO_COMMAND_SET_ACCESS_TYPE:
            SetAccessType(settings, block);
            break;
        case KELVO_COMMAND_GET_COMPOSITION:
            GetComposition(settings, block);
            break;
        default:
            // Page settings (command 4) and the QR settings are taken as they
            // stand; nothing is answered.
            break;
    }
}

// The bytes of command 4 a job log shows: from the access level to the last
// field of the page settings.
constexpr std::size_t kPageSettingsFirst = 14;
// The end is exclusive: bytes 14 to 71, which is 58 bytes or 116 hex digits.
constexpr std::size_t kPageSettingsEnd = 72;

std::string PageSettingsText(const BYTE* block) {
    std::string text = "page-settings=";
    for (std::size_t i = kPageSettingsFirst; i < kPageSettingsEnd; ++i) {
        char hex[3];
        // Two lowercase hex digits per byte; hex holds the two digits and the terminator.
        std::snprintf(hex, sizeof hex, "%02x", block[i]);
        text += hex;
    }
    return text;
}

// The QR block starts after the 220 public bytes plus KELVO_QR_SETTINGS_OFFSET. Each listed offset
// gives one space-separated pair, read as an unsigned 32-bit value.
std::string QrSettingsText(const BYTE* record) {
    std::string text;
    const BYTE* values = record + 220 + KELVO_QR_SETTINGS_OFFSET;
    for (const std::size_t offset : KELVO_QR_SETTINGS_VALUES) {
        if (!text.empty()) text += ' ';
        text += "qr." + std::to_string(offset) + "=" +
                std::to_string(Read<std::uint32_t>(values + offset));
    }
    return text;
}

// Bytes of the page settings that say where a page is fed from.
constexpr std::size_t kPageKindOffset = 50;
constexpr std::size_t kEnvelopeTrayOffset = 56;
constexpr std::size_t kEnclosureTrayOffset = 57;
constexpr std::size_t kMediaOffset = 69;
// A page kind of 0 is an envelope page; any other value is read as an enclosure page.
constexpr BYTE kEnvelopePageKind = 0;
constexpr std::size_t kDuplexOffset = 49;

// Values of the QR settings block, by offset from its start.
constexpr std::size_t kQrEnvelopeTray = 3316;
constexpr std::size_t kQrEnclosureTray = 3332;
constexpr std::size_t kQrDuplex = 3336;

// Uses the same base as QrSettingsText; offsets are counted from the QR block's start.
std::uint32_t QrValue(const BYTE* record, std::size_t offset) {
    return Read<std::uint32_t>(record + 220 + KELVO_QR_SETTINGS_OFFSET + offset);
}

// The tray code of a QR tray value (trays 4 and 5 are swapped there).
int TrayOfQrValue(std::uint32_t value) {
    // 0 to 3 pass through unchanged and 4 and 5 swap. Anything above 5 gives 0, so a value of 7
    // gives tray 0.
    switch (value) {
        case 4:
            return 5;
        case 5:
            return 4;
        default:
            return value <= 3 ? static_cast<int>(value) : 0;
    }
}

// The envelope sheets (the QR path prints its envelope page on them).
bool IsEnvelopeSheet(SHORT paper) {
    // Paper codes 261, 262 and 263, bounds included.
    return paper >= 261 && paper <= 263;
}

// A duplex value of the settings (0 off, 1 and 2 the two duplex modes).
SHORT DuplexOf(std::uint32_t value) {
    // Any value but 1 or 2 means simplex, so 3 gives DMDUP_SIMPLEX.
    return value == 1 ? DMDUP_VERTICAL : value == 2 ? DMDUP_HORIZONTAL : DMDUP_SIMPLEX;
}

}  // namespace

// Only the size is checked, since the marker is written here. The public fields other than
// dmMediaType stay as the caller set them. The configured setting.N values are written last, so
// they override anything at their offsets, the paper code and marker included.
bool FillDevMode(const PrinterSettings& settings, DEVMODEW* devMode, DWORD size) {
    if (devMode == nullptr || size != kDevModeSize) return false;
    BYTE* record = Bytes(devMode);
    std::memset(record + 220, 0, kDriverExtra);
    devMode->dmMediaType = kDefaultMediaType;
    WritePort(settings, record);
    std::memcpy(record + kBlockOffset, KELVO_MARKER, KELVO_MARKER_SIZE);
    Write<std::int32_t>(record + kPaperCodeOffset, devMode->dmPaperSize);
    for (const auto& [offset, value] : settings.privateValues) Write(record + offset, value);
    return true;
}

// A foreign target fails. A foreign input leaves the target unchanged but still returns true. The
// port is rewritten after the copy, so the input's port name never survives. The command is
// answered in the target only, never in the input.
bool MergeDevMode(const PrinterSettings& settings, DEVMODEW* devMode, DWORD size,
                  const DEVMODEW* input, DWORD inputSize) {
    if (!IsOwnRecord(devMode, size)) return false;
    BYTE* record = Bytes(devMode);
    if (IsOwnRecord(input, inputSize)) {
        std::memcpy(record + 220, Bytes(input) + 220, kDriverExtra);
        WritePort(settings, record);
        RunCommand(settings, record + kBlockOffset);
    }
    return true;
}

// Gives the page-settings hex only when command 4 is set, and the QR values only for the QR
// family, joined by a space. Any other record gives an empty string.
std::string DescribePage(const PrinterSettings& settings, const DEVMODEW* devMode, DWORD size) {
    if (!IsOwnRecord(devMode, size)) return {};
    const BYTE* record = Bytes(devMode);
    const BYTE* block = record + kBlockOffset;
    std::string text;
    if (block[offsetof(KELVOPRIVATEBLOCK, command)] == KELVO_COMMAND_PAGE_SETTINGS) {
        text = PageSettingsText(block);
    }
    if (settings.family == Family::QR) {
        if (!text.empty()) text += ' ';
        text += QrSettingsText(record);
    }
    return text;
}

// Starts from the public source and media type. With command 4, byte 50 picks the envelope or
// enclosure tray byte, and enclosure pages take their media from byte 69. For example, enclosure
// tray byte 4 gives tray 4, while a QR value of 4 gives tray 5. A tray BinOfTray does not know
// keeps the public bin, and envelope pages always take media type 268.
bool PageSource(const PrinterSettings& settings, const DEVMODEW* devMode, DWORD size, SHORT& bin,
                DWORD& mediaType) {
    if (!IsOwnRecord(devMode, size)) return false;
    bin = devMode->dmDefaultSource;
    mediaType = devMode->dmMediaType;
    const BYTE* record = Bytes(devMode);
    const BYTE* block = record + kBlockOffset;
    int tray = -1;
    bool envelope = false;
    if (block[offsetof(KELVOPRIVATEBLOCK, command)] == KELVO_COMMAND_PAGE_SETTINGS) {
        envelope = block[kPageKindOffset] == kEnvelopePageKind;
        tray = block[envelope ? kEnvelopeTrayOffset : kEnclosureTrayOffset];
        if (!envelope) mediaType = MediaTypeOf(block[kMediaOffset]);
    } else if (settings.family == Family::QR) {
        envelope = IsEnvelopeSheet(devMode->dmPaperSize);
        tray = TrayOfQrValue(QrValue(record, envelope ? kQrEnvelopeTray : kQrEnclosureTray));
    } else {
        // Neither command 4 nor the QR family: the public source and media type stand.
        return true;
    }
    if (const FamilyBin* trayBin = BinOfTray(tray)) bin = trayBin->code;
    if (envelope) mediaType = kDefaultMediaType;
    return true;
}

// Envelope pages get simplex in both branches. Command 4 reads the mode from byte 49 and the QR
// family from its value at 3336. Other records keep the public dmDuplex.
bool PageDuplex(const PrinterSettings& settings, const DEVMODEW* devMode, DWORD size,
                SHORT& duplex) {
    if (!IsOwnRecord(devMode, size)) return false;
    duplex = devMode->dmDuplex;
    const BYTE* record = Bytes(devMode);
    const BYTE* block = record + kBlockOffset;
    if (block[offsetof(KELVOPRIVATEBLOCK, command)] == KELVO_COMMAND_PAGE_SETTINGS) {
        const bool envelope = block[kPageKindOffset] == kEnvelopePageKind;
        duplex = DuplexOf(envelope ? 0 : block[kDuplexOffset]);
    } else if (settings.family == Family::QR) {
        const bool envelope = IsEnvelopeSheet(devMode->dmPaperSize);
        duplex = DuplexOf(envelope ? 0 : QrValue(record, kQrDuplex));
    }
    return true;
}

}  // namespace kelvodrv
