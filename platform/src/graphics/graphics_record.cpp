// A mark's record against a package graphics object: the values the package
// stores and the two converters.
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <type_traits>

#include "base/errorstate.h"
#include "base/heaptext.h"
#include "base/tasktext.h"
#include "formimages/formimages.h"
#include "graphics/graphics_objects.h"
#include "package/packagecall.h"
#include "piececore/units.h"
#include "win32/text.h"

namespace piececore {

namespace {

// Record kind k is package kind k + 4 both ways, in PackageKind and ReadObjectValues: record kind
// 2 is package kind 6.
constexpr LONG kFirstPackageKind = 4;
// The element count of the face field, so WriteText's copy holds exactly the field and its
// terminator.
constexpr std::size_t kFaceLength = std::extent_v<decltype(DRAWFONTBLOCK::faceName)>;
constexpr LONG kLastRecordKind = GRAPHICSOBJECTTYPE_ADDRESS;
// Writing directions as the package stores them.
constexpr LONG kHorizontalText = 1;
// WriteText stores this for any nonzero record.vertical, and ReadLayout reads anything other than
// kHorizontalText as vertical.
constexpr LONG kVerticalText = 0;

// Used on both write and read, so a style outside the range reads back as 0.
LONG StoredLineStyle(LONG style) {
    return style >= LINEDASHTYPE_SOLID && style <= LINEDASHTYPE_LONG_DASH_DOT_DOT ? style : 0;
}

// Values outside 0 to 2 become 0 both ways: 5 is stored and read as 0.
LONG StoredAlignment(LONG alignment) {
    return alignment >= 0 && alignment <= 2 ? alignment : 0;
}

// Package flags are -1 (true) or 0; only -1 reads as true.
SHORT StoredFlag(BYTE flag) {
    // Any nonzero byte, such as 2, is stored as -1.
    return flag != 0 ? -1 : 0;
}
BYTE RecordFlag(SHORT flag) {
    // A flag written by StoredFlag reads back as 1, whatever nonzero byte it was written from.
    return flag == -1 ? 1 : 0;
}

PKGCOLOR StoredColor(const DRAWCOLOR& color) {
    return {color.alpha, color.red, color.green, color.blue, StoredFlag(color.none)};
}
// Inverse of StoredColor; only the none flag changes form.
DRAWCOLOR RecordColor(const PKGCOLOR& color) {
    return {color.alpha, color.red, color.green, color.blue, RecordFlag(color.none)};
}

// Scales the rectangle; the display's DPI is one inch in display pixels.
void ScaleRect(GRAPHICSOBJECTATTRIBUTE& record, bool toDisplay) {
    const double dpi = MMTOPIXEL96(25.4, true);
    // With an example dpi of 144, writing multiplies by 96/144, so x = 144 becomes 96, and reading
    // multiplies by 1.5.
    const double factor = toDisplay ? dpi / 96.0 : 96.0 / dpi;
    // The record itself changes, so it keeps the scaled rectangle even when a later step fails.
    record.x *= factor;
    record.y *= factor;
    record.width *= factor;
    record.height *= factor;
}

template <typename Part>
bool QueryPart(IGraphicsObject& object, com::ptr<Part>& part) {
    // PackageGave judges the call's result together with the pointer it filled.
    return PackageGave(com::ptr<IGraphicsObject>(&object).QueryInterface(part), part);
}

// A new colour object of the collection holding color.
bool MakeColor(IGraphicsCollection& collection, const DRAWCOLOR& color, IGraphicsColorPtr& out) {
    // The new colour stays in out, owned by the pointer, even when SetColor fails.
    return PackageGave(collection.NewColor(0, &out), out) &&
           PackageOk(out->SetColor(StoredColor(color)));
}

// The colour of a colour object that a getter gave with result.
bool ReadColor(HRESULT result, const IGraphicsColorPtr& object, DRAWCOLOR& out) {
    PKGCOLOR color{};
    // The getter's result is checked first so that a pointer the getter did not fill is never
    // used; out is untouched on failure.
    if (!PackageGave(result, object) || !PackageOk(object->GetColor(&color))) return false;
    out = RecordColor(color);
    return true;
}

bool WriteObjectValues(const GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object) {
    // Elements 0 to 5 go to m11, m12, m21, m22, dx, dy, the order ReadTransform reads back.
    const PKGMATRIX matrix{record.matrix[0], record.matrix[1], record.matrix[2],
                           record.matrix[3], record.matrix[4], record.matrix[5]};
    // Each setter runs only after the one before succeeds; values already set stay on failure.
    return PackageOk(object.SetRegion(StoredRegion(record.region))) &&
           PackageOk(object.SetAuxiliary(record.auxiliary)) &&
           PackageOk(object.SetMatrix(matrix)) && PackageOk(object.SetPenWidth(record.penWidth)) &&
           PackageOk(object.SetLineStyle(StoredLineStyle(record.lineStyle)));
}

bool WriteColors(const GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object,
                 IGraphicsShape& shape) {
    // The colours are made in the collection of the record's region, so a region other than front
    // or back fails here.
    const IGraphicsCollectionPtr collection = FindGraphicsCollection(record.region);
    if (!collection) return false;
    IGraphicsColorPtr fill;
    IGraphicsColorPtr pen;
    // Fill comes before pen: if the pen fails, the shape already has its new fill.
    return MakeColor(*collection, record.fillColor, fill) &&
           PackageOk(shape.SetFillColor(fill.get())) &&
           MakeColor(*collection, record.penColor, pen) && PackageOk(object.SetPenColor(pen.get()));
}

// A face that fills its field to the end, without a terminator, would be
// stored whole and could not be read back into the field: (6, ERANGE).
bool FaceFits(const DRAWFONTBLOCK& font) {
    // A terminator anywhere in the field passes; only a field full to its end is refused.
    if (std::find(std::begin(font.faceName), std::end(font.faceName), u'\0') !=
        std::end(font.faceName)) {
        return true;
    }
    SetLastPlatformError(ERRCAT_SYSTEM, ERANGE);
    return false;
}

bool WriteText(const GRAPHICSOBJECTATTRIBUTE& record, IGraphicsText& text) {
    // Terminated within its field (FaceFits); the package takes a writable copy.
    WCHAR face[kFaceLength];
    std::copy(std::begin(record.font.faceName), std::end(record.font.faceName), face);
    // font points into the local face, which lives only while this function runs.
    const PKGFONT font{face,
                       record.font.size,
                       StoredColor(record.font.color),
                       StoredFlag(record.font.bold),
                       StoredFlag(record.font.italic),
                       StoredFlag(record.font.underline)};
    // Zero is horizontal (1) and any other value vertical (0): vertical = 2 is stored as 0 and
    // reads back as 1.
    const LONG direction = record.vertical == 0 ? kHorizontalText : kVerticalText;
    return PackageOk(text.SetFont(&font)) && PackageOk(text.SetText(record.text)) &&
           PackageOk(text.SetPrefix(record.prefix)) && PackageOk(text.SetSuffix(record.suffix)) &&
           PackageOk(text.SetWritingDirection(direction)) &&
           PackageOk(text.SetHorizontalAlignment(StoredAlignment(record.horizontalAlignment))) &&
           PackageOk(text.SetVerticalAlignment(StoredAlignment(record.verticalAlignment)));
}

bool ReadObjectValues(GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object) {
    LONG kind = 0;
    if (!PackageOk(object.GetKind(&kind))) return false;
    // With kFirstPackageKind 4, kind 3 and any kind above 4 + kLastRecordKind are refused before
    // the record changes.
    if (kind < kFirstPackageKind || kind > kFirstPackageKind + kLastRecordKind) {
        return RefuseArgument();
    }
    // Package kind 4 becomes record kind 0.
    record.type = static_cast<GRAPHICSOBJECTTYPE>(kind - kFirstPackageKind);
    REGIONTYPE region = REGIONTYPE_OTHER;
    if (!PackageOk(object.GetId(&record.id)) ||
        !PackageOk(object.GetAuxiliary(&record.auxiliary)) ||
        !PackageOk(object.GetRegion(&region))) {
        return false;
    }
    record.region = StoredRegion(region);
    return true;
}

bool ReadTransform(GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object) {
    PKGMATRIX matrix{};
    LONG style = 0;
    if (!PackageOk(object.GetMatrix(&matrix))) return false;
    // Read in the same order WriteObjectValues stores them.
    const double elements[] = {matrix.m11, matrix.m12, matrix.m21,
                               matrix.m22, matrix.dx,  matrix.dy};
    std::copy(std::begin(elements), std::end(elements), record.matrix);
    if (!PackageOk(object.GetPenWidth(&record.penWidth)) ||
        !PackageOk(object.GetLineStyle(&style))) {
        return false;
    }
    // A stored style outside the line-style range reads as 0.
    record.lineStyle = static_cast<LINEDASHTYPE>(StoredLineStyle(style));
    return true;
}

bool ReadFont(DRAWFONTBLOCK& block, IGraphicsText& text) {
    PKGFONT font{};
    const HRESULT result = text.GetFont(&font);
    // Taken before the result is checked, so the early return below still frees the string.
    const TaskText face(font.face);  // freed in every case
    if (!PackageOk(result)) return false;
    // Set before the face copy, so a failing copy leaves the block with the new colour.
    block.color = RecordColor(font.color);
    // A face never set reads as an empty one.
    const int copied = wcscpy_s(block.faceName, std::size(block.faceName), face ? face.get() : u"");
    if (copied != 0) {
        SetLastPlatformError(ERRCAT_SYSTEM, static_cast<std::uint32_t>(copied));
        return false;
    }
    block.size = font.size;
    block.bold = RecordFlag(font.bold);
    block.italic = RecordFlag(font.italic);
    block.underline = RecordFlag(font.underline);
    return true;
}

// A run-time heap copy of a package string; a null string stays null unless
// nullAsEmpty.
bool ReadHeapText(IGraphicsText& text, HRESULT (IGraphicsText::*get)(LPWSTR*), bool nullAsEmpty,
                  HeapText& out) {
    TaskText received;
    if (!PackageOk(ReadTaskText([&](WCHAR** string) { return (text.*get)(string); }, received))) {
        return false;
    }
    // A null string gives an empty copy when nullAsEmpty, else true with out left null.
    if (!received) return !nullAsEmpty || CopyHeapText(u"", out);
    return CopyHeapText(received.get(), out);
}

bool ReadLayout(GRAPHICSOBJECTATTRIBUTE& record, IGraphicsText& text) {
    LONG direction = 0;
    LONG horizontal = 0;
    LONG vertical = 0;
    if (!PackageOk(text.GetWritingDirection(&direction))) return false;
    // Each field is written as soon as it is read, so a later failure leaves the earlier fields
    // changed.
    record.vertical = direction == kHorizontalText ? 0 : 1;
    if (!PackageOk(text.GetHorizontalAlignment(&horizontal))) return false;
    record.horizontalAlignment = StoredAlignment(horizontal);
    if (!PackageOk(text.GetVerticalAlignment(&vertical))) return false;
    record.verticalAlignment = StoredAlignment(vertical);
    return true;
}

}  // namespace

bool PackageKind(int type, LONG& kind) {
    // A type of -1 or above kLastRecordKind gives false without touching kind or the error pair.
    if (type < 0 || type > kLastRecordKind) return false;
    kind = kFirstPackageKind + type;
    return true;
}

bool WriteGraphicsRecord(GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object) {
    // Checked before ScaleRect, so a refused face leaves the rectangle as given.
    if (!FaceFits(record.font)) return false;
    ScaleRect(record, false);
    IGraphicsShapePtr shape;
    IGraphicsTextPtr text;
    // Order matters: object values, then the shape's rectangle, then colours from the region's
    // collection, then text; each step runs only if the last one succeeded.
    return WriteObjectValues(record, object) && QueryPart(object, shape) &&
           PackageOk(shape->SetRect(record.x, record.y, record.width, record.height)) &&
           WriteColors(record, object, *shape) && QueryPart(object, text) &&
           WriteText(record, *text);
}

bool ReadGraphicsRecord(GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object) {
    IGraphicsShapePtr shape;
    // The rectangle is read in package units and converted only at ScaleRect below.
    if (!ReadObjectValues(record, object) || !QueryPart(object, shape) ||
        !PackageOk(shape->GetRect(&record.x, &record.y, &record.width, &record.height)) ||
        !ReadTransform(record, object)) {
        return false;
    }
    IGraphicsColorPtr fill;
    IGraphicsColorPtr pen;
    IGraphicsTextPtr text;
    if (!ReadColor(shape->GetFillColor(&fill), fill, record.fillColor) ||
        !ReadColor(object.GetPenColor(&pen), pen, record.penColor) || !QueryPart(object, text) ||
        !ReadFont(record.font, *text)) {
        return false;
    }
    // Scaled only after the font is read, so a failure earlier leaves the raw rectangle, and a
    // later failure leaves the scaled one.
    ScaleRect(record, true);
    HeapText body;
    HeapText prefix;
    HeapText suffix;
    // The body reads as empty when unset; prefix and suffix stay null.
    if (!ReadHeapText(*text, &IGraphicsText::GetText, true, body) ||
        !ReadHeapText(*text, &IGraphicsText::GetPrefix, false, prefix) ||
        !ReadHeapText(*text, &IGraphicsText::GetSuffix, false, suffix) ||
        !ReadLayout(record, *text)) {
        return false;
    }
    // Ownership moves to the record only now; on any earlier return the HeapText copies are freed.
    record.text = body.release();
    // A null prefix or suffix leaves the record's field as it was.
    if (prefix) record.prefix = prefix.release();
    if (suffix) record.suffix = suffix.release();
    return true;
}

}  // namespace piececore
