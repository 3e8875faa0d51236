/*
 * Reads, clamps and formats the numbers of spin edits: whole numbers, right angles, and lengths
 * held in 96-dpi pixels but shown in inches or mm. UnitLength keeps the pixel value, its optional
 * limits, the spin range and the shown decimals; NormalizeText and UpdateRange keep the edit text
 * and the value in step. SpinAngle and SpinText turn a spin step into the next value. LiveCommit
 * sends a command twice, first with the raw text as a live test and then with the normalized text.
 */
#include "fennocshell/numedit.h"

#include <algorithm>
#include <cmath>

#include "numtext.h"
#include "piececore/units.h"
#include "win32/text.h"

namespace shell {

namespace {

constexpr double kPixelsPerInch = 96.0;

// A length in pixels as the unit shows it.
double ToUnit(const UnitLength& length, double pixels) {
    return length.IsInch() ? PIXEL96TOINCH(pixels, true) : PIXEL96TOMM(pixels, true);
}

double FromUnit(const UnitLength& length, double inUnit) {
    // An inch is 96 pixels; mm go through the units header's conversion.
    return length.IsInch() ? inUnit * kPixelsPerInch : MMTOPIXEL96(inUnit, true);
}

// 1 to 3 digits scale by 10^digits; any other count scales by 1.
double SpinScale(int digits) {
    switch (digits) {
        case 1:
            return 10.0;
        case 2:
            return 100.0;
        case 3:
            return 1000.0;
        default:
            return 1.0;
    }
}

// Rounded half away from zero and kept within the int range.
int RoundToInt(double x) {
    const double rounded = std::round(x);
    // A NaN fails both tests and gives -INT_MAX; the range is symmetric, so INT_MIN is never
    // returned.
    if (!(rounded > -static_cast<double>(INT_MAX))) return -INT_MAX;
    if (!(rounded < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(rounded);
}

// A limit in the unit, rounded to what the unit shows (0.01 inch, 0.1 mm).
double ShownLimit(const UnitLength& length, double pixels) {
    const double step = length.IsInch() ? 100.0 : 10.0;
    // For example, 100 pixels are 1.0416 inch, which the limit shows as 1.04.
    return std::round(ToUnit(length, pixels) * step) / step;
}

}  // namespace

double NormalizeWholeText(std::u16string& text, SpinRange range) {
    double v = ReadLeadingDecimal(text);
    // The maximum is tested first, then the minimum is raised to. For example, "12.7" in the range
    // 0 to 10 gives 10.
    v = v > range.maximum ? range.maximum : std::max(v, static_cast<double>(range.minimum));
    // The text holds the truncated value, while the return keeps the fraction: "7.9" gives the
    // text "7" and returns 7.9.
    text = win32::Format(u"%u", static_cast<unsigned int>(static_cast<std::int64_t>(v)));
    return v;
}

int NormalizeAngleText(std::u16string& text, SpinRange range, std::u16string_view degreeUnit) {
    auto a = static_cast<int>(std::clamp<std::int64_t>(ReadLeadingWhole(text), INT_MIN, INT_MAX));
    // Angles from 360 upward wrap, then the angle snaps up to a quarter turn: 400 becomes 40, then
    // 90. 360 becomes 0, and a negative angle also gives 0.
    if (a >= 360) a %= 360;
    if (a <= 0) {
        a = 0;
    } else if (a <= 90) {
        a = 90;
    } else if (a <= 180) {
        a = 180;
    } else {
        a = 270;
    }
    // The upper bound is never below the minimum, so std::clamp gets a valid range.
    a = std::clamp(a, range.minimum, std::max(range.minimum, range.maximum));
    text = win32::Format(u"%d %s", a, std::u16string(degreeUnit).c_str());
    return a;
}

AngleStep SpinAngle(int position, int delta) {
    const int step = delta < 0 ? -90 : 90;
    int p = position;
    // The position wraps before stepping. For example, 0 stepped down gives {270, 360}, and 270
    // stepped up gives {0, -90}.
    if (step < 0 && p - 90 < 0) p += 360;
    if (step > 0 && p + 90 >= 360) p -= 360;
    return {p + step, p};
}

std::u16string UnitLength::Format() const {
    return IsInch() ? u"%.2f %s" : u"%.1f %s";
}

std::u16string UnitLength::Text(double pixels) const {
    return win32::Format(Format().c_str(), ToUnit(*this, pixels), unit.c_str());
}

// Returns the value in the unit and stores it in pixels; a limit of -1 is not applied.
double UnitLength::NormalizeText(std::u16string& text) {
    double v = ReadLeadingDecimal(text);
    if (HasRange()) {
        const double pixels = FromUnit(*this, v);
        if (maximum != -1 && pixels > maximum) v = ToUnit(*this, maximum);
        // The minimum is tested last, so it wins when both limits apply.
        if (minimum != -1 && pixels < minimum) v = ToUnit(*this, minimum);
    }
    value = FromUnit(*this, v);
    text = win32::Format(Format().c_str(), v, unit.c_str());
    return v;
}

int UnitLength::ScaleToSpin(double x) const {
    return RoundToInt(x * SpinScale(digits));
}

void UnitLength::UpdateRange(std::u16string& editText) {
    const double current = ToUnit(*this, value);
    if (HasRange()) {
        // Spin limits are the shown limits scaled by the digits. For example, 1.04 inch with 2
        // digits gives 104.
        spin = {ScaleToSpin(ShownLimit(*this, minimum)), ScaleToSpin(ShownLimit(*this, maximum))};
    } else {
        spin = {-INT_MAX, INT_MAX};
    }
    // An empty edit stays empty, so no value appears in it.
    if (editText.empty()) return;
    // The value keeps the decimals its unit shows: two for inches.
    editText = win32::Format(IsInch() ? u"%.2f" : u"%.1f", current);
    // Normalizing clamps the rewritten text to the limits and stores the value back in pixels.
    NormalizeText(editText);
}

std::u16string UnitLength::SpinText(int position, int delta) const {
    // The sum is taken in 64 bits, so a step at INT_MAX does not overflow before the clamp.
    const std::int64_t c = std::clamp<std::int64_t>(std::int64_t{position} + delta, spin.minimum,
                                                    std::max(spin.minimum, spin.maximum));
    // "%f" writes six decimals. For example, position 123, delta 1 and 2 digits give "1.240000".
    return win32::Format(u"%f", static_cast<double>(c) / SpinScale(digits));
}

void LiveCommit::Commit(std::u16string_view text, std::u16string& editText,
                        const std::function<void(std::u16string&)>& normalize,
                        const std::function<void()>& sendCommand) {
    liveText = text;
    // The first send is the live test: its handler can tell the passes apart by 'live' and reject
    // the text by setting validState.
    validState = kNoVerdict;
    live = true;
    sendCommand();
    live = false;
    // A rejected text leaves editText as it was and sends no second command.
    if (validState == kInvalid) return;
    std::u16string committed(text);
    // An empty text is committed as empty and is not normalized.
    if (!committed.empty()) normalize(committed);
    editText = committed;
    sendCommand();
}

}  // namespace shell
