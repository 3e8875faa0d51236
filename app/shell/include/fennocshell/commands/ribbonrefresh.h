// The context category of the selection: which context category the ribbon
// shows, and the values its elements show for the selected marks or region
// frame. Where the selected marks agree an attribute is shown; where they
// differ its element is left blank or without a chosen item, so that a
// later change applies one value to all of them. Plain code over the
// drawing objects; the frame's ribbon answers through IContextRibbon.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "document/drawobj.h"
#include "fennocshell/commands/commandids.h"

class CFennocDoc;

namespace commands {

// A colour button's value: 0x00BBGGRR, or this for no colour.
inline constexpr long kNoColour = -1;
// A gallery's value when no item is chosen.
inline constexpr int kNoItem = -1;

// The attributes of one drawing object as the context category compares
// them. The text part is filled for text blocks only, the affixes for
// address marks only, the numbers for page and serial numbers only.
struct RibbonObjectInfo {
    GRAPHICSOBJECTTYPE kind = GRAPHICSOBJECTTYPE_TEXTBLOCK;
    DBLRECT bounds{};
    DRAWCOLOR fill{};
    DRAWCOLOR line{};
    double matrix[6] = {};
    double lineWidth = 0;
    int dashStyle = 0;
    DRAWFONTBLOCK font{};
    int horzAlign = 0;
    int vertAlign = 0;
    int vertical = 0;
    int transparency = 0;
    std::u16string prefix;
    std::u16string suffix;
    int numbers[2] = {1, 1};
};

// The object's attributes; true for an address mark.
bool CaptureObjectAttributes(const CDrawObj& object, RibbonObjectInfo& info);

// What the context category shows. An empty optional leaves its element
// blank (or without a chosen item).
struct ContextValues {
    std::optional<std::u16string> fontFace;
    std::optional<std::u16string> fontSize;  // points, as the size list spells them
    long textColour = kNoColour;
    long fillColour = kNoColour;
    long lineColour = kNoColour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int alignment = kNoItem;  // horizontal + 3 x vertical
    int vertical = kNoItem;
    int lineStyle = kNoItem;
    int lineWidth = kNoItem;  // index into the width list
    // Display pixels.
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> x;
    std::optional<double> y;
    std::u16string rotation;  // empty: blank
    std::optional<std::u16string> prefix;
    std::optional<std::u16string> suffix;
};

// The index of a line width in the width list; kNoItem for a width not in it.
int LineWidthIndex(double pixels);
// The angle edit's text of a matrix: the rotation counted the other way.
std::u16string RotationText(const double matrix[6]);

// The values of the selected marks; position is the first mark's display
// position.
ContextValues ValuesOfMarks(std::span<const CDrawObj* const> marks, POINT_2D position);
// The values of a selected region frame: its size and position only.
ContextValues ValuesOfRegion(const CDrawObj& region, POINT_2D position);

// The frame's ribbon as the refresh uses it.
class IContextRibbon {
public:
    [[nodiscard]] virtual bool IsContextCategoryActive() const = 0;
    // The context category shown, made the active one with activate; the
    // ribbon laid out once and redrawn when that changed anything.
    virtual void ShowContextCategory(bool activate) = 0;
    // Every context category hidden; the ribbon laid out and redrawn when
    // that changed anything.
    virtual void HideContextCategories() = 0;
    [[nodiscard]] virtual bool IsMinimized() const = 0;
    // The elements filled; the ribbon redrawn.
    virtual void ShowValues(const ContextValues& values) = 0;

protected:
    ~IContextRibbon() = default;
};

// The context category after the selection changed: the marks' values, else
// the first region frame's, else no context category. Without a document
// the position shown is (0, 0).
void UpdateContextCategory(IContextRibbon& ribbon, std::span<const CDrawObj* const> marks,
                           std::span<const CDrawObj* const> regions, const CFennocDoc* document);

}  // namespace commands
