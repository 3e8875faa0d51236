// The hints through which the document tells its observers what changed,
// and the payload that goes with some of them. The document makes the
// payload for the duration of the update; a receiver never keeps it.
#pragma once

#include <variant>

class CDrawObj;

enum UPDATEHINT : int {
    HINT_RESET_PAGES = 2,
    HINT_DOCUMENT_CREATED = 3,
    HINT_DOCUMENT_OPENED = 4,
    HINT_DOCUMENT_CLOSED = 6,
    HINT_TRAYS_CHANGED = 9,
    HINT_SPINE_WIDTH_CHANGED = 11,
    // A mark or region frame changed (with it), or marks went (without).
    HINT_OBJECT_CHANGED = 15,
    HINT_MAILS_CHANGED = 17,
    HINT_PAGE_TRAY_CHANGED = 18,
    HINT_MARGIN_CHANGED = 19,
    HINT_BEGIN_LAYOUT = 20,
    // The editing view's own: its selected marks drawn again.
    HINT_REDRAW_SELECTION = 21,
    // The selection was cleared.
    HINT_DESELECT_ALL = 22,
    // An object joined or left the selection (with it), or a click or drag
    // of the select tool ended (without).
    HINT_SELECTION_CHANGED = 23,
    HINT_ADDRESSES_LOADED = 26,
    HINT_REGION_MOVED = 27,
    // What the frame shows of the document: its title (28), the papers and
    // duplex of the status bar (29), the ribbon of an opened package (30,
    // with its ContentLoaded).
    HINT_TITLE_CHANGED = 28,
    HINT_PAPER_CHANGED = 29,
    HINT_CONTENT_LOADED = 30,
    // A printer was chosen: the frame shows the profile's unit and the
    // printer's options.
    HINT_PROFILE_CHANGED = 31,
    // The package was written under the document's path.
    HINT_DOCUMENT_SAVED = 32,
    // The edit mode changed: the frame's edit-mode buttons show it.
    HINT_EDIT_MODE_CHANGED = 33,
};

// What an opened package holds: the ribbon of its pattern (a
// DOCPATTERNTYPE), and the mail navigation when its mails are split.
struct ContentLoaded {
    int pattern = 0;
    bool mailsSplit = false;
};

// The payload of a hint: a drawing object (15, 23), what a package holds
// (30), or nothing.
class CUpdateInfo {
public:
    using Payload = std::variant<std::monostate, CDrawObj*, const ContentLoaded*>;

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
