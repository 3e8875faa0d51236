// What the mouse tools ask of the editing view they work in and of the
// document behind it. The editing view and the document implement these;
// tests use fakes. Points are client coordinates until converted; page
// coordinates are display pixels at zoom 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/drawview.h"
#include "document/editmode.h"
#include "document/updatehint.h"
#include "vqdlib/types.h"
#include "win32/base.h"

class CDrawObj;

// The document's lists of drawing objects; it owns the objects.
using MarkList = std::vector<std::unique_ptr<CDrawObj>>;

// Key-state bits of a mouse message.
constexpr UINT kMouseShift = 0x0004;
constexpr UINT kMouseControl = 0x0008;

class IToolDocument {
public:
    // The main frame's edit mode.
    virtual EDITMODE GetEditMode() const = 0;
    // Whether the envelope is laid out landscape.
    virtual bool IsLandscape() const = 0;

    // The mark list and the region-frame list, in list order.
    virtual const MarkList& GetMarks() const = 0;
    virtual const MarkList& GetRegionObjects() const = 0;
    // Takes a new mark into the mark list and gives it this document, stores
    // it in the package in the mark's own region (2 or 3), sets the modified
    // flag and sends HINT_OBJECT_CHANGED with it; the mark as placed, or
    // null (and the mark dropped) when no region that keeps marks is edited.
    virtual CDrawObj* AddDrawObject(std::unique_ptr<CDrawObj> mark) = 0;
    // Whether the mark list holds a mark of the same region and auxiliary
    // value (address column) as this one.
    virtual BOOL HasAddressMark(const CDrawObj* mark) const = 0;
    // A mark or region frame the tools moved or sized: a listed mark is
    // written to the package and the document modified; HINT_OBJECT_CHANGED
    // with it in any case.
    virtual void MarkChanged(CDrawObj* object) = 0;
    // Stores a moved or resized region frame's position in the package when
    // its region is the one edited; HINT_OBJECT_CHANGED with it in any case.
    virtual void OnRegionObjectMoved(CDrawObj* frame) = 0;
    // A click or drag of the select tool ended: HINT_SELECTION_CHANGED.
    virtual void SelectionEdited() = 0;

    // The address column chosen in the view's column box and the address
    // row shown; -1 for none.
    virtual int GetAddressColumn() const = 0;
    virtual int GetAddressRow() const = 0;

    // The panel (region 2 or 3) that a point of the whole sheet falls in, and
    // the point in that panel's page; false when it falls in neither. Address
    // blocks placed on the whole sheet are stored in their panel, the only
    // regions whose marks the package keeps.
    virtual bool FindPanelAt(POINT_2D sheetPoint, int& region, POINT_2D& panelPoint) const = 0;

protected:
    ~IToolDocument() = default;
};

class IToolView : public IDrawObjView {
public:
    virtual IToolDocument& GetToolDocument() const = 0;

    virtual POINT ClientToPage(POINT client) const = 0;
    // The page size of a page kind (2 and 3 the panels, 4 the whole sheet)
    // at the view's zoom, and that zoom in percent.
    virtual DBLSIZE GetPageExtent(int pageKind) const = 0;
    virtual int GetZoomPercent() const = 0;

    // The selected region frames (the marks: GetMarkSelection).
    virtual std::vector<CDrawObj*> GetRegionSelection() const = 0;
    // Selects a region frame of the edited region and clears the mark
    // selection.
    virtual void SelectObject(CDrawObj* frame) = 0;
    // Clears every selection (the view's update with HINT_DESELECT_ALL).
    virtual void ClearSelection() = 0;

    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;

    // Refreshes the ribbon's position and size fields from the selection.
    virtual void UpdateGeometryEdits() = 0;
    // The text of an address cell; left unchanged for a cell that does not
    // exist or is empty.
    virtual void GetAddressCellText(int column, int row, std::u16string& text) const = 0;
    // After the rectangle tool placed an address block and started sizing
    // it: repaints at once, clears the view's pending-address-mark flag and
    // shows the mark's ribbon category unless the frame says otherwise.
    virtual void OnMarkPlaced() = 0;

protected:
    ~IToolView() = default;
};
