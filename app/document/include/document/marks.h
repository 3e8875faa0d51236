// The marks the user places on the envelope: address block, date, page
// number, serial number and watermark, each a text block with its own kind,
// default text and default style; the page and serial numbers carry
// numbering values in their records, which nothing here interprets.
#pragma once

#include <memory>

#include "document/drawtext.h"

class CDrawAddressMark : public CDrawTextBlock {
public:
    CDrawAddressMark();
    explicit CDrawAddressMark(const GRAPHICSOBJECTATTRIBUTE& record);
    GRAPHICSOBJECTTYPE GetKind() const override { return GRAPHICSOBJECTTYPE_ADDRESS; }
    // A 140 x 30 mm box (30 x 140 mm for vertical text, which then becomes
    // horizontal), a 16-point face at 96 DPI, opaque black text, no fill and
    // no outline, left and middle.
    void InitDefaults() override;
    std::unique_ptr<CDrawObj> Clone() const override;
};

class CDrawDateMark : public CDrawTextBlock {
public:
    // Shows today's short date.
    CDrawDateMark();
    explicit CDrawDateMark(const GRAPHICSOBJECTATTRIBUTE& record);
    GRAPHICSOBJECTTYPE GetKind() const override { return GRAPHICSOBJECTTYPE_DATE; }
    // The text block's, with a 10-point face, no fill and no outline.
    void InitDefaults() override;
    std::unique_ptr<CDrawObj> Clone() const override;
};

class CDrawWaterMark : public CDrawTextBlock {
public:
    CDrawWaterMark();
    explicit CDrawWaterMark(const GRAPHICSOBJECTATTRIBUTE& record);
    GRAPHICSOBJECTTYPE GetKind() const override { return GRAPHICSOBJECTTYPE_WATERMARK; }
    // A 140 x 30 mm box as the address block's, a 64-point face, red text
    // at half transparency, no fill and no outline, centred.
    void InitDefaults() override;
    std::unique_ptr<CDrawObj> Clone() const override;
};

class CDrawPageNumber : public CDrawTextBlock {
public:
    CDrawPageNumber();
    explicit CDrawPageNumber(const GRAPHICSOBJECTATTRIBUTE& record);
    GRAPHICSOBJECTTYPE GetKind() const override { return GRAPHICSOBJECTTYPE_PAGENUMBER; }
    // Writes and reads the page-number record (PAGENUMBERATTRIBUTE).
    void GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const override;
    void SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record) override;
    std::size_t GetRecordSize() const override { return kPageNumberRecordSize; }
    // The text block's, without an outline.
    void InitDefaults() override;
    std::unique_ptr<CDrawObj> Clone() const override;

    int GetFirstNumber() const noexcept { return m_nFirstNumber; }
    void SetFirstNumber(int value) noexcept { m_nFirstNumber = value; }
    int GetSecondNumber() const noexcept { return m_nSecondNumber; }
    void SetSecondNumber(int value) noexcept { m_nSecondNumber = value; }
    int GetThirdNumber() const noexcept { return m_nThirdNumber; }
    void SetThirdNumber(int value) noexcept { m_nThirdNumber = value; }

private:
    int m_nFirstNumber = 1;
    int m_nSecondNumber = 1;
    int m_nThirdNumber = 0;
};

// Not copied: its Clone gives null.
class CDrawSerialNumber : public CDrawTextBlock {
public:
    CDrawSerialNumber();
    explicit CDrawSerialNumber(const GRAPHICSOBJECTATTRIBUTE& record);
    GRAPHICSOBJECTTYPE GetKind() const override { return GRAPHICSOBJECTTYPE_SERIALNUMBER; }
    // Writes and reads the serial-number record (SERIALNUMBERATTRIBUTE).
    void GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const override;
    void SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record) override;
    std::size_t GetRecordSize() const override { return kSerialNumberRecordSize; }

    int GetSerialNumber() const noexcept { return m_nSerialNumber; }
    void SetSerialNumber(int value) noexcept { m_nSerialNumber = value; }

private:
    int m_nSerialNumber = 1;
};

// The mark of a record read from the package, of the class its kind names;
// null for a null record or a kind outside 0 to 5. The record is a full
// page-number record as the document reads it (zero-filled, so that the
// tails of every kind are readable); the caller keeps it.
std::unique_ptr<CDrawObj> CreateDrawObjectFromAttribute(const PAGENUMBERATTRIBUTE* record);
