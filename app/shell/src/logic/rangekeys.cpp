/*
 * Filters characters typed into a range edit: digits, '-' and backspace, plus one character after
 * Ctrl and V are both held, which is let through once.
 */
#include "fennocshell/rangekeys.h"

namespace shell {

void RangeKeyFilter::KeyDown(int key) {
    if (key == kControlKey) {
        m_bCtrlDown = true;
    } else if (key == kVKey) {
        m_bVDown = true;
    } else {
        // Any other key breaks the Ctrl+V pair.
        m_bCtrlDown = m_bVDown = false;
    }
}

void RangeKeyFilter::KeyUp() {
    m_bCtrlDown = m_bVDown = false;
}

bool RangeKeyFilter::Accepts(char16_t c) {
    if (m_bCtrlDown && m_bVDown) {
        m_bCtrlDown = m_bVDown = false;
        return true;
    }
    return (c >= u'0' && c <= u'9') || c == u'-' || c == 8;
}

}  // namespace shell
