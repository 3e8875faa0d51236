// The state behind the ribbon's own elements, kept apart from the windows so
// that tests drive it without a display: the state a numeric edit shares with
// every element of its command id, the in-place edit's key filter and display
// texts, the spin position read from a shown text, the list button's item size
// and the panel caption's text rectangle.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fennocshell/numedit.h"

namespace shell {

// The kinds of in-place numeric edit.
enum class NumEditKind { Whole, Angle, Length, MailNumber };

// What every element of one command id shows and reports: the committed
// text, and while the command runs its live text, live flag and the
// handler's verdict. The ribbon keeps one per id, so that elements of the
// same id on several panels stay in step.
class NumEditShared {
public:
    using Listener = std::function<void(const std::u16string& text)>;

    [[nodiscard]] const std::u16string& Text() const { return m_text; }
    // Replaces the committed text; each listener hears a change once.
    void SetText(const std::u16string& text);
    // A listener per element showing the text; the id removes it again.
    int Listen(Listener listener);
    void Forget(int listenerId);

    // The element that last showed its edit (any non-zero token); 0 for none.
    [[nodiscard]] int ActiveCopy() const { return m_activeCopy; }
    void SetActiveCopy(int token) { m_activeCopy = token; }
    void ClearActiveCopy(int token) {
        if (m_activeCopy == token) m_activeCopy = 0;
    }

    LiveCommit round;
    SpinRange range;    // the spin range of whole-number and angle edits
    UnitLength length;  // the value, limits and unit of a length edit

private:
    std::u16string m_text;
    int m_activeCopy = 0;
    int m_nextListener = 1;
    std::vector<std::pair<int, Listener>> m_listeners;
};

// A character typed into a numeric edit: digits and Backspace reach every
// edit, the full stop only the length edit.
[[nodiscard]] bool AcceptsKey(NumEditKind kind, char16_t key);
// The length edit keeps a key's result unless it begins with a full stop or
// adds a second one.
[[nodiscard]] bool KeepsLengthResult(std::u16string_view before, char16_t key,
                                     std::u16string_view after);

// The text an edit shows while it has the focus: the angle edit its bare
// whole number, the length edit its number with the unit's decimals.
[[nodiscard]] std::u16string EditingText(NumEditKind kind, std::u16string_view shown,
                                         std::u16string_view unit);

// The text an edit shows after its pending text was read at focus loss,
// before the element clamps it; empty only for an empty text.
[[nodiscard]] std::u16string AppliedText(NumEditKind kind, std::u16string_view pending,
                                         std::u16string_view unit, std::u16string_view degreeUnit);

// The text of a length edit after key replaces the selection [from, to)
// (Backspace with no selection removes the character before it).
[[nodiscard]] std::u16string TextAfterKey(std::u16string_view text, std::size_t from,
                                          std::size_t to, char16_t key);

// The spin position of a shown text, scaled by the decimals of the edit's
// display (one for millimetres, two for inches, none for whole numbers).
[[nodiscard]] int SpinPositionFromText(std::u16string_view text, int decimals);

// The size of one item of a list button: picture beside the label (left or
// right) or above it.
struct ListItemMetrics {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int textWidth = 0;   // widest label
    int textHeight = 0;  // highest label
    int marginX = 2;
    int marginY = 2;
    bool pictureBeside = false;
};
struct ItemSize {
    int width = 0;
    int height = 0;
};
[[nodiscard]] ItemSize ListItemSize(const ListItemMetrics& m);

// A rectangle in window pixels.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Where a panel's name is written inside its caption: up to the dialog
// launcher's left edge when the panel has one (launcherLeft >= 0).
[[nodiscard]] Rect PanelCaptionTextRect(Rect caption, int launcherLeft);

// The items of a prefix or suffix combo: an empty item, then each non-empty
// entry of the history in order.
[[nodiscard]] std::vector<std::u16string> HistoryItems(const std::vector<std::u16string>& history);

}  // namespace shell
