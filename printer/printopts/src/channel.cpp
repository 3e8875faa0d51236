// The command channel to the controller driver through the private block.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "driver_area.h"
#include "kelvoblock/block.h"
#include "kelvoblock/composition.h"
#include "spooler/printdc.h"
#include "spooler/unique_printer.h"
#include "state.h"

using namespace printopts;

namespace {

// The cleared range starts at the answer field, which is where Kelvo_GetComposition reads its
// answer, so each ready command zeroes any earlier answer bytes.
constexpr std::size_t kClearedBegin = offsetof(KELVOPRIVATEBLOCK, answerLevel);
constexpr std::size_t kClearedSize = 31;  // offsets 20 to 50
constexpr std::size_t kPageInfoOffset = offsetof(KELVOPRIVATEBLOCK, pageBlock1);
// Both checks keep the fixed-offset writes of Kelvo_PbSetReady and Kelvo_PbSetPageInfo inside a
// block that PrivateBlock has found to fit whole in the record.
static_assert(kClearedBegin + kClearedSize <= sizeof(KELVOPRIVATEBLOCK));
static_assert(kPageInfoOffset + sizeof(KELVOPAGEINFO) <= sizeof(KELVOPRIVATEBLOCK));

// One command exchange: the printer's DEVMODE with the command written into
// its block is handed to the driver; answer reads the block it gives back.
bool Exchange(const WCHAR* printerName, const std::function<void(BYTE*)>& writeCommand,
              const std::function<bool(const BYTE*)>& readAnswer) {
    // Kelvo_Initialize also makes this printer the current one and closes any printer that was
    // current. Kelvo_Finalize below closes it again, so an exchange leaves no printer current. On
    // failure, the system error that Kelvo_Initialize recorded is overwritten here by the library
    // pair.
    PRINTER_INFO_2W* info = Kelvo_Initialize(printerName);
    if (info == nullptr) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_MEMORY);
        return false;
    }
    // The lambda sends every exit path through the single Kelvo_Finalize call below, whether the
    // exchange succeeded or not.
    const bool ok = [&] {
        DEVMODEW* dm = info->pDevMode;
        BYTE* block = DriverArea(dm).PrivateBlock();
        // A printer whose driver part holds no marker fails here, before the driver is asked
        // anything.
        if (block == nullptr) {
            RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_DEVMODE);
            return false;
        }
        // The command is written only into the record in memory; the driver sees it through the
        // in-and-out DocumentPropertiesW call below.
        writeCommand(block);
        spooler::UniquePrinter local;
        if (!OpenPrinterW(printerName, local.out(), nullptr)) {
            RecordSystemError();
            return false;
        }
        // The driver writes its whole record back: it must fit in ours.
        const LONG size =
            DocumentPropertiesW(nullptr, local.get(), printerName, nullptr, nullptr, 0);
        // With a zero mode, DocumentPropertiesW returns the size the driver needs for its record.
        // A negative result keeps the call's own last error. A size larger than the record gets
        // ERROR_INSUFFICIENT_BUFFER, so both cases reach RecordSystemError.
        if (size < 0 || static_cast<std::size_t>(size) > DevModeTotalSize(*dm)) {
            if (size >= 0) SetLastError(ERROR_INSUFFICIENT_BUFFER);
            RecordSystemError();
            return false;
        }
        // The same record is passed as input and output, so the driver reads the command from it
        // and writes its answer back into it in place.
        if (DocumentPropertiesW(nullptr, local.get(), printerName, dm, dm,
                                DM_IN_BUFFER | DM_OUT_BUFFER) < 0) {
            RecordSystemError();
            return false;
        }
        // The block is searched again because the rewritten record need not hold the marker at the
        // same place, or at all.
        block = DriverArea(dm).PrivateBlock();
        if (block == nullptr) {
            RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_DEVMODE);
            return false;
        }
        return readAnswer(block);
    }();
    // This runs on success and on failure alike, so readAnswer must copy out anything it keeps
    // before this point.
    Kelvo_Finalize(info);
    return ok;
}

}  // namespace

