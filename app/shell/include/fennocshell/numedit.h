// The logic of the ribbon's numeric edits: the whole-number edit, the
// rotation edit stepping by right angles and the length edit that shows
// millimetres or inches and keeps its value in 96-DPI pixels; and the live
// and commit round trip of a typed or spun value through the frame's
// command handler.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <string_view>

namespace shell {

// The spin range of an edit.
struct SpinRange {
    int minimum = 0;
    int maximum = 0;
};

// Whole number clamped to the range; the text becomes the whole number.
double NormalizeWholeText(std::u16string& text, SpinRange range);
// Right angle (0, 90, 180, 270) clamped to the range, shown with the degree
// unit.
int NormalizeAngleText(std::u16string& text, SpinRange range, std::u16string_view degreeUnit);
// The text of a spin step of the rotation edit from the position; the new
// spin position when it wraps.
struct AngleStep {
    int value = 0;
    int position = 0;
};
AngleStep SpinAngle(int position, int delta);

// The length edit's state, set by the frame when it builds the ribbon and
// when the unit changes.
struct UnitLength {
    std::u16string unit;  // u"mm" or u"inch"
    double value = 0;     // 96-DPI pixels
    double minimum = -1;  // -1: no limit on that side
    double maximum = -1;
    int digits = 0;  // spin positions are the value in the unit times 10^digits
    SpinRange spin{-INT_MAX, INT_MAX};

    [[nodiscard]] bool IsInch() const { return !unit.empty() && unit != u"mm"; }
    [[nodiscard]] bool HasRange() const { return minimum != -1 || maximum != -1; }
    // The format of a length in the unit: one decimal for mm, two for inches.
    [[nodiscard]] std::u16string Format() const;
    // A length in 96-DPI pixels as the unit shows it ("-12.5 mm").
    [[nodiscard]] std::u16string Text(double pixels) const;

    // Length in the unit clamped to the range; stores the value and writes
    // the text as "12.5 mm". Returns the length in the unit.
    double NormalizeText(std::u16string& text);
    [[nodiscard]] int ScaleToSpin(double x) const;
    // The spin range from minimum and maximum; a non-empty edit text is
    // written again from the value.
    void UpdateRange(std::u16string& editText);
    // The text committed by a spin step from the position.
    [[nodiscard]] std::u16string SpinText(int position, int delta) const;
};

// The live and commit round trip shared by every copy of an element.
struct LiveCommit {
    static constexpr int kInvalid = -1;
    static constexpr int kNoVerdict = 0;
    static constexpr int kValid = 1;

    std::u16string liveText;
    int validState = kNoVerdict;
    bool live = false;

    // Sends the text live; the handler may mark it valid or invalid. Unless
    // invalid, the text is normalized into editText and sent again, now
    // committed. An invalid verdict leaves editText as it was.
    void Commit(std::u16string_view text, std::u16string& editText,
                const std::function<void(std::u16string&)>& normalize,
                const std::function<void()>& sendCommand);
};

}  // namespace shell
