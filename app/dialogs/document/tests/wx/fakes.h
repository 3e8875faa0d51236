// The trays a tray settings dialog opens with.
#pragma once

#include <array>
#include <string>

#include "dialogs/traysettings.h"

namespace fakes {

// Only EnvelopeTray and EnclosurePageTray give values the tests set. ReadComposition fails for
// every printer, and the document has one-sided enclosures and enclosure tray 0.
class TraySource final : public dialogs::ITraySource {
public:
    std::u16string PdfDriverName() const override { return u"PDF Driver"; }
    bool ReadComposition(const std::u16string& /*printer*/, PrinterComposition /*kind*/,
                         int& /*value*/) override {
        return false;
    }
    bool HasDocument() const override { return true; }
    int EnvelopeTray() override { return envelopeTray; }
    int EnclosurePageTray(int page) override {
        // Pages 1 to 6 map to sheetTrays[0] to [5]; any other page gives -1 instead of letting
        // at() throw.
        return page >= 1 && page <= 6 ? sheetTrays.at(page - 1) : -1;
    }
    bool EnclosuresTwoSided() const override { return false; }
    int DocumentEnclosureTray() const override { return 0; }

    int envelopeTray = 4;
    std::array<int, 6> sheetTrays{1, 1, 1, 1, 1, 1};
};

}  // namespace fakes
