// Draws one overlay mark with cairo on a device context: a filled rectangle,
// its outline and its text, under the mark's turn and the device's scale.
#pragma once

#include <string>

#include "gdi/types.h"
#include "piececore/graphics.h"

namespace piececore {

// An ARGB colour, alpha 0 drawing nothing.
struct OverlayColor {
    double alpha;
    double red;
    double green;
    double blue;
};

// Text placement along a line or across the lines.
enum class TextAlign { Near = 0, Centre = 1, Far = 2 };

struct OverlayFont {
    std::string face;  // UTF-8
    int height = 0;    // world units: the cell height, or the em size when negative
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct OverlayDrawing {
    // The rectangle in world units (PIXEL96) and the turn about its centre.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double turnDegrees = 0;
    // World to device: the device resolution over 96.
    double scaleX = 1;
    double scaleY = 1;
    OverlayColor fill{};
    OverlayColor pen{};
    double penWidth = 1;
    LINEDASHPARAM dash{};
    OverlayFont font;
    OverlayColor textColor{};
    std::string text;  // UTF-8
    // Vertical writing runs the text top to bottom, its lines right to left.
    bool vertical = false;
    TextAlign alignment = TextAlign::Near;      // along a line
    TextAlign lineAlignment = TextAlign::Near;  // across the lines
};

// Nothing is drawn when the device context has no drawing surface.
void DrawOverlayWithCairo(HDC dc, const OverlayDrawing& drawing);

}  // namespace piececore
