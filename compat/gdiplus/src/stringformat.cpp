/*
 * Holds string layout flags, alignments and trimming, and checks each enum setter against its
 * range. GenericDefault and GenericTypographic return the same shared, read-only format on every
 * call, each built once on first use.
 */
#include "gdiplus/stringformat.h"

namespace Gdiplus {

namespace {

bool KnownAlignment(StringAlignment align) {
    // This relies on near, center and far being contiguous in the enum.
    return align >= StringAlignmentNear && align <= StringAlignmentFar;
}

}  // namespace

// The language argument is not used.
StringFormat::StringFormat(INT formatFlags, WORD /*language*/) noexcept : m_flags(formatFlags) {}

const StringFormat* StringFormat::GenericDefault() {
    static const StringFormat format;
    return &format;
}

const StringFormat* StringFormat::GenericTypographic() {
    // The lambda lets the const static be built with trimming already set: line limit, no clip, no
    // fit black box and no trimming.
    static const StringFormat format = [] {
        StringFormat f(StringFormatFlagsLineLimit | StringFormatFlagsNoClip |
                       StringFormatFlagsNoFitBlackBox);
        f.SetTrimming(StringTrimmingNone);
        return f;
    }();
    return &format;
}

// Flags are stored as given, unchecked.
Status StringFormat::SetFormatFlags(INT flags) noexcept {
    m_flags = flags;
    return Ok;
}

Status StringFormat::SetAlignment(StringAlignment align) noexcept {
    if (!KnownAlignment(align)) return InvalidParameter;
    m_align = align;
    return Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment align) noexcept {
    if (!KnownAlignment(align)) return InvalidParameter;
    m_lineAlign = align;
    return Ok;
}

Status StringFormat::SetTrimming(StringTrimming trimming) noexcept {
    if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) {
        return InvalidParameter;
    }
    m_trimming = trimming;
    return Ok;
}

}  // namespace Gdiplus
