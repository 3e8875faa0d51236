// Kelvo_Get, Kelvo_SetInt and Kelvo_SetString.
#include "driver_area.h"
#include "params.h"
#include "state.h"

using namespace printopts;

namespace {

// Whether the record has a DEVMODE whose fields may be touched; records
// (9, 2) when it has none.
bool HasDevMode(const PRINTER_INFO_2W* info) {
    // A null record, a null DEVMODE, or one shorter than the standard part records the no-DEVMODE
    // pair.
    if (info == nullptr || !HoldsStandardFields(info->pDevMode)) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_DEVMODE);
        return false;
    }
    return true;
}

bool Run(std::unique_ptr<PrintParam> param) {
    // A null object means an id that MakeIntParam does not accept.
    if (!param) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_BAD_VALUE);
        return false;
    }
    return ApplyParam(*param);
}

}  // namespace

extern "C" {

void Kelvo_Get(PRINTER_INFO_2W* info, KELVOSETTINGS* out) {
    // A null info or out returns without recording anything; only a missing or short DEVMODE
    // records (9, 2).
    if (info == nullptr || out == nullptr || !HasDevMode(info)) return;
    const DEVMODEW& dm = *info->pDevMode;
    *out = KELVOSETTINGS{};
    out->dmOrientation = dm.dmOrientation;
    out->dmPaperSize = dm.dmPaperSize;
    out->dmPaperLength = dm.dmPaperLength;
    out->dmPaperWidth = dm.dmPaperWidth;
    out->dmScale = dm.dmScale;
    out->dmCopies = dm.dmCopies;
    out->dmDefaultSource = dm.dmDefaultSource;
    out->dmDuplex = dm.dmDuplex;
    out->dmCollate = dm.dmCollate;
    out->dmMediaType = dm.dmMediaType;
}

bool Kelvo_SetInt(PRINTER_INFO_2W* info, UINT paramId, UINT value) {
    // The string id and ids above the last integer id are refused before the record is looked at;
    // the ids in between are checked again by MakeIntParam.
    if (paramId == KELVOPARAM_PAPERSIZE_BY_STRING || paramId > KELVOPARAM_COLLATE) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_BAD_VALUE);
        return false;
    }
    return HasDevMode(info) && Run(MakeIntParam(paramId, *info, value));
}

bool Kelvo_SetString(PRINTER_INFO_2W* info, int paramId, const WCHAR* formName) {
    if (paramId != KELVOPARAM_PAPERSIZE_BY_STRING) {
        RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_BAD_VALUE);
        return false;
    }
    return HasDevMode(info) && Run(MakeStringParam(*info, formName));
}

}  // extern "C"
