// The main frame's copy of the application profile and what the frame
// derives from it: the length unit, the printer's composition flags and the
// driver family. The status bar's texts.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "document/docservices.h"
#include "vqdlib/types.h"

namespace shell {

// String ids the frame's profile and status bar show.

struct FrameProfile {
    APPPROFILEINFO profile;
    std::u16string unit = u"mm";
    bool compositionFlag0 = false;
    bool compositionFlag1 = false;
    bool compositionFlag2 = false;
    bool qrSeriesDriver = false;
    bool applied = false;
};

// One composition answer of the printer (kinds 0 to 2); nothing when it
// cannot be read.
using CompositionQuery = std::function<std::optional<int>(int kind)>;

// Takes the document's profile into the frame's copy: the unit, the
// composition flags (cleared for the PDF output driver, kept with no
// printer), the driver family; marks the copy applied.
void ApplyProfile(FrameProfile& frame, const APPPROFILEINFO& profile,
                  std::u16string_view pdfDriverName, const CompositionQuery& query);

// The printer button's text id.
unsigned int PrinterButtonTextId(const FrameProfile& frame) noexcept;

// The three information panes of the status bar, left to right.
struct StatusTexts {
    std::u16string envelope;
    std::u16string enclosure;
    std::u16string duplex;
};

using StringSource = std::function<std::u16string(unsigned int id)>;

StatusTexts MakeStatusTexts(const PAPERSIZE& envelope, const PAPERSIZE& enclosure, int duplex,
                            const StringSource& strings);

}  // namespace shell
