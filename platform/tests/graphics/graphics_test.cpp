// The graphics-object exports as the invoker calls them, on the real package
// library; package failures come through its injection points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <string>

#include "com/runtime.h"
#include "gdi/desktop.h"
#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "piececore/errors.h"
#include "piececore/graphics.h"
#include "piececore/package.h"
#include "platform_env.h"
#include "testsupport/freshprocess.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kInvalidArgument;
using piececore_test::kNoError;
using piececore_test::kNotFound;
using piececore_test::kPackageFailure;
using piececore_test::TakeError;

// Maps null to "<null>" so a check can tell a null string from an empty one;
// StringsThePackageLacks needs this for the text that reads as empty.
std::u16string Text(const WCHAR* text) {
    return text == nullptr ? u"<null>" : std::u16string(text);
}

// A record with its strings, freed as the receiver of a record frees them.
struct Mark {
    // Value-initialized, so all three string pointers start null and freeing a field that was
    // never set does nothing.
    GRAPHICSOBJECTATTRIBUTE r{};
    Mark() = default;
    // A copy would free the same strings a second time, so copying is deleted.
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;
    ~Mark() {
        std::free(r.text);
        std::free(r.prefix);
        std::free(r.suffix);
    }
};

// A date mark on the back with a value in every field.
void FillMark(GRAPHICSOBJECTATTRIBUTE& r) {
    // 999 acts as a marker: AddGraphicsObject replaces it with the package's id, and tests check
    // that the id is no longer 999, or is still 999 after a failed add.
    r.id = 999;
    r.auxiliary = 7;
    // The date type; the package stores it as kind 7, the type plus 4, as the kinds test requires.
    r.type = GRAPHICSOBJECTTYPE_DATE;
    r.region = REGIONTYPE_BACK;
    r.x = 10.5;
    r.y = 20.25;
    r.width = 30;
    r.height = 40;
    // The last component, none, is 1 here; the package holds it as -1, just as it holds the font's
    // bold and underline flags.
    r.fillColor = {0x80, 1, 2, 3, 1};
    r.penColor = {0xFF, 0, 0, 0xFF, 0};
    const double matrix[] = {1, 0.5, -0.5, 1, 12, -3};
    std::copy(std::begin(matrix), std::end(matrix), r.matrix);
    // Pen width is not scaled by the display resolution: 3 reads back as 3 at 144.
    r.penWidth = 2.5;
    r.lineStyle = LINEDASHTYPE_LONG_DASH;
    // Five characters and a terminator, well inside the 32-character face field.
    wcscpy_s(r.font.faceName, std::size(r.font.faceName), u"Serif");
    r.font.size = 14;
    r.font.color = {0xFF, 9, 8, 7, 0};
    r.font.bold = 1;
    r.font.underline = 1;
    r.horizontalAlignment = 2;
    r.verticalAlignment = 1;
    // Strings are made with _wcsdup so that Mark's destructor can free them with std::free.
    r.text = _wcsdup(u"Mail 1");
    // Neither written nor read by the platform, so ExpectSameMark leaves it out.
    r.transparency = 200;
    r.prefix = _wcsdup(u"No. ");
    r.suffix = _wcsdup(u"!");
}

void ExpectSameColor(const DRAWCOLOR& a, const DRAWCOLOR& b) {
    // All five components are compared, none included.
    EXPECT_EQ(a.alpha, b.alpha);
    EXPECT_EQ(a.red, b.red);
    EXPECT_EQ(a.green, b.green);
    EXPECT_EQ(a.blue, b.blue);
    EXPECT_EQ(a.none, b.none);
}

