/*
 * Turns what a user types into the text that ribbon number edits show and apply, and works out the
 * sizes of list items and panel captions. NumEditShared holds one text for several edits and
 * passes each change to its listeners. AcceptsKey, TextAfterKey and KeepsLengthResult filter a
 * keystroke before it reaches the edit. EditingText gives the text an edit shows while focused,
 * AppliedText the text sent when the value is applied, and SpinPositionFromText the spin position
 * for a text. Numbers are read with ReadLeadingWhole and ReadLeadingDecimal, so text with no
 * number reads as 0.
 */
#include "fennocshell/ribbon/elementstate.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "numtext.h"
#include "win32/text.h"

namespace shell {

void NumEditShared::SetText(const std::u16string& text) {
    // Setting the same text again is dropped, so listeners hear only real changes.
    if (text == m_text) return;
    m_text = text;
    // A listener may add or remove listeners; it hears the text as set.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) listener(m_text);
}

int NumEditShared::Listen(Listener listener) {
    // Ids only grow, so an id given out is never reused while this object lives.
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void NumEditShared::Forget(int listenerId) {
    // Removes every entry with that id; an id that is not listening leaves the list as it was.
    std::erase_if(m_listeners,
                  [listenerId](const auto& entry) { return entry.first == listenerId; });
}

bool AcceptsKey(NumEditKind kind, char16_t key) {
    // Digits and backspace pass for every kind of edit; the point passes only for lengths.
    if ((key >= u'0' && key <= u'9') || key == u'\b') return true;
    return kind == NumEditKind::Length && key == u'.';
}

bool KeepsLengthResult(std::u16string_view before, char16_t key, std::u16string_view after) {
    // Refuses a result that begins with a point, such as ".5", and a second point typed when the
    // text already holds one, such as '.' on "1.5".
    if (!after.empty() && after.front() == u'.') return false;
    return !(key == u'.' && before.find(u'.') != std::u16string_view::npos);
}

std::u16string TextAfterKey(std::u16string_view text, std::size_t from, std::size_t to,
                            char16_t key) {
    // The selection is clamped to the text, and a start past the end is moved down to it. For
    // example, from 5 and to 2 become 2 and 2.
    to = std::min(to, text.size());
    from = std::min(from, to);
    // With no selection, backspace deletes the character before the caret. For example, "123" with
    // the caret at 2 becomes "13". With a selection, backspace deletes only the selection.
    if (key == u'\b' && from == to && from > 0) --from;
    std::u16string result(text.substr(0, from));
    // Any other key replaces the selection with itself.
    if (key != u'\b') result += key;
    result += text.substr(to);
    return result;
}

namespace {

// Decimals an edit shows for a unit: one for mm, two for inch, none for any other unit.
int Decimals(std::u16string_view unit) {
    if (unit == u"mm") return 1;
    if (unit == u"inch") return 2;
    return 0;
}

std::u16string FixedText(double value, int decimals) {
    // The doubled percent signs survive the first Format as single ones. For example, 2 decimals
    // give the format "%.2f", and 3.14159 then reads "3.14".
    const std::u16string format = win32::Format(u"%%.%df", decimals);
    return win32::Format(format.c_str(), value);
}

unsigned int TruncatedUnsigned(double value) {
    // A NaN or a magnitude of 9e18 or more gives 0. Other values are truncated toward zero through
    // int64 before they become unsigned int.
    if (!(std::abs(value) < 9.0e18)) return 0;
    return static_cast<unsigned int>(static_cast<std::int64_t>(value));
}

}  // namespace

std::u16string EditingText(NumEditKind kind, std::u16string_view shown, std::u16string_view unit) {
    switch (kind) {
        case NumEditKind::Angle:
            // An angle shows only its whole part, clamped to the int range. For example, "45.7
            // deg" gives "45".
            return win32::Format(u"%d", static_cast<int>(std::clamp<std::int64_t>(
                                            ReadLeadingWhole(shown), INT_MIN, INT_MAX)));
        case NumEditKind::Length:
            // An empty text or an edit with no unit is shown as it stands.
            if (unit.empty() || shown.empty()) return std::u16string(shown);
            return FixedText(ReadLeadingDecimal(shown), Decimals(unit));
        default:
            return std::u16string(shown);
    }
}

std::u16string AppliedText(NumEditKind kind, std::u16string_view pending, std::u16string_view unit,
                           std::u16string_view degreeUnit) {
    // Text holding no number applies as 0, which the element clamps to its
    // minimum; only an empty text stays empty.
    if (pending.empty()) return {};
    const double value = ReadLeadingDecimal(pending);
    switch (kind) {
        case NumEditKind::Length: {
            // mm takes one decimal and every other unit two, so "5" in inch applies as "5.00
            // inch".
            const std::u16string format = win32::Format(u"%%.%df %%s", unit == u"mm" ? 1 : 2);
            return win32::Format(format.c_str(), value, std::u16string(unit).c_str());
        }
        case NumEditKind::Angle:
            // An angle applies as its truncated whole value followed by the degree unit.
            return win32::Format(u"%u %s", TruncatedUnsigned(value),
                                 std::u16string(degreeUnit).c_str());
        default:
            return win32::Format(u"%u", TruncatedUnsigned(value));
    }
}

int SpinPositionFromText(std::u16string_view text, int decimals) {
    if (text.empty()) return 0;
    const double scale = std::pow(10.0, decimals);
    // The text goes through FixedText first, so the position matches the rounding the edit shows.
    // For example, "1.234" with 2 decimals reads as 1.23, and floor(123 + 0.5) gives 123.
    const double value = ReadLeadingDecimal(FixedText(ReadLeadingDecimal(text), decimals));
    const double position = std::floor(scale * value + 0.5);
    // Rounding is half up, and the result is held within plus or minus INT_MAX; empty text gives
    // position 0.
    return static_cast<int>(std::clamp(position, -double{INT_MAX}, double{INT_MAX}));
}

ItemSize ListItemSize(const ListItemMetrics& m) {
    const int w = m.pictureWidth;
    const int h = m.pictureHeight;
    // With the picture above the text, the item is the picture's width and the picture plus the
    // text plus 2 high.
    if (!m.pictureBeside) return {w, h + m.textHeight + 2};
    ItemSize size;
    // With the picture beside the text and a picture present, a text width of 40, a picture width
    // of 16 and a marginX of 3 give 40 + 16 + 6 + 11 = 73.
    size.width = w <= 0 ? m.textWidth + 2 * m.marginY + 26 : m.textWidth + w + 2 * m.marginX + 11;
    // Without a picture the height follows the text; with one it follows the picture.
    size.height = h <= 0 ? 2 * m.marginY + m.textHeight : h + 2 * m.marginY - 4;
    return size;
}

Rect PanelCaptionTextRect(Rect caption, int launcherLeft) {
    Rect r = caption;
    // With a launcher the rectangle ends where the launcher starts.
    if (launcherLeft >= 0) r.width = launcherLeft - r.x;
    r.x += 1;
    r.y += 1;
    r.width -= 2;
    r.height -= 2;
    // Net effect with a launcher: x and y keep their values, the width ends 2 short of the
    // launcher, and the height shrinks by 2. For example, x 10, y 5, height 20 and a launcher at
    // 90 give {10, 5, 78, 18}.
    if (launcherLeft >= 0) {
        r.x -= 1;
    } else if (r.width % 2 == 0) {
        r.width -= 1;
    }
    r.y -= 1;
    return r;
}

std::vector<std::u16string> HistoryItems(const std::vector<std::u16string>& history) {
    // The list always starts with an empty item, then the non-empty history entries in their
    // order; duplicates are kept.
    std::vector<std::u16string> items{std::u16string()};
    std::copy_if(history.begin(), history.end(), std::back_inserter(items),
                 [](const std::u16string& entry) { return !entry.empty(); });
    return items;
}

}  // namespace shell
