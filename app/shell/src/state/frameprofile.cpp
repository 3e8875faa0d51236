#include "fennocshell/frameprofile.h"

#include <utility>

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
            return 40001;
        case 262:
            return 128;
        case 263:
            return 129;
        default:
            return 0;
    }
}

unsigned int EnclosureValueId(int code) {
    switch (code) {
        case 1:
            return 392;
        case 5:
            return 393;
        case 9:
            return 390;
        case 13:
            return 391;
        default:
            return 0;
    }
}

unsigned int DuplexValueId(int duplex) {
    switch (duplex) {
        case 0:
            return 387;
        case 1:
            return 388;
        case 2:
            return 389;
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
    return frame.compositionFlag1 ? IDS_PRINTER_BUTTON_FOURTH_FEEDER : IDS_PRINTER_BUTTON;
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
