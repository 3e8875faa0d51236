// The marks drawn over page pictures where they will print: page-number,
// date and watermark marks over thumbnails, the marks of an envelope area,
// address marks and watermarks with the current address in their panel or
// on the whole sheet, and on the pictures of envelope pages, turned with the
// picture. A mark is moved, turned and given its address only for the
// moment of drawing; afterwards it has its own text, rectangle, alignment
// and transform again.
#pragma once

#include <functional>
#include <string>

#include "document/fennocdoc.h"
#include "gdi/types.h"
#include "piececore/markplacement.h"
#include "views/envelopesheet.h"

// The text of the address list's cell at a column and row; empty for none.
using AddressCellText = std::function<std::u16string(int column, int row)>;

// What the marks are drawn from.
struct MarkScene {
    const MarkList* marks = nullptr;
    const MarkList* regionObjects = nullptr;
    PAPERSIZETYPE envelopeCode{};  // 0 until the document is set up
    ORIENTATION orientation = ORIENTATION_PORTRAIT;
    bool marginOn = false;
    bool duplex = false;
    int currentMail = 1;  // from 1
    int currentAddressRow = -1;
    AddressCellText addressText;  // null: no address texts
};

// The scene of the document as it stands.
MarkScene MarkSceneOf(const CFennocDoc& document, AddressCellText addressText);

// The place of a mark of a panel (front or back) with the rectangle
// (x, y, w, h) on the envelope picture of a rotation, in display pixels;
// false for marks of other regions, for a rotation other than 0, 90, 180
// and 270 and for a landscape sheet of a perforation other than 1 or 2.
bool PlaceOnEnvelope(PAPERSIZETYPE code, ORIENTATION orientation, PERFORATION perforation,
                     int rotation, int region, const DBLRECT& rect,
                     piececore::MarkPlacement& place);

class CMarkPainter {
public:
    // zoom: the one used where a drawing passes 0.
    CMarkPainter(MarkScene scene, double zoom);

    // Page-number, date and watermark marks over a thumbnail, moved right
    // by the margin strip of a duplex document.
    void DrawThumbnailMarks(HDC dc, double zoom = 0) const;
    // The region objects of a region, with handles when selected; the count
    // includes the whole-sheet objects of other regions.
    int DrawRegionMarks(HDC dc, int region, double zoom = 0) const;
    // The region's address marks and watermarks with the current address,
    // then the handles of its selected marks; on the whole sheet (region 4)
    // the panels' marks too. The count is of the region's own marks.
    int DrawPanelAddressMarks(HDC dc, int region, double zoom = 0) const;
    // The panels' address marks and watermarks with the current mail's
    // address on an envelope picture turned by rotation degrees.
    void DrawEnvelopeMarks(HDC dc, int rotation, PERFORATION perforation, double zoom = 0) const;

private:
    double ZoomOr(double zoom) const noexcept { return zoom != 0 ? zoom : m_zoom; }
    std::u16string AddressText(const CDrawObj& mark, int row) const;
    // A panel mark drawn on the whole sheet at its place in the sheet.
    void DrawPanelMarkOnSheet(HDC dc, CDrawObj& mark, double zoom) const;

    MarkScene m_scene;
    double m_zoom;
};
