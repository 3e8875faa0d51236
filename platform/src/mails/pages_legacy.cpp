// Exports kept for older callers: they accept their arguments and do nothing.
#include "package/packagecontext.h"
#include "piececore/pages.h"

namespace piececore {

namespace {

bool AcceptUnchanged() {
    return true;
}

bool AcceptWithContext() {
    static_cast<void>(EnsurePackageContext());
    return true;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool DrawCover(PackageHandle /*handle*/, int /*page*/, double /*zoom*/, INT_PTR /*target*/,
               int /*reserved*/) {
    return AcceptUnchanged();
}

bool GetContentsImage(PackageHandle /*handle*/, int /*page*/, double /*zoom*/,
                      const WCHAR* /*path*/) {
    return AcceptUnchanged();
}

bool GetCoverImage(PackageHandle /*handle*/, REGIONTYPE /*region*/, double /*zoom*/,
                   const WCHAR* /*path*/) {
    return AcceptUnchanged();
}

bool GetPageAttribute(PageAttributeObj* /*object*/, UINT& /*value*/, NUP& /*nup*/,
                      NUP_DIRECTION& /*direction*/, int& /*number*/,
                      CONTENTSPAGETYPE& /*contentsType*/, INPUTTRAY& /*tray*/) {
    return AcceptUnchanged();
}

bool SetPageAttribute(PageAttributeObj* /*object*/, NUP /*nup*/, NUP_DIRECTION /*direction*/,
                      int /*number*/, CONTENTSPAGETYPE /*contentsType*/, INPUTTRAY /*tray*/) {
    return AcceptUnchanged();
}

bool ClearCover(REGIONTYPE /*region*/) {
    return AcceptWithContext();
}

bool AddTitlePage(int /*value*/) {
    return AcceptWithContext();
}

}  // extern "C"
