/*
 * Checks and applies the layout length and spine width typed into the frame's edits. Lengths are
 * held as pixel values and compared in display steps, which are tenths of a millimetre or
 * hundredths of an inch. They are compared against each other and against a per-paper limit. A
 * value out of range is replaced and shown through ApplyLayoutLength. Margin commands reach the
 * document only when they change its margin.
 */
#include "fennocshell/flow/layoutlength.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "piececore/units.h"

namespace shell::flow {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Characters of an edit's text read as a number at most.
constexpr std::size_t kMaxNumberText = 64;
// Lengths and steps are taken at most this large, far above every limit, so
// that they count in whole steps.
constexpr double kLargest = 1e9;

// Half away from zero; a zero is never negative, so that it shows as "0.0".
double RoundHalfAway(double value) {
    // For example, 2.5 gives 3 and -2.5 gives -3, while -0.2 gives ceil(-0.7), a negative zero
    // that adding 0.0 turns positive.
    return value > 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5) + 0.0;
}

// The value bounded to the largest length; 0 for no number.
double Bounded(double value) {
    return std::isnan(value) ? 0.0 : std::clamp(value, -kLargest, kLargest);
}

// The leading decimal number of the text, 0 without one.
double ReadLength(const std::u16string& text) {
    // Only leading ASCII is read, at most 64 characters, and strtod takes the number it starts
    // with: "12.5 mm" gives 12.5, and empty text gives 0.
    std::string narrow;
    for (const char16_t c : text) {
        if (c > 0x7F || narrow.size() == kMaxNumberText) break;
        narrow.push_back(static_cast<char>(c));
    }
    return Bounded(std::strtod(narrow.c_str(), nullptr));
}

struct PaperLimit {
    int code;
    double millimetres;
    double inches;
};
constexpr PaperLimit kPaperLimits[] = {
    {1, 476.8, 18.77}, {9, 465.0, 18.31}, {11, 342.0, 13.46}, {13, 409.0, 16.10}};
// Used for any paper code not in the table.
constexpr PaperLimit kDefaultLimit{0, 476.8, 18.77};

}  // namespace

double MaxLayoutLength(int paperCode, bool millimetres) {
    PaperLimit limit = kDefaultLimit;
    for (const PaperLimit& paper : kPaperLimits) {
        if (paper.code == paperCode) limit = paper;
    }
    return millimetres ? limit.millimetres : limit.inches;
}

long long CLayoutLengthCommands::Steps(double length) const {
    // For example, 12.34 mm gives 123.4, which rounds to 123 steps.
    const double steps =
        Millimetres() ? PIXEL96TOMM(length, true) * 10 : PIXEL96TOINCH(length, true) * 100;
    return static_cast<long long>(RoundHalfAway(Bounded(steps)));
}

// Lengths in the unit are display lengths in both units, as the edits show
// them.
double CLayoutLengthCommands::ToPixels(double unitValue) const {
    return MMTOPIXEL96(Millimetres() ? unitValue : unitValue * kMillimetresPerInch, true);
}

void CLayoutLengthCommands::OnLengthEdit(LengthEdit edit, const std::u16string& text, bool live) {
    // Only the layout length edit is guarded: a call for it while one is still running returns at
    // once.
    const bool guarded = edit == LengthEdit::LayoutLength;
    if (guarded && m_bLayoutEditBusy) return;
    if (guarded) m_bLayoutEditBusy = true;
    const double value = ToPixels(ReadLength(text));
    const CFennocDoc* doc = m_frame.Document();
    bool valid = false;
    if (edit == LengthEdit::LayoutLength) {
        // A live edit only validates, while a committed one applies. A value out of range is
        // replaced even while the edit is live.
        valid = ValidateLayoutLengths(edit, !live,
                                      doc != nullptr ? doc->State().m_dSpineWidth : 0.0, value);
    } else {
        // For the spine edit, the layout length compared is reference length 1 when the margin
        // side is 2, and 0 otherwise; without a document it is 0.
        const int reference = doc != nullptr && doc->State().m_nMarginSide == 2 ? 1 : 0;
        const double layout =
            doc != nullptr ? doc->State().m_layoutBlock.referenceLengths[reference] : 0.0;
        valid = ValidateLayoutLengths(edit, !live, value, layout);
    }
    if (live) m_frame.SetValidState(edit, valid);
    if (guarded) m_bLayoutEditBusy = false;
}

