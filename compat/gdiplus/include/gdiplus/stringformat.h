// How DrawString lays text out in its rectangle.
#pragma once

#include "gdiplus/export.h"
#include "gdiplus/types.h"

namespace Gdiplus {

enum StringAlignment {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    // Lines run top to bottom, one after the other from right to left.
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsNoWrap = 0x1000,
    // Only whole lines that fit the rectangle are drawn.
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

class GDIPLUSCOMPAT_API StringFormat {
public:
    explicit StringFormat(INT formatFlags = 0, WORD language = 0) noexcept;

    // Shared formats: default (wrapping, clipped) and typographic (line
    // limit, no clip, no fit black box).
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

    StringFormat* Clone() const { return new StringFormat(*this); }
    Status GetLastStatus() const noexcept { return Ok; }

    Status SetFormatFlags(INT flags) noexcept;
    INT GetFormatFlags() const noexcept { return m_flags; }
    // Values outside near, centre and far are refused.
    Status SetAlignment(StringAlignment align) noexcept;
    StringAlignment GetAlignment() const noexcept { return m_align; }
    Status SetLineAlignment(StringAlignment align) noexcept;
    StringAlignment GetLineAlignment() const noexcept { return m_lineAlign; }
    Status SetTrimming(StringTrimming trimming) noexcept;
    StringTrimming GetTrimming() const noexcept { return m_trimming; }

private:
    INT m_flags;
    StringAlignment m_align = StringAlignmentNear;
    StringAlignment m_lineAlign = StringAlignmentNear;
    StringTrimming m_trimming = StringTrimmingCharacter;
};

}  // namespace Gdiplus
