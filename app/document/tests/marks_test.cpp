#include "document/marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "document/appresources.h"
#include "drawtest.h"

namespace {

using drawtest::Mm;

// A record as the document reads one from the package: zero-filled, the
// platform's fields written, the strings its own.
struct PackageRecord {
    PAGENUMBERATTRIBUTE full{};
    GRAPHICSOBJECTATTRIBUTE& record = full.attribute;
    explicit PackageRecord(int kind, const char16_t* text = nullptr) {
        record.type = static_cast<GRAPHICSOBJECTTYPE>(kind);
        record.region = REGIONTYPE_FRONT;
        record.id = 12;
        record.x = 5;
        record.y = 6;
        record.width = 100;
        record.height = 40;
        record.matrix[0] = record.matrix[3] = 1;
        record.font.color = {90, 10, 20, 30, 0};
        record.font.size = 20;
        if (text != nullptr) record.text = const_cast<WCHAR*>(text);
    }
};

TEST(Marks, RecordsFromThePackageBecomeMarksOfTheirKind) {
    struct Case {
        int kind;
        std::u16string (*defaultText)();
    };
    const Case cases[] = {
        {GRAPHICSOBJECTTYPE_TEXTBLOCK, [] { return fennoc::LoadAppString(IDS_TEXT_BLOCK_TEXT); }},
        {GRAPHICSOBJECTTYPE_PAGENUMBER, [] { return fennoc::LoadAppString(IDS_PAGE_NUMBER_TEXT); }},
        {GRAPHICSOBJECTTYPE_SERIALNUMBER,
         [] { return fennoc::LoadAppString(IDS_SERIAL_NUMBER_TEXT); }},
        {GRAPHICSOBJECTTYPE_DATE, [] { return fennoc::FormatShortDate(std::time(nullptr)); }},
        {GRAPHICSOBJECTTYPE_WATERMARK, [] { return fennoc::LoadAppString(IDS_MARK_TEXT); }},
        {GRAPHICSOBJECTTYPE_ADDRESS, [] { return fennoc::LoadAppString(IDS_MARK_TEXT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const PackageRecord stored(c.kind);
        // Today's date before and after the mark is made: the day may turn
        // in between.
        const std::u16string before = c.defaultText();
        const std::unique_ptr<CDrawObj> mark = CreateDrawObjectFromAttribute(&stored.full);
        const std::u16string after = c.defaultText();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetKind(), c.kind);
        EXPECT_EQ(mark->GetObjectId(), 12U);
        EXPECT_EQ(mark->GetRegion(), REGIONTYPE_FRONT);
        const auto* text = dynamic_cast<const CDrawTextBlock*>(mark.get());
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->GetText() == before || text->GetText() == after)
            << testing::PrintToString(text->GetText());
        // The package keeps no transparency: the text colour's alpha is it.
        EXPECT_EQ(text->GetTransparency(), 90);
        EXPECT_EQ(text->GetFontBlock().color.alpha, 90);
    }
    const PackageRecord unknown(7);
    EXPECT_EQ(CreateDrawObjectFromAttribute(&unknown.full), nullptr);
    EXPECT_EQ(CreateDrawObjectFromAttribute(nullptr), nullptr);

    // A stored date stays what it was on the day it was placed.
    const PackageRecord dated(GRAPHICSOBJECTTYPE_DATE, u"2001/02/03");
    const auto date = CreateDrawObjectFromAttribute(&dated.full);
    EXPECT_EQ(dynamic_cast<const CDrawDateMark&>(*date).GetText(), u"2001/02/03");
}

// A mark whose box is lower than its font is stored with its text hidden;
// read back and enlarged, its text shows again with its kind's alpha.
TEST(Marks, TextHiddenInATinyBoxShowsAgainWhenEnlargedAfterReopening) {
    CDrawAddressMark address;
    CDrawWaterMark water;
    const struct {
        CDrawTextBlock* mark;
        int alpha;
    } cases[] = {{&address, 255}, {&water, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        c.mark->InitDefaults();
        const DBLRECT large = c.mark->GetRect();
        c.mark->SetRectValues({large.x, large.y, large.width, 2});
        const GraphicsRecordPtr saved = c.mark->WriteAttribute();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->font.color.alpha, 0);  // hidden on screen and in print
        PAGENUMBERATTRIBUTE stored{};
        stored.attribute = *saved;
        const std::unique_ptr<CDrawObj> reopened = CreateDrawObjectFromAttribute(&stored);
        auto* text = dynamic_cast<CDrawTextBlock*>(reopened.get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetFontBlock().color.alpha, 0);
        text->SetRectValues(large);
        EXPECT_EQ(text->GetFontBlock().color.alpha, c.alpha);
        EXPECT_EQ(text->WriteAttribute()->font.color.alpha, c.alpha);
    }
}

TEST(Marks, NumberingValuesTravelInTheRecordTails) {
    PackageRecord numbered(GRAPHICSOBJECTTYPE_PAGENUMBER);
    numbered.full.firstNumber = 4;
    numbered.full.secondNumber = 9;
    numbered.full.thirdNumber = 2;
    const auto page = CreateDrawObjectFromAttribute(&numbered.full);
    const auto& pageNumber = dynamic_cast<const CDrawPageNumber&>(*page);
    EXPECT_EQ(pageNumber.GetFirstNumber(), 4);
    EXPECT_EQ(pageNumber.GetSecondNumber(), 9);
    EXPECT_EQ(pageNumber.GetThirdNumber(), 2);
    const GraphicsRecordPtr written = page->WriteAttribute();
    const auto* tail = reinterpret_cast<const PAGENUMBERATTRIBUTE*>(written.get());
    EXPECT_EQ(tail->firstNumber, 4);
    EXPECT_EQ(tail->secondNumber, 9);
    EXPECT_EQ(tail->thirdNumber, 2);

    PackageRecord serial(GRAPHICSOBJECTTYPE_SERIALNUMBER);
    serial.full.firstNumber = 31;  // the serial-number value lies where the first number does
    const auto mark = CreateDrawObjectFromAttribute(&serial.full);
    EXPECT_EQ(dynamic_cast<const CDrawSerialNumber&>(*mark).GetSerialNumber(), 31);
    const GraphicsRecordPtr serialRecord = mark->WriteAttribute();
    EXPECT_EQ(reinterpret_cast<const SERIALNUMBERATTRIBUTE*>(serialRecord.get())->serialNumber, 31);

    // New marks start at 1, 1, 0 and 1.
    EXPECT_EQ(CDrawPageNumber().GetFirstNumber(), 1);
    EXPECT_EQ(CDrawPageNumber().GetThirdNumber(), 0);
    EXPECT_EQ(CDrawSerialNumber().GetSerialNumber(), 1);
}

// A copy is not in the package until the document adds it: it carries no
// package id, else its changes and its deletion would reach the source.
TEST(Marks, ACloneCarriesEverythingButThePackageId) {
    CDrawAddressMark address;
    address.SetRectValues({0, 0, 0, 0});
    address.InitDefaults();
    address.SetObjectId(7);
    address.SetAuxValue(3);
    address.SetText(u"山田 太郎");
    address.SetPrefix(u"〒");
    address.SetRotation(30);
    drawtest::Page page(50, 50);
    address.DrawContent(page.dc(), 1.5, nullptr);

    const std::unique_ptr<CDrawObj> copy = address.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(address.GetObjectId(), 7U);
    EXPECT_EQ(copy->GetObjectId(), 0U);
    const auto& copied = dynamic_cast<const CDrawAddressMark&>(*copy);
    EXPECT_EQ(copied.GetText(), u"山田 太郎");
    EXPECT_EQ(copied.GetPrefix(), u"〒");
    EXPECT_EQ(copied.GetAuxValue(), 3);
    EXPECT_EQ(copied.GetAngle(), 30);
    EXPECT_EQ(copied.GetZoom(), 1.5);
    EXPECT_EQ(copied.GetRect().width, address.GetRect().width);

    CDrawPageNumber page1;
    page1.SetObjectId(9);
    page1.SetSecondNumber(5);
    const auto pageCopy = page1.Clone();
    EXPECT_EQ(pageCopy->GetObjectId(), 0U);
    EXPECT_EQ(dynamic_cast<const CDrawPageNumber&>(*pageCopy).GetSecondNumber(), 5);
    CDrawDateMark date;
    date.SetObjectId(4);
    EXPECT_EQ(date.Clone()->GetObjectId(), 0U);
    CDrawWaterMark water;
    water.SetObjectId(4);
    EXPECT_EQ(water.Clone()->GetObjectId(), 0U);
    EXPECT_EQ(CDrawSerialNumber().Clone(), nullptr);
}

TEST(Marks, DefaultStyles) {
    CDrawWaterMark water;
    water.SetRectValues({10, 20, 0, 0});
    water.InitDefaults();
    EXPECT_EQ(water.GetRect().x, 10);
    EXPECT_DOUBLE_EQ(water.GetRect().width, Mm(140));
    EXPECT_DOUBLE_EQ(water.GetRect().height, Mm(30));
    const DRAWCOLOR red = water.GetFontBlock().color;
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(red.alpha, 128);
    EXPECT_EQ(water.GetTransparency(), 128);
    EXPECT_NEAR(water.GetFontBlock().size, 64 * 96 / 72.0, 1e-9);
    EXPECT_EQ(water.GetHorzAlign(), 1);
    EXPECT_EQ(water.GetVertAlign(), 1);
    EXPECT_FALSE(water.IsFillOn());
    EXPECT_FALSE(water.IsPenOn());

    // A vertical address block reset to its defaults becomes horizontal in a
    // box 30 mm wide and 140 mm high, turned back to no rotation.
    CDrawAddressMark address;
    address.SetVerticalText(1);
    address.SetRotation(90);
    address.InitDefaults();
    EXPECT_EQ(address.IsVerticalText(), 0);
    EXPECT_DOUBLE_EQ(address.GetRect().width, Mm(30));
    EXPECT_DOUBLE_EQ(address.GetRect().height, Mm(140));
    EXPECT_EQ(address.GetAngle(), 0);
    EXPECT_EQ(address.GetHorzAlign(), 0);
    EXPECT_EQ(address.GetFontBlock().color.alpha, 255);
    EXPECT_EQ(std::u16string(address.GetFontBlock().faceName), u"Microsoft Sans Serif");

    CDrawDateMark date;
    date.InitDefaults();
    EXPECT_NEAR(date.GetFontBlock().size, 10 * 96 / 72.0, 1e-9);
    EXPECT_DOUBLE_EQ(date.GetRect().width, Mm(30));
    EXPECT_FALSE(date.IsFillOn());

    CDrawPageNumber page;
    page.InitDefaults();
    EXPECT_FALSE(page.IsPenOn());
    EXPECT_TRUE(page.IsFillOn());

    CDrawSerialNumber serial;
    CDrawTextBlock block;
    serial.InitDefaults();
    block.InitDefaults();
    EXPECT_TRUE(drawtest::SameFont(serial.GetFontBlock(), block.GetFontBlock()));

    // Faces of a Japanese system.
    fennoc::SetJapaneseSystemLocale(true);
    address.InitDefaults();
    block.InitDefaults();
    fennoc::SetJapaneseSystemLocale(false);
    EXPECT_EQ(std::u16string(address.GetFontBlock().faceName), u"MS Gothic");
    EXPECT_EQ(std::u16string(block.GetFontBlock().faceName), u"MS PGothic");
}

// An address block's default face is 16 points at every display: its size
// is a 96-DPI cell height, made taller on a display of more dots per inch.
TEST(Marks, AddressBlockFontIsSixteenPointsAtEveryDisplayResolution) {
    CDrawAddressMark address;
    address.InitDefaults();
    EXPECT_NEAR(address.GetFontBlock().size, 16 * 96 / 72.0, 1e-9);
    EXPECT_EQ(address.BuildLogFont().lfHeight, std::lround(16 * GetDisplayDpi() / 72.0));
}

}  // namespace