bool CLayoutLengthCommands::ValidateLayoutLengths(LengthEdit edit, bool apply, double spineWidth,
                                                  double layoutLength) {
    const bool millimetres = Millimetres();
    const bool layoutEdit = edit == LengthEdit::LayoutLength;
    const CFennocDoc* doc = m_frame.Document();
    const double limit =
        MaxLayoutLength(doc != nullptr ? doc->State().m_layoutBlock.paperCode : 0, millimetres);
    const long long maxSteps =
        static_cast<long long>(RoundHalfAway(limit * (millimetres ? 10 : 100)));
    const long long layoutSteps = Steps(layoutLength);
    // When the layout is shorter than the spine, the edited length is set to the other one,
    // rounded to hundredths in the unit.
    if (layoutSteps < Steps(spineWidth)) {
        const double other = layoutEdit ? spineWidth : layoutLength;
        const double inUnit = millimetres ? PIXEL96TOMM(other, true) : PIXEL96TOINCH(other, true);
        ApplyLayoutLength(edit, true, ToPixels(RoundHalfAway(inUnit / 0.01) * 0.01));
        return false;
    }
    if (layoutSteps > maxSteps) {
        // The layout edit is set to the limit; the spine edit keeps the width typed.
        ApplyLayoutLength(edit, true, layoutEdit ? ToPixels(limit) : spineWidth);
        return false;
    }
    if (apply) ApplyLayoutLength(edit, true, layoutEdit ? layoutLength : spineWidth);
    return true;
}

void CLayoutLengthCommands::ApplyLayoutLength(LengthEdit edit, bool notify, double value) {
    // Without notify the spine width is not passed to the document. The layout length is only
    // stored here, and the text is shown either way.
    CFennocDoc* doc = notify ? m_frame.Document() : nullptr;
    if (edit == LengthEdit::LayoutLength) {
        m_dLayoutLength = value;
    } else {
        m_dSpineWidth = value;
        if (doc != nullptr) doc->SetSpineWidth(value);
    }
    std::u16string text;
    FormatLength(Millimetres() ? TRUE : FALSE, text, value);
    m_frame.ShowLength(edit, m_frame.Unit(), text);
}

void CLayoutLengthCommands::OnMarginToggle() {
    const bool wasOff = m_bMarginOff;
    m_bMarginOff = !m_bMarginOff;
    // The margin goes on exactly when it was off before the toggle.
    ApplyMargin({wasOff ? TRUE : FALSE, m_frame.GalleryLastSelectedItem()});
    m_frame.DispatchPendingExceptMarginToggle();
}

void CLayoutLengthCommands::OnMarginGallery() {
    ApplyMargin({TRUE, m_frame.GalleryLastSelectedItem()});
}

void CLayoutLengthCommands::ApplyMargin(MARGIN margin) {
    CFennocDoc* doc = m_frame.Document();
    if (doc == nullptr) return;
    constexpr unsigned kByte = 0xFF;
    // Only the low byte of each on value is compared, so 0x100 and 0 count as the same.
    const bool sameOn = (static_cast<unsigned>(margin.on) & kByte) ==
                        (static_cast<unsigned>(doc->State().m_margin.on) & kByte);
    if (sameOn && margin.galleryIndex == doc->State().m_margin.galleryIndex) return;
    doc->SetMargin(margin);
}

}  // namespace shell::flow
