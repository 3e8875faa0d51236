// The keys the page-range edit takes: digits, "-" and Backspace, and Ctrl+V
// when pressed as Ctrl then V (the clipboard text is pasted unfiltered).
// Any other key pressed between Ctrl and V, Shift included, clears it.
#pragma once

namespace shell {

class RangeKeyFilter {
public:
    static constexpr int kControlKey = 0x11;
    static constexpr int kVKey = 0x56;

    // A key went down (virtual-key code).
    void KeyDown(int key);
    // A key went up.
    void KeyUp();
    // Whether the typed character reaches the edit.
    bool Accepts(char16_t c);

private:
    bool m_bCtrlDown = false;
    bool m_bVDown = false;
};

}  // namespace shell