// Every field the platform reads and writes (not the id, transparency).
void ExpectSameMark(const GRAPHICSOBJECTATTRIBUTE& a, const GRAPHICSOBJECTATTRIBUTE& b) {
    // Position and size use a 1e-9 tolerance because they go through the display-resolution
    // conversion; the matrix, pen width and font values are compared exactly.
    EXPECT_EQ(a.auxiliary, b.auxiliary);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.region, b.region);
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.width, b.width, 1e-9);
    EXPECT_NEAR(a.height, b.height, 1e-9);
    ExpectSameColor(a.fillColor, b.fillColor);
    ExpectSameColor(a.penColor, b.penColor);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.matrix[i], b.matrix[i]) << i;
    EXPECT_EQ(a.penWidth, b.penWidth);
    EXPECT_EQ(a.lineStyle, b.lineStyle);
    EXPECT_EQ(std::u16string(a.font.faceName), std::u16string(b.font.faceName));
    EXPECT_EQ(a.font.size, b.font.size);
    ExpectSameColor(a.font.color, b.font.color);
    EXPECT_EQ(a.font.bold, b.font.bold);
    EXPECT_EQ(a.font.italic, b.font.italic);
    EXPECT_EQ(a.font.underline, b.font.underline);
    EXPECT_EQ(a.horizontalAlignment, b.horizontalAlignment);
    EXPECT_EQ(a.verticalAlignment, b.verticalAlignment);
    EXPECT_EQ(a.vertical, b.vertical);
    EXPECT_EQ(Text(a.text), Text(b.text));
    EXPECT_EQ(Text(a.prefix), Text(b.prefix));
    EXPECT_EQ(Text(a.suffix), Text(b.suffix));
}

// The package library's own view of a collection.
IGraphicsCollectionPtr Collection(REGIONTYPE region) {
    IGraphicsHostPtr list;
    IGraphicsCollectionPtr collection;
    EXPECT_EQ(GetCurrentDocument()->GetFormImages(&list), S_OK);
    // Front goes to GetFrontGraphics and any other region to GetBackGraphics.
    EXPECT_EQ(region == REGIONTYPE_FRONT ? list->GetFrontGraphics(&collection)
                                         : list->GetBackGraphics(&collection),
              S_OK);
    return collection;
}

IGraphicsObjectPtr Stored(REGIONTYPE region, LONG index) {
    IGraphicsObjectPtr object;
    // The index follows the collection's order; in these tests the n-th object added to a region
    // sits at index n.
    EXPECT_EQ(Collection(region)->GetObject(index, &object), S_OK);
    return object;
}

template <typename Part>
com::ptr<Part> StoredPart(REGIONTYPE region, LONG index) {
    com::ptr<Part> part;
    // Queries the stored object for one of its interfaces, such as IGraphicsShape or
    // IGraphicsText.
    EXPECT_EQ(Stored(region, index).QueryInterface(part), S_OK);
    return part;
}

PKGFONT StoredFont(REGIONTYPE region, LONG index, std::u16string& face) {
    PKGFONT font{};
    EXPECT_EQ(StoredPart<IGraphicsText>(region, index)->GetFont(&font), S_OK);
    // The face is copied before CoTaskMemFree releases the package's string, so callers use face
    // and never the returned font's face pointer.
    face = Text(font.face);
    CoTaskMemFree(font.face);
    return font;
}

using GraphicsTest = piececore_test::PackageTest;

