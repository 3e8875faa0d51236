// The document's pages and form layouts drawn in the background.
#include "document/fennocdoc.h"

bool CFennocDoc::DrawEnvelopeAsync(HDC dc, UINT pageId, double zoom, ENVELOPCALLBACK callback,
                                   ENVELOPCALL_PARAM param, int mail, bool plainTurn, int rotation,
                                   const void* owner) {
    // Outside variable mail, a nonzero mail picks its page by pattern. Envelope pages always draw
    // page 1. An address list looks the page up in mail 0 and then draws with mail 0. Any other
    // pattern returns false without drawing. Otherwise the page is looked up within the given
    // mail.
    int page = 0;
    if (m_bVariableMail == FALSE && mail != 0) {
        if (m_nDocPattern == DOCPATTERNTYPE_ENVELOPE_PAGES && mail >= 1) {
            page = 1;
        } else if (m_nDocPattern == DOCPATTERNTYPE_ADDRESS_LIST && mail >= 1) {
            page = GetPagePosition(0, pageId).first;
            mail = 0;
        } else {
            return false;
        }
    } else {
        page = GetPagePosition(mail, pageId).first;
    }
    // The same callback is passed in both callback positions. True means the draw was queued, not
    // that it is done.
    Invoker().ZT7_DrawEnvelopAsync(dc, zoom, page, nullptr, callback, param, callback, mail,
                                   plainTurn, rotation, owner);
    return true;
}

// Each attribute of the region is read from the package into a zeroed layout. The paper size is
// always the envelope paper's code, whatever the region.
FORMLAYOUTATTRIBUTE CFennocDoc::ReadFormLayout(REGIONTYPE region) {
    CZT7Invoker& invoker = Invoker();
    FORMLAYOUTATTRIBUTE layout{};
    invoker.ZT7_GetCutRect(region, layout.cutRect);
    invoker.ZT7_GetOffset(region, layout.offset);
    invoker.ZT7_GetPasteRect(region, layout.pasteRect);
    invoker.ZT7_GetPastingType(region, layout.pastingType);
    layout.perforation = invoker.ZT7_GetPerforation();
    layout.paperSize = invoker.ZT7_GetPageSize(MAILPAGETYPE_ENVELOPE).code;
    return layout;
}

bool CFennocDoc::DrawFormLayoutAsync(HDC dc, double zoom, ORIENTATION orientation,
                                     REGIONTYPE firstRegion, REGIONTYPE drawRegion,
                                     FORMLAYOUTCALLBACK callback, FORMLAYOUTCALL_PARAM param,
                                     const void* owner) {
    // REGIONTYPE_OTHER reads both front and back. The whole sheet is read only when it is the
    // region drawn. Regions not read are passed zeroed.
    const bool both = drawRegion == REGIONTYPE_OTHER;
    const FORMLAYOUTATTRIBUTE front = drawRegion == REGIONTYPE_FRONT || both
                                          ? ReadFormLayout(REGIONTYPE_FRONT)
                                          : FORMLAYOUTATTRIBUTE{};
    const FORMLAYOUTATTRIBUTE back = drawRegion == REGIONTYPE_BACK || both
                                         ? ReadFormLayout(REGIONTYPE_BACK)
                                         : FORMLAYOUTATTRIBUTE{};
    const FORMLAYOUTATTRIBUTE wholeSheet = drawRegion == REGIONTYPE_WHOLE_SHEET
                                               ? ReadFormLayout(REGIONTYPE_WHOLE_SHEET)
                                               : FORMLAYOUTATTRIBUTE{};
    Invoker().ZT7_DrawFormLayoutAsync(dc, zoom, 1, orientation, firstRegion, drawRegion, front,
                                      back, wholeSheet, nullptr, callback, param, callback, owner);
    return true;
}
