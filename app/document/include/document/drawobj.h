// The base of every object drawn over a page or an envelope area in the
// editing view: the marks and the frames of the form-image regions. It holds
// the object's rectangle (display pixels, page coordinates) and its transform
// (a rotation about the rectangle's centre), its pen and fill, its place in
// the package (object id, region), and what the views and mouse tools do
// with it: the selection frame, hit tests on the body and eight resize
// handles, handle cursors that follow the rotation, moves and resizes that
// keep the opposite handle in place, and the attribute record.
#pragma once

#include <memory>

#include "document/drawrecord.h"
#include "document/drawview.h"
#include "gdi/types.h"
#include "gdiplus/brush.h"
#include "gdiplus/matrix.h"
#include "gdiplus/pen.h"

class CFennocDoc;

// The standard cursors a handle shows.
enum class StandardCursor {
    Arrow,
    SizeAll,
    SizeWE,
    SizeNWSE,
    SizeNS,
    SizeNESW,
};

// Handles are numbered clockwise from the top-left corner of the
// untransformed rectangle; 0 is the body.
constexpr int kBodyHandle = 0;
constexpr int kHandleCount = 8;

class CDrawObj {
public:
    CDrawObj();
    virtual ~CDrawObj();
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    // The record. With *record null the writer allocates one of its class's
    // size (GetRecordSize) with malloc; otherwise it writes into the
    // caller's, which must be that long. The rectangle is written normalised.
    virtual void GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const;
    // Loads the object from a record (null: nothing). The kind is not read,
    // the matrix not rebuilt, strings are copied.
    virtual void SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record);
    // A record written for the package, freed by the rule of its writer;
    // null when no memory is left.
    GraphicsRecordPtr WriteAttribute() const;
    virtual std::size_t GetRecordSize() const { return kShapeRecordSize; }
    // Whether the records this class writes carry strings.
    virtual bool WritesText() const { return false; }
    virtual GRAPHICSOBJECTTYPE GetKind() const { return GRAPHICSOBJECTTYPE_TEXTBLOCK; }

    virtual void InitDefaults();
    // A copy of the object; null for the classes that are not copied.
    virtual std::unique_ptr<CDrawObj> Clone() const;

    // Drawing. DrawContent draws the object itself at a zoom, through the
    // optional extra matrix; Draw draws the selection frame and handles for
    // state 1 or 2, and nothing for any other state.
    virtual void DrawContent(HDC dc, double zoom, const Gdiplus::Matrix* extra);
    void Draw(HDC dc, int state, double zoom) const;
    // The object's matrix, then a uniform scale by the zoom (when not 1),
    // then the extra matrix.
    void ScaleTransform(Gdiplus::Matrix* matrix, double zoom, const Gdiplus::Matrix* extra) const;
    virtual void OnZoomChanged() {}
    double GetZoom() const noexcept { return m_dZoom; }

    // Handles and hit tests. A handle's position (1 to 8; any other number
    // gives (0, 0)) is on the untransformed rectangle, or through the matrix.
    int GetHandleCount() const noexcept { return kHandleCount; }
    POINT_2D GetHandlePos(int handle, BOOL transformed) const;
    StandardCursor GetHandleCursor(int handle) const;
    // The handle (1 to 8) or 0 for the body under a page point, -1 for none.
    int HitTest(POINT_2D point, BOOL withHandles) const;
    // The same with the handles sized in the view's pixels.
    int HitTestInView(POINT_2D point, const IDrawObjView& view, BOOL withHandles) const;
    BOOL IntersectsRect(const RECT& rect) const;

    // Geometry.
    void SetRect(const DBLRECT& rect, BOOL rebuildTransform);
    // SetRect with the object's area invalidated before and after.
    void MoveTo(const DBLRECT& rect, IDrawObjView& view, BOOL rebuildTransform);
    void Offset(double dx, double dy);
    virtual void SetRectValues(const DBLRECT& rect);
    DBLRECT GetRect() const noexcept { return {m_dX, m_dY, m_dWidth, m_dHeight}; }
    DBLRECT GetBoundRect() const;
    DBLRECT GetTransformedBoundRect() const;
    // Width and height clamped by the mark size limits, the top-left corner
    // kept in place on the page.
    void SetWidth(double width);
    void SetHeight(double height);
    // The rectangle that dragging a handle to a point (untransformed frame)
    // makes, clamped by the size limits; anchor gets the opposite handle.
    DBLRECT ComputeResizeRect(const DBLRECT& rect, int handle, POINT_2D point, int* anchor) const;
    // Resizes by dragging a handle to a page point; the opposite handle stays
    // where it was on the page.
    void MoveHandleTo(int handle, POINT_2D point);
    virtual void MoveHandleToInView(int handle, POINT_2D point, IDrawObjView& view);

    // The rotation read from the matrix, whole degrees 0 to 359.
    int GetAngle() const;
    // The matrix of a rotation by degrees about the rectangle's centre.
    void SetRotation(int degrees);
    // After the rectangle changed: the rotation rebuilt about the new centre
    // (a matrix without rotation is left as it is).
    void RecalcTransform();
    void SetMatrix(const double matrix[6]);
    void GetMatrix(double matrix[6]) const;

    // Package place and identity.
    void SetObjectId(UINT id) noexcept { m_nObjectId = id; }
    UINT GetObjectId() const noexcept { return m_nObjectId; }
    void SetAuxValue(int value) noexcept { m_nAuxValue = value; }
    int GetAuxValue() const noexcept { return m_nAuxValue; }
    void SetRegion(int region) noexcept { m_nRegion = region; }
    int GetRegion() const noexcept { return m_nRegion; }
    void SetDocument(CFennocDoc* document) noexcept { m_pDocument = document; }
    CFennocDoc* GetDocument() const noexcept { return m_pDocument; }

    // Pen and fill.
    virtual void SetPenColor(const DRAWCOLOR& color);
    DRAWCOLOR GetPenColor() const;
    virtual void SetFillColor(const DRAWCOLOR& color);
    DRAWCOLOR GetFillColor() const;
    // A width not above 0 is ignored; the pen keeps single precision.
    void SetPenWidth(double width);
    double GetPenWidth() const noexcept { return m_pen.GetWidth(); }
    BOOL IsFillOn() const noexcept { return m_bFillOn; }
    void SetFillOn(BOOL on) noexcept { m_bFillOn = on; }
    BOOL IsPenOn() const noexcept { return m_bPenOn; }
    void SetPenOn(BOOL on) noexcept { m_bPenOn = on; }
    int GetDashStyle() const noexcept { return m_nLineStyle; }
    // The line style and the pen's dashes and caps by its table.
    void SetDashStyle(int lineStyle);

    // Selection and editing; clearing the selection ends editing.
    void SetSelected(BOOL selected) noexcept;
    BOOL IsSelected() const noexcept { return m_bSelected; }
    virtual void BeginEdit(IDrawObjView& view);
    BOOL IsEditing() const noexcept { return m_bEditing; }