// Adds a full date mark to the back and checks the package's form of each value before reading the
// mark back. Flags become -1 when set and 0 when clear: fill none 1 gives -1, bold 1 gives -1,
// italic 0 gives 0, underline 1 gives -1. The record's vertical stays 0, since FillMark never sets
// it, and is stored as writing direction 1.
TEST_F(GraphicsTest, AddedMarkIsStoredInPackageValuesAndReadsBack) {
    Mark mark;
    FillMark(mark.r);
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &mark.r));
    EXPECT_EQ(GetGraphicsObjectCount(REGIONTYPE_BACK), 1);
    EXPECT_EQ(GetGraphicsObjectCount(REGIONTYPE_FRONT), 0);

    const IGraphicsObjectPtr object = Stored(REGIONTYPE_BACK, 0);
    ULONG id = 0;
    LONG kind = 0;
    ASSERT_EQ(object->GetId(&id), S_OK);
    // Add writes the new id back into the caller's record.
    EXPECT_EQ(mark.r.id, id);
    EXPECT_NE(id, 999u);
    ASSERT_EQ(object->GetKind(&kind), S_OK);
    EXPECT_EQ(kind, 7);
    PKGCOLOR fill{};
    IGraphicsColorPtr fillObject;
    ASSERT_EQ(StoredPart<IGraphicsShape>(REGIONTYPE_BACK, 0)->GetFillColor(&fillObject), S_OK);
    ASSERT_EQ(fillObject->GetColor(&fill), S_OK);
    EXPECT_EQ(fill.alpha, 0x80);
    EXPECT_EQ(fill.blue, 3);
    EXPECT_EQ(fill.none, -1);
    std::u16string face;
    const PKGFONT font = StoredFont(REGIONTYPE_BACK, 0, face);
    EXPECT_EQ(face, u"Serif");
    EXPECT_EQ(font.bold, -1);
    EXPECT_EQ(font.italic, 0);
    EXPECT_EQ(font.underline, -1);
    LONG direction = -1;
    ASSERT_EQ(StoredPart<IGraphicsText>(REGIONTYPE_BACK, 0)->GetWritingDirection(&direction), S_OK);
    EXPECT_EQ(direction, 1);

    // Fields the platform does not read keep what the caller's buffer held.
    Mark read;
    // Preset to 77 so that the check after the read shows the export left the field alone.
    read.r.transparency = 77;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 0, &read.r));
    EXPECT_EQ(read.r.id, id);
    ExpectSameMark(read.r, mark.r);
    EXPECT_EQ(read.r.transparency, 77);
    EXPECT_EQ(TakeError(), kNoError);
}

// Set and delete find the object by the record's id, not by index. Once the first object is
// deleted the second moves to index 0, and neither export finds the first id again.
TEST_F(GraphicsTest, SetAndDeleteFindTheObjectById) {
    Mark first;
    Mark second;
    FillMark(first.r);
    FillMark(second.r);
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &first.r));
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &second.r));
    ASSERT_NE(first.r.id, second.r.id);

    second.r.type = GRAPHICSOBJECTTYPE_WATERMARK;  // not written: fixed at creation
    second.r.width = 55;
    // The old string is freed before it is replaced, so Mark frees only the new one.
    std::free(second.r.text);
    second.r.text = _wcsdup(u"changed");
    ASSERT_TRUE(SetGraphicsObjectAttribute(&second.r));
    Mark read;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 1, &read.r));
    EXPECT_EQ(read.r.type, GRAPHICSOBJECTTYPE_DATE);
    EXPECT_EQ(read.r.width, 55);
    EXPECT_EQ(Text(read.r.text), u"changed");

    ASSERT_TRUE(DeleteGraphicsObject(&first.r));
    ASSERT_EQ(GetGraphicsObjectCount(REGIONTYPE_BACK), 1);
    Mark remaining;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 0, &remaining.r));
    EXPECT_EQ(remaining.r.id, second.r.id);

    // first.r still carries the deleted object's id.
    EXPECT_FALSE(SetGraphicsObjectAttribute(&first.r));
    EXPECT_EQ(TakeError(), kNotFound);
    EXPECT_FALSE(DeleteGraphicsObject(&first.r));
    EXPECT_EQ(TakeError(), kNotFound);
    Mark beyond;
    EXPECT_FALSE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 1, &beyond.r));
    // Index 1 is out of range with one object left; only the package category is checked.
    EXPECT_EQ(TakeError().first, ERRCAT_PACKAGE);
}