extern "C" {

// Returns null for a null record, a short record, or a record with no fitting marker; otherwise
// the pointer points into dm itself.
BYTE* Kelvo_GetPrivateAddress(DEVMODEW* dm) {
    return DriverArea(dm).PrivateBlock();
}

bool Kelvo_SetAccessType(const WCHAR* printerName, BYTE accessKind, short accessLevel) {
    return Exchange(
        printerName, [&](BYTE* block) { KelvoPutSetAccessType(block, accessKind, accessLevel); },
        [](const BYTE* block) {
            // A nonzero error flag in the block the driver wrote back means it refused the access
            // type.
            if (block[offsetof(KELVOPRIVATEBLOCK, errorFlag)] != 0) {
                RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_REFUSED);
                return false;
            }
            return true;
        });
}

bool Kelvo_GetComposition(const WCHAR* printerName, void** buffer, int* size, int accessLevel) {
    // These are checked before any printer is opened, so a null out-pointer costs no exchange and
    // leaves the current printer untouched.
    if (buffer == nullptr || size == nullptr) {
        RecordError(KELVO_CATEGORY_SYSTEM, ERROR_INVALID_PARAMETER);
        return false;
    }
    return Exchange(
        printerName,
        [&](BYTE* block) { KelvoPutGetComposition(block, static_cast<SHORT>(accessLevel)); },
        [&](const BYTE* block) {
            // The answer length depends only on the level; the tests see 9, 11 and 14 bytes for
            // levels 1, 2 and 3, and 14 bytes for level 0.
            const int answerSize = KelvoCompositionSize(accessLevel);
            // The caller owns the buffer and releases it with free.
            void* answer = std::calloc(1, static_cast<std::size_t>(answerSize));
            if (answer == nullptr) {
                *buffer = nullptr;
                RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_MEMORY);
                return false;
            }
            // The answer is copied while the record is still held. On success both *buffer and
            // *size are written; earlier failures leave them as they were.
            std::memcpy(answer, block + offsetof(KELVOPRIVATEBLOCK, answerLevel),
                        static_cast<std::size_t>(answerSize));
            *buffer = answer;
            *size = answerSize;
            return true;
        });
}

// Unlike the exchanges, this neither opens the printer nor asks the driver: the caller's dm is
// changed in place and handed to ResetDCW, which returns dc on success and null on failure.
HDC Kelvo_PbSetReady(HDC dc, DEVMODEW* dm, short value, BYTE command) {
    BYTE* block = DriverArea(dm).PrivateBlock();
    // A missing block records the no-memory code, the pair the tests see as (9, 7).
    if (block == nullptr) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_MEMORY);
        return nullptr;
    }
    KelvoPutShort(block, offsetof(KELVOPRIVATEBLOCK, accessLevel), value);
    block[offsetof(KELVOPRIVATEBLOCK, command)] = command;
    // The zeroed range ends on the first byte of the page data, so a later ready command clears
    // that byte of any page data written before it.
    std::memset(block + kClearedBegin, 0, kClearedSize);
    return ResetDCW(dc, dm);
}

HDC Kelvo_PbSetPageInfo(HDC dc, DEVMODEW* dm, const KELVOPAGEINFO* info) {
    BYTE* block = DriverArea(dm).PrivateBlock();
    if (block == nullptr) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_MEMORY);
        return nullptr;
    }
    // The block is checked before info, so a record without a block reports no memory even when
    // info is null.
    if (info == nullptr) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_BAD_VALUE);
        return nullptr;
    }
    // The page data goes in at pageBlock1, offset 50 in the tests; the rest of the block keeps its
    // bytes.
    std::memcpy(block + kPageInfoOffset, info, sizeof(KELVOPAGEINFO));
    return ResetDCW(dc, dm);
}

}  // extern "C"
