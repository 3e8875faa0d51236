// A window's paint as a device context of the drawing layer: what is drawn
// into it (block transfers of memory DCs, fills) shows in the window's
// client area when the object goes, in one step.
#pragma once

#include "gdi/types.h"

class wxDC;

namespace views {

class CPaintTarget {
public:
    // dc: the wxPaintDC (or any window DC) of the paint, origin not moved
    // (no PrepareDC); it must outlive the object. The device context covers
    // dc's size.
    explicit CPaintTarget(wxDC& dc);
    ~CPaintTarget();
    CPaintTarget(const CPaintTarget&) = delete;
    CPaintTarget& operator=(const CPaintTarget&) = delete;

    // Null when the paint has no cairo context.
    HDC GetHdc() const noexcept { return m_hdc; }
    explicit operator bool() const noexcept { return m_hdc != nullptr; }
    // (0, 0, width, height) of the device context.
    RECT GetClientRect() const noexcept { return m_client; }

private:
    HDC m_hdc = nullptr;
    RECT m_client{};
};

}  // namespace views