// Out-of-range record values are stored as 0: line style 12, vertical 2, horizontal alignment 3,
// vertical alignment -1. Raw values written straight into the package read back mapped: line style
// 12 as SOLID, region 9 as OTHER, writing direction 5 as vertical 1, horizontal alignment 7 as 0.
TEST_F(GraphicsTest, ValuesOutsideTheirRangesAreStoredAndReadAsDefaults) {
    Mark mark;
    FillMark(mark.r);
    mark.r.region = REGIONTYPE_FRONT;
    mark.r.lineStyle = static_cast<LINEDASHTYPE>(12);
    mark.r.vertical = 2;
    mark.r.horizontalAlignment = 3;
    mark.r.verticalAlignment = -1;
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_FRONT, &mark.r));

    const IGraphicsObjectPtr object = Stored(REGIONTYPE_FRONT, 0);
    const IGraphicsTextPtr text = StoredPart<IGraphicsText>(REGIONTYPE_FRONT, 0);
    LONG style = -1, direction = -1, horizontal = -1, vertical = -1;
    ASSERT_EQ(object->GetLineStyle(&style), S_OK);
    ASSERT_EQ(text->GetWritingDirection(&direction), S_OK);
    ASSERT_EQ(text->GetHorizontalAlignment(&horizontal), S_OK);
    ASSERT_EQ(text->GetVerticalAlignment(&vertical), S_OK);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(horizontal, 0);
    EXPECT_EQ(vertical, 0);

    // Values stored by another writer.
    ASSERT_EQ(object->SetLineStyle(12), S_OK);
    ASSERT_EQ(object->SetRegion(static_cast<REGIONTYPE>(9)), S_OK);
    ASSERT_EQ(text->SetWritingDirection(5), S_OK);
    ASSERT_EQ(text->SetHorizontalAlignment(7), S_OK);
    // A null face and flags of 1, -1 and 2; only -1 reads as set, so italic becomes 1 while bold
    // and underline become 0, and the color's none of 1 reads as 0.
    const PKGFONT odd{nullptr, 10, {1, 2, 3, 4, 1}, 1, -1, 2};
    ASSERT_EQ(text->SetFont(&odd), S_OK);
    Mark read;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_FRONT, 0, &read.r));
    EXPECT_EQ(read.r.lineStyle, LINEDASHTYPE_SOLID);
    EXPECT_EQ(read.r.region, REGIONTYPE_OTHER);
    EXPECT_EQ(read.r.vertical, 1);
    EXPECT_EQ(read.r.horizontalAlignment, 0);
    EXPECT_EQ(read.r.font.color.none, 0);  // only -1 is off
    EXPECT_EQ(read.r.font.bold, 0);
    EXPECT_EQ(read.r.font.italic, 1);
    EXPECT_EQ(read.r.font.underline, 0);
    EXPECT_EQ(std::u16string(read.r.font.faceName), u"");  // a face never set
}

// Each of the six types from TEXTBLOCK to ADDRESS is stored as kind type + 4 and reads back as the
// same type. The loop uses the type as the index, so it relies on the back starting empty and the
// first type being 0. Types -1 and 6 are refused before anything is added, since the count stays
// 6; kinds 3 and 10, added straight to the package, are refused on read.
TEST_F(GraphicsTest, KindsMapToPackageKindsAndUnknownKindsAreRefused) {
    for (int type = GRAPHICSOBJECTTYPE_TEXTBLOCK; type <= GRAPHICSOBJECTTYPE_ADDRESS; ++type) {
        SCOPED_TRACE(type);
        Mark mark;
        FillMark(mark.r);
        mark.r.type = static_cast<GRAPHICSOBJECTTYPE>(type);
        ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &mark.r));
        LONG kind = 0;
        ASSERT_EQ(Stored(REGIONTYPE_BACK, type)->GetKind(&kind), S_OK);
        EXPECT_EQ(kind, type + 4);
        Mark read;
        ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, type, &read.r));
        EXPECT_EQ(read.r.type, type);
    }
    for (int type : {-1, 6}) {
        SCOPED_TRACE(type);
        Mark mark;
        FillMark(mark.r);
        mark.r.type = static_cast<GRAPHICSOBJECTTYPE>(type);
        EXPECT_FALSE(AddGraphicsObject(REGIONTYPE_BACK, &mark.r));
        EXPECT_EQ(TakeError(), kInvalidArgument);
        EXPECT_EQ(GetGraphicsObjectCount(REGIONTYPE_BACK), 6);
    }
    for (LONG kind : {3, 10}) {
        SCOPED_TRACE(kind);
        IGraphicsObjectPtr object;
        ASSERT_EQ(Collection(REGIONTYPE_FRONT)->AddObject(kind, &object), S_OK);
        Mark read;
        EXPECT_FALSE(GetGraphicsObjectAttribute(REGIONTYPE_FRONT, 0, &read.r));
        EXPECT_EQ(TakeError(), kInvalidArgument);
        ULONG id = 0;
        ASSERT_EQ(object->GetId(&id), S_OK);
        // Deleted by id so the front is empty again and the next kind sits at index 0.
        ASSERT_EQ(Collection(REGIONTYPE_FRONT)->DeleteObject(id), S_OK);
    }
}

