// The records the drawing objects write and read (GRAPHICSOBJECTATTRIBUTE of
// the platform), and the rules for them: a writer allocates its record with
// malloc at the size of its class and each string anew (an empty string is a
// two-byte buffer holding one zero); the receiver frees the strings of a
// record a text object wrote, then the record, all with free.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "piececore/graphics.h"

// The record of a page-number mark: the text record and three numbering
// values, which the view sets and nothing here interprets.
struct PAGENUMBERATTRIBUTE {
    GRAPHICSOBJECTATTRIBUTE attribute;
    int firstNumber;   // 1 for a new mark
    int secondNumber;  // 1 for a new mark
    int thirdNumber;   // 0 for a new mark
    BYTE unused[4];
};
static_assert(offsetof(PAGENUMBERATTRIBUTE, firstNumber) == 256 &&
              offsetof(PAGENUMBERATTRIBUTE, secondNumber) == 260 &&
              offsetof(PAGENUMBERATTRIBUTE, thirdNumber) == 264 &&
              sizeof(PAGENUMBERATTRIBUTE) == 272);

// Record sizes by writer: a plain shape writes the common part only.
constexpr std::size_t kShapeRecordSize = offsetof(GRAPHICSOBJECTATTRIBUTE, font);
constexpr std::size_t kTextRecordSize = sizeof(GRAPHICSOBJECTATTRIBUTE);
constexpr std::size_t kSerialNumberRecordSize = sizeof(SERIALNUMBERATTRIBUTE);
constexpr std::size_t kPageNumberRecordSize = sizeof(PAGENUMBERATTRIBUTE);
static_assert(kShapeRecordSize == 128);

// A malloc'ed copy of the text with its terminator; null when no memory is left.
WCHAR* DuplicateRecordString(std::u16string_view text);
// Frees the text, prefix and suffix (null pointers are skipped) and leaves
// the pointers null.
void FreeRecordStrings(GRAPHICSOBJECTATTRIBUTE& record);
// Frees a received record: with textRecord (a text object wrote it) its
// strings first, then the record.
void FreeGraphicsRecord(GRAPHICSOBJECTATTRIBUTE* record, bool textRecord);

struct GraphicsRecordRelease {
    bool textRecord = false;
    void operator()(GRAPHICSOBJECTATTRIBUTE* record) const noexcept {
        FreeGraphicsRecord(record, textRecord);
    }
};
// A written record with the rule for freeing it.
using GraphicsRecordPtr = std::unique_ptr<GRAPHICSOBJECTATTRIBUTE, GraphicsRecordRelease>;

// An int of a record's tail (serial-number or page-number part) by offset;
// the record must be at least that long.
int ReadRecordInt(const GRAPHICSOBJECTATTRIBUTE& record, std::size_t offset);
void WriteRecordInt(GRAPHICSOBJECTATTRIBUTE& record, std::size_t offset, int value);