protected:
    const Gdiplus::Pen& Pen() const noexcept { return m_pen; }
    const Gdiplus::SolidBrush& FillBrush() const noexcept { return m_fillBrush; }
    // The normalised rectangle with a zero width or height made drawable.
    Gdiplus::RectF DrawableRect() const;
    void SetEditing(BOOL editing) noexcept { m_bEditing = editing; }
    // Stores the zoom of a drawing, telling the object when it changed.
    void NoteZoom(double zoom);

private:
    // The handle's square of the given size around its untransformed
    // position, as a rectangle in page units.
    DBLRECT HandleSquare(int handle, double width, double height) const;
    // Whether a page point lies in a rectangle of the untransformed frame.
    bool ContainsInFrame(const DBLRECT& rect, POINT_2D point) const;
    void ResizeByHandle(int handle, POINT_2D point, IDrawObjView* view);
    void KeepHandleOneWhileSizing(double DBLRECT::*length, double value);

    UINT m_nObjectId = 0;
    int m_nAuxValue = 0;
    Gdiplus::Pen m_selectionPen;
    Gdiplus::SolidBrush m_selectionBrush;
    int m_nHandleWidth = 9;
    int m_nHandleHeight = 9;
    BOOL m_bPenOn = TRUE;
    Gdiplus::Pen m_pen;
    BOOL m_bFillOn = TRUE;
    Gdiplus::SolidBrush m_fillBrush;
    BOOL m_bSelected = FALSE;
    BOOL m_bEditing = FALSE;
    double m_matrix[6] = {1, 0, 0, 1, 0, 0};
    int m_nRegion = 0;
    int m_nLineStyle = 0;
    double m_dZoom = 1.0;
    double m_dX = 0;
    double m_dY = 0;
    double m_dWidth = 0;
    double m_dHeight = 0;
    CFennocDoc* m_pDocument = nullptr;
};
