/*
 * Builds the three status texts for envelope, enclosure and duplex, each a label string followed
 * by a space and a value string, with every string fetched by id through the StringSource
 * callback. Numeric codes map to value ids through the switches below; an unknown code maps to 0
 * and gives the label with no value. The file also holds two small lookups: the length unit's name
 * and the printer button's text id.
 */
#include "fennocshell/frameprofile.h"

#include <utility>

#include "document/resourceids.h"

namespace shell {

namespace {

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

// Duplex 0, 1 and 2 use three consecutive ids starting at IDS_DUPLEX_FIRST.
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
    // The space is kept even with no value, so an unknown code gives the label followed by a
    // trailing space.
    return label + u" " + (valueId != 0 ? strings(valueId) : std::u16string());
}

}  // namespace

std::u16string UnitName(int lengthUnit) {
    // Any nonzero unit reads as inches, and zero as millimetres.
    return lengthUnit != 0 ? u"inch" : u"mm";
}

unsigned int PrinterButtonTextId(bool fourthFeeder) noexcept {
    return fourthFeeder ? IDS_TRAY_4_OPTION : IDS_TRAY_4;
}

StatusTexts MakeStatusTexts(const PAPERSIZE& envelope, const PAPERSIZE& enclosure, int duplex,
                            const StringSource& strings) {
    const std::u16string envelopeLabel = strings(IDS_ENVELOPE_LABEL);
    const std::u16string enclosureLabel = strings(IDS_ENCLOSURE_LABEL);
    const std::u16string duplexLabel = strings(IDS_DUPLEX_LABEL);
    // No enclosure paper yet: the labels without values.
    if (enclosure.height == 0) return {envelopeLabel + u" ", enclosureLabel, duplexLabel};
    // Each part looks up its own value, so one unknown code blanks only that part.
    return {Joined(envelopeLabel, EnvelopeValueId(envelope.code), strings),
            Joined(enclosureLabel, EnclosureValueId(enclosure.code), strings),
            Joined(duplexLabel, DuplexValueId(duplex), strings)};
}

}  // namespace shell