// Regions 1, 4 and 5 are refused with kInvalidArgument by every export, the count included, which
// returns 0; set and delete take the region from the record.
TEST_F(GraphicsTest, OnlyFrontAndBackHoldMarks) {
    for (int region : {1, 4, 5}) {
        SCOPED_TRACE(region);
        Mark mark;
        FillMark(mark.r);
        mark.r.region = static_cast<REGIONTYPE>(region);
        EXPECT_FALSE(AddGraphicsObject(mark.r.region, &mark.r));
        EXPECT_EQ(TakeError(), kInvalidArgument);
        EXPECT_EQ(GetGraphicsObjectCount(mark.r.region), 0);
        EXPECT_EQ(TakeError(), kInvalidArgument);
        EXPECT_FALSE(SetGraphicsObjectAttribute(&mark.r));
        EXPECT_EQ(TakeError(), kInvalidArgument);
        EXPECT_FALSE(DeleteGraphicsObject(&mark.r));
        EXPECT_EQ(TakeError(), kInvalidArgument);
        EXPECT_FALSE(GetGraphicsObjectAttribute(mark.r.region, 0, &mark.r));
        EXPECT_EQ(TakeError(), kInvalidArgument);
    }
    EXPECT_EQ(GetGraphicsObjectCount(REGIONTYPE_FRONT) + GetGraphicsObjectCount(REGIONTYPE_BACK),
              0);
}

TEST_F(GraphicsTest, StringsThePackageLacks) {
    IGraphicsObjectPtr object;
    // Kind 4 is the first type's kind, added straight to the package so that its text, prefix,
    // suffix and face are never set.
    ASSERT_EQ(Collection(REGIONTYPE_FRONT)->AddObject(4, &object), S_OK);
    // A null text reads as an empty one; a null prefix or suffix leaves the
    // caller's field.
    Mark read;
    read.r.prefix = _wcsdup(u"caller's");
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_FRONT, 0, &read.r));
    ASSERT_NE(read.r.text, nullptr);
    EXPECT_EQ(Text(read.r.text), u"");
    EXPECT_EQ(Text(read.r.prefix), u"caller's");
    // Mark starts the suffix null, and a null suffix in the package leaves it null.
    EXPECT_EQ(read.r.suffix, nullptr);

    // A face that does not fit the 32-character field.
    com::ptr<IGraphicsText> text;
    ASSERT_EQ(object.QueryInterface(text), S_OK);
    // 31 characters and the terminator fit the 32-character field; 32 do not, and the read fails
    // with the system error ERANGE.
    for (std::size_t length : {31u, 32u}) {
        SCOPED_TRACE(length);
        std::u16string face(length, u'x');
        const PKGFONT font{face.data(), 10, {}, 0, 0, 0};
        ASSERT_EQ(text->SetFont(&font), S_OK);
        Mark mark;
        const bool fits = length < 32;
        EXPECT_EQ(GetGraphicsObjectAttribute(REGIONTYPE_FRONT, 0, &mark.r), fits);
        EXPECT_EQ(TakeError(), fits ? kNoError : ErrorPair(ERRCAT_SYSTEM, ERANGE));
        if (fits) {
            EXPECT_EQ(std::u16string(mark.r.font.faceName), face);
        }
    }
}

