/*
 * Helpers for malloc'ed records: zero-terminated copies for the text fields, freeing a record
 * together with its strings, and reading or writing an int at a byte offset.
 */
#include "document/drawrecord.h"

#include <cstdlib>
#include <cstring>

WCHAR* DuplicateRecordString(std::u16string_view text) {
    // Returns null when allocation fails; otherwise it returns a zero-terminated copy that the
    // record owns.
    auto* copy = static_cast<WCHAR*>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy == nullptr) return nullptr;
    text.copy(copy, text.size());
    copy[text.size()] = 0;
    return copy;
}

void FreeRecordStrings(GRAPHICSOBJECTATTRIBUTE& record) {
    for (WCHAR** text : {&record.text, &record.prefix, &record.suffix}) {
        // Each pointer is nulled after freeing, so a second call frees nothing twice.
        std::free(*text);
        *text = nullptr;
    }
}

void FreeGraphicsRecord(GRAPHICSOBJECTATTRIBUTE* record, bool textRecord) {
    if (record == nullptr) return;
    if (textRecord) FreeRecordStrings(*record);
    std::free(record);
}

int ReadRecordInt(const GRAPHICSOBJECTATTRIBUTE& record, std::size_t offset) {
    int value = 0;
    // memcpy reads without alignment requirements; offset counts bytes from the record's start.
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, sizeof value);
    return value;
}

void WriteRecordInt(GRAPHICSOBJECTATTRIBUTE& record, std::size_t offset, int value) {
    std::memcpy(reinterpret_cast<BYTE*>(&record) + offset, &value, sizeof value);
}
