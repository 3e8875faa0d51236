/*
 * Draws a PaintPlan onto a device context. The plan's kind picks one of the page cache's three
 * drawing calls. If there is no cache, the plan asks only for background, or the cache reports
 * failure, the client area is filled with the view's background colour instead.
 */
#include "gdi/blit.h"
#include "gdi/objects.h"
#include "views/mainviewcore.h"

namespace {

void FillBackground(HDC target, const RECT& client) {
    HBRUSH brush = CreateSolidBrush(kViewBackground);
    FillRect(target, &client, brush);
    // The brush is deleted after each fill so that repeated paints do not keep GDI objects.
    DeleteObject(brush);
}

BOOL DrawPage(HDC target, const RECT& client, const PaintPlan& plan) {
    CPageDrawingManager& cache = *plan.cache;
    switch (plan.draw) {
        case PaintPlan::Draw::EnclosurePage:
            return cache.DrawEnclosurePage(target, client, plan.origin, plan.key, plan.rotation,
                                           plan.mail);
        case PaintPlan::Draw::EnvelopePage:
            return cache.DrawEnvelopePage(target, client, plan.origin, plan.key, plan.rotation,
                                          plan.mail);
        case PaintPlan::Draw::EnvelopeRegion:
            return cache.DrawEnvelopeRegion(target, client, plan.origin, plan.orientation,
                                            plan.region, plan.perforation);
        case PaintPlan::Draw::Background:
            break;
    }
    // Background plans return FALSE so that DrawPaintPlan fills the area.
    return FALSE;
}

}  // namespace

void DrawPaintPlan(HDC target, const RECT& client, const PaintPlan& plan) {
    // A cache that is clearing draws nothing: the background shows instead.
    if (plan.cache == nullptr || DrawPage(target, client, plan) == FALSE) {
        FillBackground(target, client);
    }
}