// A face that fills its 32-character field without a terminator could not be
// read back: it is refused before anything is added or written.
TEST_F(GraphicsTest, FaceWithoutTerminatorIsRefused) {
    Mark existing;
    FillMark(existing.r);
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &existing.r));
    // The same refused record goes once through add and once through set.
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "add" : "set");
        Mark mark;
        FillMark(mark.r);
        // Set finds the existing mark by this id; for add, the unchanged id shows no object was
        // created.
        mark.r.id = existing.r.id;
        mark.r.width = 55;
        // All 32 characters are 'F', with no room left for a terminator.
        std::fill(std::begin(mark.r.font.faceName), std::end(mark.r.font.faceName), u'F');
        EXPECT_FALSE(add ? AddGraphicsObject(REGIONTYPE_BACK, &mark.r)
                         : SetGraphicsObjectAttribute(&mark.r));
        EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, ERANGE));
        EXPECT_EQ(mark.r.id, existing.r.id);
    }
    // The count of 1 and the unchanged existing mark, whose width is not 55, show that neither
    // path wrote anything.
    EXPECT_EQ(GetGraphicsObjectCount(REGIONTYPE_BACK), 1);
    Mark read;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 0, &read.r));
    ExpectSameMark(read.r, existing.r);

    // 31 characters and the terminator fill the field and read back.
    Mark longest;
    FillMark(longest.r);
    const std::u16string face(31, u'F');
    std::copy(face.begin(), face.end(), longest.r.font.faceName);
    // Index 31 holds the terminator, so the 31 characters fill the field exactly.
    longest.r.font.faceName[31] = 0;
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &longest.r));
    Mark readLongest;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 1, &readLongest.r));
    EXPECT_EQ(std::u16string(readLongest.r.font.faceName), face);
    EXPECT_EQ(TakeError(), kNoError);
}

// The serial read takes its region from serial.attribute.region and its index from the argument,
// reads the object whatever its kind, and leaves serialNumber at 42. The back has no objects, so
// that read fails with a package error and gives no text.
TEST_F(GraphicsTest, SerialNumberReadTakesTheRegionFromTheRecord) {
    Mark text;
    FillMark(text.r);
    text.r.region = REGIONTYPE_FRONT;
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_FRONT, &text.r));

    SERIALNUMBERATTRIBUTE serial{};
    serial.attribute.region = REGIONTYPE_FRONT;
    serial.serialNumber = 42;
    ASSERT_TRUE(GetSerialNumberObjectAttribute(0, &serial));
    EXPECT_EQ(serial.attribute.id, text.r.id);
    EXPECT_EQ(serial.attribute.type, GRAPHICSOBJECTTYPE_DATE);  // read whatever its kind
    EXPECT_EQ(serial.serialNumber, 42);
    // This record is not wrapped in a Mark, so its strings are freed here.
    std::free(serial.attribute.text);
    std::free(serial.attribute.prefix);
    std::free(serial.attribute.suffix);

    SERIALNUMBERATTRIBUTE back{};
    back.attribute.region = REGIONTYPE_BACK;
    EXPECT_FALSE(GetSerialNumberObjectAttribute(0, &back));
    EXPECT_EQ(TakeError().first, ERRCAT_PACKAGE);
    EXPECT_EQ(back.attribute.text, nullptr);
}

