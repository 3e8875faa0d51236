#include "fennocshell/frameprofile.h"

#include <utility>

#include "document/resourceids.h"

namespace shell {

namespace {

constexpr char16_t kQrSeriesPrefix[] = u"ORVEX VELTRIM QR";

constexpr unsigned int IDS_ENVELOPE_LABEL = 106;
constexpr unsigned int IDS_ENCLOSURE_LABEL = 107;
constexpr unsigned int IDS_DUPLEX_LABEL = 108;

// Value string ids by code; 0 for a code without a value.
unsigned int EnvelopeValueId(int code) {
    switch (code) {
        case 261:
            return IDS_ENVELOPE_233X296;
        case 262:
            return IDS_ENVELOPE_233X391;
        case 263:
            return IDS_ENVELOPE_243X296;
        default:
            return 0;
    }
}

unsigned int EnclosureValueId(int code) {
    switch (code) {
        case 1:
            return IDS_PAPER_LETTER;
        case 5:
            return IDS_PAPER_LEGAL;
        case 9:
            return IDS_PAPER_A4;
        case 13:
            return IDS_PAPER_B5;
        default:
            return 0;
    }
}

unsigned int DuplexValueId(int duplex) {
    switch (duplex) {
        case 0:
            return IDS_DUPLEX_FIRST;
        case 1:
            return IDS_DUPLEX_FIRST + 1;
        case 2:
            return IDS_DUPLEX_FIRST + 2;
        default:
            return 0;
    }
}

std::u16string Joined(const std::u16string& label, unsigned int valueId,
                      const StringSource& strings) {
    return label + u" " + (valueId != 0 ? strings(valueId) : std::u16string());
}

}  // namespace

void ApplyProfile(FrameProfile& frame, const APPPROFILEINFO& profile,
                  std::u16string_view pdfDriverName, const CompositionQuery& query) {
    frame.profile = profile;
    frame.unit = profile.lengthUnit != 0 ? u"inch" : u"mm";
    if (profile.driverName == pdfDriverName) {
        frame.compositionFlag0 = frame.compositionFlag1 = frame.compositionFlag2 = false;
    } else if (!profile.printerName.empty()) {
        const std::optional<int> kind1 = query(1);
        frame.compositionFlag1 = kind1 == 1;
        const std::optional<int> kind0 = query(0);
        frame.compositionFlag0 = kind0.has_value() && *kind0 != 1;
        const std::optional<int> kind2 = query(2);
        frame.compositionFlag2 = kind2 == 1;
    }
    frame.qrSeriesDriver = profile.driverName.starts_with(kQrSeriesPrefix);
    frame.applied = true;
}

unsigned int PrinterButtonTextId(const FrameProfile& frame) noexcept {
    return frame.compositionFlag1 ? IDS_TRAY_4_OPTION : IDS_TRAY_4;
}

StatusTexts MakeStatusTexts(const PAPERSIZE& envelope, const PAPERSIZE& enclosure, int duplex,
                            const StringSource& strings) {
    const std::u16string envelopeLabel = strings(IDS_ENVELOPE_LABEL);
    const std::u16string enclosureLabel = strings(IDS_ENCLOSURE_LABEL);
    const std::u16string duplexLabel = strings(IDS_DUPLEX_LABEL);
    // No enclosure paper yet: the labels without values.
    if (enclosure.height == 0) return {envelopeLabel + u" ", enclosureLabel, duplexLabel};
    return {Joined(envelopeLabel, EnvelopeValueId(envelope.code), strings),
            Joined(enclosureLabel, EnclosureValueId(enclosure.code), strings),
            Joined(duplexLabel, DuplexValueId(duplex), strings)};
}

}  // namespace shell
