// The controller driver's option composition and the values read from it.
#include "printers/composition.h"

#include <array>
#include <cstdint>
#include <memory>

#include "base/errorstate.h"
#include "base/heaptext.h"
#include "kelvoblock/composition.h"
#include "package/packagecall.h"
#include "printers/printeraccess.h"
#include "printopts/printopts.h"

namespace piececore {

namespace {

// The access kind that asks for the composition.
constexpr BYTE kCompositionAccess = 3;

// A row of kCodeTable: the composition code, then the value returned for PRINTERCOMPOSITION_VALUE1
// and the value returned for the other code kind.
struct CodeRow {
    std::int16_t code;
    int value1;
    int value2;
};

// Searched in this order; the first row with the code wins.
constexpr std::array<CodeRow, 40> kCodeTable{{
    {10, 1, 1},  {11, 1, 1},  {12, 1, 1},  {13, 1, 1},  {14, 0, 1},  {20, 1, 0},  {21, 1, 0},
    {22, 1, 0},  {23, 1, 0},  {24, 1, 0},  {25, 1, 0},  {26, 0, 0},  {30, 1, 0},  {31, 1, 0},
    {32, 1, 0},  {33, 1, 0},  {34, 1, 0},  {35, 1, 0},  {36, 0, 0},  {37, 0, 0},  {310, 2, 1},
    {311, 2, 1}, {312, 2, 1}, {320, 2, 0}, {321, 2, 0}, {322, 2, 0}, {360, 2, 1}, {361, 2, 1},
    {362, 2, 1}, {370, 2, 0}, {371, 2, 0}, {372, 2, 0}, {510, 2, 1}, {511, 2, 1}, {512, 2, 1},
    {520, 2, 1}, {521, 2, 1}, {530, 2, 0}, {531, 2, 0}, {532, 2, 0},
}};

// Records (internal, ERRINT_COMPOSITION) and returns false, so that callers can return its result
// directly.
bool RefuseComposition() {
    SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_COMPOSITION);
    return false;
}

// Kinds 0 to 2: a 0/1 byte of the composition.
bool FlagByte(const BYTE* bytes, UINT size, std::size_t offset, int& value) {
    if (offset >= size) return false;
    // Only 0 or 1 is passed on; a byte of 2 or more is refused with the composition error.
    if (bytes[offset] > 1) return RefuseComposition();
    value = bytes[offset];
    return true;
}

// Kinds 3 and 4: a value of the composition code's row.
bool CodeValue(const BYTE* bytes, UINT size, PrinterComposition kind, int& value) {
    // The code's offset within KELVOCOMPOSITION; how many of its bytes are read depends on the
    // answer's size.
    const std::size_t at = offsetof(KELVOCOMPOSITION, code);
    std::int16_t code = 0;
    switch (size) {
        case KELVO_COMPOSITION_SIZE_LEVEL1:
            value = 1;  // the 9-byte answer carries no code
            return true;
        case KELVO_COMPOSITION_SIZE_LEVEL2:
            // The level-2 answer holds one byte of the code, so it reaches at most 255 and never
            // matches rows such as 310 or 510.
            code = bytes[at];
            break;
        case KELVO_COMPOSITION_SIZE_FULL:
            // Little-endian, low byte first: the bytes 0x36 and 0x01 give 0x0136, which is 310.
            code = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
            break;
        default:
            return false;
    }
    // A linear search. For example, code 310 with PRINTERCOMPOSITION_VALUE1 gives 2.
    for (const CodeRow& row : kCodeTable) {
        if (row.code != code) continue;
        value = kind == PRINTERCOMPOSITION_VALUE1 ? row.value1 : row.value2;
        return true;
    }
    return RefuseComposition();
}

}  // namespace

// Reads the composition and then decodes one field from it, so there are two driver round trips
// behind one call.
bool ReadCompositionByte(const WCHAR* printerName, PrinterComposition kind, int& value) {
    void* buffer = nullptr;
    UINT size = 0;
    if (!GetPrinterComposition(printerName, &buffer, &size)) return false;
    // Takes ownership of the driver's buffer, so that FreeHeapBlock releases it whether or not
    // decoding succeeds.
    const std::unique_ptr<void, FreeHeapBlock> composition(buffer);
    return GetPrinterCompositionDetail(composition.get(), size, kind, value);
}

}  // namespace piececore

using namespace piececore;

extern "C" {

bool GetPrinterComposition(const WCHAR* printerName, void** buffer, UINT* size) {
    if (buffer == nullptr || size == nullptr) return RefuseArgument();
    // The driver must first grant composition access at some level, and that same level is then
    // passed to the read.
    const std::optional<short> level = GrantAccessLevel(printerName, kCompositionAccess);
    if (!level) return false;
    void* answer = nullptr;
    int answerSize = 0;
    if (!Kelvo_GetComposition(printerName, &answer, &answerSize, *level)) {
        Kelvo_GetError();  // the library's pair is not the platform's
        return false;
    }
    *buffer = answer;
    *size = static_cast<UINT>(answerSize);
    return true;
}

bool GetPrinterCompositionDetail(const void* buffer, UINT size, PrinterComposition kind,
                                 int& value) {
    const auto* bytes = static_cast<const BYTE*>(buffer);
    // A kind outside BYTE1 to VALUE2, or a null buffer, is an argument error.
    if (kind < PRINTERCOMPOSITION_BYTE1 || kind > PRINTERCOMPOSITION_VALUE2 || bytes == nullptr) {
        return RefuseArgument();
    }
    if (kind >= PRINTERCOMPOSITION_VALUE1) return CodeValue(bytes, size, kind, value);
    // Kinds 0, 1 and 2 index this array in order: target, trayOption and mediaOption.
    constexpr std::size_t kOffsets[] = {offsetof(KELVOCOMPOSITION, target),
                                        offsetof(KELVOCOMPOSITION, trayOption),
                                        offsetof(KELVOCOMPOSITION, mediaOption)};
    return FlagByte(bytes, size, kOffsets[kind], value);
}

}  // extern "C"