// Where a package failure stops each export; each case starts and ends with
// one mark on the back.
TEST_F(GraphicsTest, PackageFailures) {
    Mark existing;
    FillMark(existing.r);
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &existing.r));
    // Selects which export a row calls.
    enum class Call { Add, Set, Delete, Read, Count };
    const struct {
        const char* point;
        Call call;
        ErrorPair error;
    } cases[] = {
        {"GraphicsCollection.AddObject", Call::Add, kPackageFailure},
        // A failed write takes the new object out again; its id is not given.
        {"GraphicsObject.SetMatrix", Call::Add, kPackageFailure},
        {"GraphicsCollection.NewColor", Call::Add, kPackageFailure},
        {"GraphicsText.SetFont", Call::Add, kPackageFailure},
        {"GraphicsText.SetVerticalAlignment", Call::Add, kPackageFailure},
        {"GraphicsObject.GetId", Call::Add, kPackageFailure},
        // The collection's look-up records nothing.
        {"Document.GetFormImages", Call::Add, kNoError},
        {"GraphicsHost.GetBackGraphics", Call::Add, kNoError},
        {"GraphicsCollection.FindObject", Call::Set, kPackageFailure},
        {"GraphicsShape.SetRect", Call::Set, kPackageFailure},
        {"GraphicsCollection.DeleteObject", Call::Delete, kPackageFailure},
        {"GraphicsCollection.GetObject", Call::Read, kPackageFailure},
        {"GraphicsShape.GetRect", Call::Read, kPackageFailure},
        {"GraphicsColor.GetColor", Call::Read, kPackageFailure},
        {"GraphicsText.GetFont", Call::Read, kPackageFailure},
        {"GraphicsText.GetText", Call::Read, kPackageFailure},
        {"GraphicsText.GetSuffix", Call::Read, kPackageFailure},
        {"GraphicsText.GetVerticalAlignment", Call::Read, kPackageFailure},
        {"GraphicsCollection.GetCount", Call::Count, kNoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        Mark mark;
        FillMark(mark.r);
        // Set and Delete aim at the existing mark through its id; Add replaces the id with 999.
        mark.r.id = existing.r.id;
        InjectFailure(c.point, kInjected);
        switch (c.call) {
            case Call::Add:
                mark.r.id = 999;
                EXPECT_FALSE(AddGraphicsObject(REGIONTYPE_BACK, &mark.r));
                // The id is still 999 after the failed add, so no id was handed out.
                EXPECT_EQ(mark.r.id, 999u);
                break;
            case Call::Set:
                EXPECT_FALSE(SetGraphicsObjectAttribute(&mark.r));
                break;
            case Call::Delete:
                EXPECT_FALSE(DeleteGraphicsObject(&mark.r));
                break;
            case Call::Read: {
                Mark read;
                EXPECT_FALSE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 0, &read.r));
                // No string is given by a failed read.
                EXPECT_EQ(read.r.text, nullptr);
                EXPECT_EQ(read.r.suffix, nullptr);
                break;
            }
            case Call::Count:
                // A failing GetCount makes the count read 0 without recording an error.
                EXPECT_EQ(GetGraphicsObjectCount(REGIONTYPE_BACK), 0);
                break;
        }
        EXPECT_EQ(TakeError(), c.error);
        // Clears the injection before the count check and the next row.
        InjectFailure(nullptr, S_OK);
        // One object after every row: a failed add left no new object and a failed delete or set
        // kept the existing one.
        EXPECT_EQ(GetGraphicsObjectCount(REGIONTYPE_BACK), 1);
    }
    // The existing mark is intact.
    Mark read;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 0, &read.r));
    ExpectSameMark(read.r, existing.r);
}

