// The guides drawn over envelope pictures: the sheet's outline with its
// tapering flap, translucent bands over what lies outside the panel area,
// two circles, a star and dashed folding lines, the label of an empty panel,
// and the part of a form-layout picture that belongs to the panel shown.
// Everything is measured in zoomed pixels from the page's top-left corner;
// rotations 180 and 270 are the 0 and 90 forms turned about the page centre.
#pragma once

#include <array>

#include <cairo.h>

#include "gdi/types.h"
#include "views/envelopesheet.h"
#include "views/pagepicture.h"

constexpr int kOutlinePointCount = 10;
constexpr int kBandCount = 4;

// A band in whole zoomed pixels.
struct GuideRect {
    int x;
    int y;
    int width;
    int height;
};

class CEnvelopeGuides {
public:
    // The document's envelope sheet code (0: none), the drawing's zoom and
    // the envelope page's size at zoom 1 (portrait: the sheet's width).
    CEnvelopeGuides(PAPERSIZETYPE code, double zoom, DBLSIZE envelopePage);

    std::array<POINT, kOutlinePointCount> GetEnvelopeOutline(int rotation) const;
    // What lies outside the outline on the page filled with the background,
    // as if the picture drawn before had been clipped to the sheet (the
    // device contexts here take no polygon clip).
    void MaskOutsideOutline(HDC dc, int rotation, COLORREF background) const;
    // The outline as a closed polygon, black, one pixel wide.
    void DrawEnvelopeOutline(HDC dc, int rotation) const;
    // Four empty bands for a rotation other than 0, 90, 180 and 270.
    std::array<GuideRect, kBandCount> GetEnvelopeBands(int rotation) const;
    // The bands, cut off at the sheet's outline.
    void DrawEnvelopeBands(HDC dc, int rotation) const;
    // Circles, the star and, but for the long and the wide sheet, the
    // dashed lines along the left edge.
    void DrawEnvelopeMarkers(HDC dc, int rotation) const;
    // The panel's name centred across the page rectangle (zoom 1 pixels).
    void DrawPanelLabel(HDC dc, const DBLRECT& pageRect, int region) const;

    // The page of a region (front or back panel, whole sheet) in pixels at
    // zoom 1, turned for a landscape envelope; 0 x 0 without a sheet code.
    DBLSIZE GetFormLayoutPageSize(int region, ORIENTATION orientation) const;
    // The part of a form-layout picture of the given size that shows the
    // region; all of it for the whole sheet, an empty rectangle (the whole
    // picture) for other regions.
    RECT GetFormLayoutSource(int region, ORIENTATION orientation, int mode, PERFORATION perforation,
                             SIZE picture) const;
    // The region's page filled white at the page origin and, when the
    // picture is ready, its part of the form layout copied there (the back
    // panel of a portrait whole-sheet layout turned by 180 degrees). The
    // picture is the one the cache chose; null draws the white page only.
    void DrawFormLayoutBuffer(HDC target, POINT_2D origin, ORIENTATION orientation, int region,
                              UINT formImageId, int mode, PERFORATION perforation,
                              IPagePicture* picture) const;

private:
    double Px(double millimetres) const;
    void FillCircles(cairo_t* cr, bool landscape) const;
    void FillStar(cairo_t* cr, bool landscape) const;
    // The dashed folding lines along the left edge.
    void StrokeFoldLines(cairo_t* cr, bool landscape) const;
    // The page's size in zoomed pixels in the frame of a rotation.
    DBLSIZE ZoomedPage(int rotation) const;

    PAPERSIZETYPE m_code;
    piececore::EnvelopeSheet m_sheet;
    double m_zoom;
    DBLSIZE m_page;
};
