// The hints through which the document, the frame, the editing view and the
// mouse tools tell the views what changed, and the payload that goes with
// some of them. A sender makes the payload on its stack for the duration of
// the update; a receiver never keeps it.
#pragma once

#include <variant>

class CDrawObj;

enum UPDATEHINT : int {
    HINT_1 = 1,
    HINT_RESET_PAGES = 2,
    HINT_DOCUMENT_CREATED = 3,
    HINT_DOCUMENT_OPENED = 4,
    HINT_5 = 5,
    HINT_DOCUMENT_CLOSED = 6,
    HINT_7 = 7,
    HINT_PAGE_CACHE_MOVE = 8,
    HINT_TRAYS_CHANGED = 9,
    HINT_10 = 10,
    HINT_SPINE_WIDTH_CHANGED = 11,
    HINT_LAYOUT_LENGTH_CHANGED = 12,
    HINT_13 = 13,
    HINT_14 = 14,
    HINT_OBJECT_CHANGED = 15,
    HINT_MAILS_CHANGED = 17,
    HINT_PAGE_TRAY_CHANGED = 18,
    HINT_MARGIN_CHANGED = 19,
    HINT_BEGIN_LAYOUT = 20,
    HINT_REDRAW_SELECTION = 21,
    HINT_DESELECT_ALL = 22,
    HINT_SELECTION_CHANGED = 23,
    HINT_ADDRESSES_LOADED = 26,
    HINT_REGION_MOVED = 27,
    // The package was written under the document's path.
    HINT_DOCUMENT_SAVED = 28,
};

// The payload of a hint: a drawing object (15), a pointer into the document
// (17, read by nobody), an int (7, 8), a bool (13), or nothing.
class CUpdateInfo {
public:
    using Payload = std::variant<std::monostate, CDrawObj*, const void*, int*, bool*>;

    CUpdateInfo() = default;
    explicit CUpdateInfo(Payload payload) : m_payload(payload) {}

    const Payload& GetPayload() const noexcept { return m_payload; }
    void SetPayload(Payload payload) noexcept { m_payload = payload; }
    // The drawing object carried; null when the payload is anything else.
    CDrawObj* GetDrawObj() const noexcept {
        CDrawObj* const* object = std::get_if<CDrawObj*>(&m_payload);
        return object != nullptr ? *object : nullptr;
    }

private:
    Payload m_payload;
};