// The rectangle is stored in PIXEL96; the display's resolution is read once
// per process.
void ConvertsTheRectangleAtTheDisplayResolution() {
    // Set before StartPlatform, because the resolution is read once per process.
    gdi::SetDisplayResolution(144);
    ASSERT_NO_FATAL_FAILURE(piececore_test::StartPlatform());
    // No fixture runs here, so the case opens its own package and closes it at the end.
    const PackageHandle handle = CreatePackage();
    ASSERT_NE(handle, nullptr);
    Mark mark;
    FillMark(mark.r);
    // At 144, 30, 60, 90 and 120 become 20, 40, 60 and 80 in PIXEL96, i.e. each value times
    // 96/144.
    mark.r.x = 30;
    mark.r.y = 60;
    mark.r.width = 90;
    mark.r.height = 120;
    mark.r.penWidth = 3;
    mark.r.font.size = 18;
    ASSERT_TRUE(AddGraphicsObject(REGIONTYPE_BACK, &mark.r));
    EXPECT_NE(mark.r.id, 999u);
    const double inPixel96[] = {20, 40, 60, 80};
    // Captured after Add, so the check below shows that Add rewrote the caller's rectangle into
    // PIXEL96.
    const double inRecord[] = {mark.r.x, mark.r.y, mark.r.width, mark.r.height};
    double stored[4] = {};
    ASSERT_EQ(StoredPart<IGraphicsShape>(REGIONTYPE_BACK, 0)
                  ->GetRect(&stored[0], &stored[1], &stored[2], &stored[3]),
              S_OK);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(inRecord[i], inPixel96[i], 1e-9) << i;
        EXPECT_NEAR(stored[i], inPixel96[i], 1e-9) << i;
    }
    Mark read;
    ASSERT_TRUE(GetGraphicsObjectAttribute(REGIONTYPE_BACK, 0, &read.r));
    // The read converts back: 20 times 144/96 gives 30.
    EXPECT_NEAR(read.r.x, 30, 1e-9);
    EXPECT_NEAR(read.r.y, 60, 1e-9);
    EXPECT_NEAR(read.r.width, 90, 1e-9);
    EXPECT_NEAR(read.r.height, 120, 1e-9);
    // Pen width and font size are not converted.
    EXPECT_EQ(read.r.penWidth, 3);
    EXPECT_EQ(read.r.font.size, 18);
    EXPECT_TRUE(ClosePackage(handle));
}

// Links the case name used by RunFreshCase to its function.
const testsupport::FreshCase kGraphicsFreshCases[] = {
    {"GraphicsAtDisplayResolution", &ConvertsTheRectangleAtTheDisplayResolution},
};
// Registration runs at static initialization; the bool only forces the call.
[[maybe_unused]] const bool kGraphicsInChild =
    testsupport::RegisterFreshCase(kGraphicsFreshCases, std::size(kGraphicsFreshCases));

TEST(GraphicsDisplayResolution, RectangleIsConvertedBothWays) {
    std::string output;
    // Runs the registered case by name; its output is printed if it fails.
    EXPECT_TRUE(testsupport::RunFreshCase("GraphicsAtDisplayResolution", output)) << output;
}

// Styles 0 to 7 map to fixed dash values, and -1, 8 and 12 all give zeros. The count matches the
// pattern entries used: style 7 gives 8, 3, 1, 3, 1, 3 with count 6, and styles 4 and 6 give count
// 4.
TEST(LineDashParam, FollowsTheLineStyleTable) {
    const struct {
        int style;
        LINEDASHPARAM param;
    } cases[] = {
        {0, {0, 0, 0, {}, 0}},           {1, {2, 0, 2, {}, 0}},
        {2, {2, 0, 0, {}, 0}},           {3, {1, 0, 0, {}, 0}},
        {4, {5, 0, 0, {8, 3, 8, 3}, 4}}, {5, {3, 0, 0, {}, 0}},
        {6, {5, 0, 0, {8, 3, 1, 3}, 4}}, {7, {5, 0, 0, {8, 3, 1, 3, 1, 3}, 6}},
        {-1, {0, 0, 0, {}, 0}},          {8, {0, 0, 0, {}, 0}},
        {12, {0, 0, 0, {}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        LINEDASHPARAM param;
        // Filled with 0xAB so that a field the call leaves unwritten cannot match the expected
        // zeros.
        std::fill_n(reinterpret_cast<unsigned char*>(&param), sizeof(param), 0xAB);
        GetLineDashParam(c.style, &param);
        EXPECT_EQ(param.dashStyle, c.param.dashStyle);
        // lineCap is 0 for every style.
        EXPECT_EQ(param.lineCap, 0);
        EXPECT_EQ(param.dashCap, c.param.dashCap);
        EXPECT_EQ(param.count, c.param.count);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(param.pattern[i], c.param.pattern[i]) << i;
    }
    // With a null parameter the call must simply return.
    GetLineDashParam(4, nullptr);  // nothing to fill
}

}  // namespace
