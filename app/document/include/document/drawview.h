// What a drawing object asks of the view it is edited in: its client
// coordinates, invalidation, and the view's selection of marks. The editing
// view implements it; tests use a fake.
#pragma once

#include <vector>

#include "vqdlib/types.h"
#include "win32/base.h"

class CDrawObj;

class IDrawObjView {
public:
    // Invalidates the client area the object covers; no repaint of its own.
    virtual void InvalidateObject(CDrawObj* object) = 0;
    virtual POINT_2D PageToClientPoint(POINT_2D page) const = 0;
    virtual void ClientToPageRectF(DBLRECT& rect) const = 0;
    // The selected marks, from the head of the selection.
    virtual std::vector<CDrawObj*> GetMarkSelection() const = 0;
    // Selects a mark; without keep, alone.
    virtual void SelectMark(CDrawObj* mark, BOOL keep) = 0;

protected:
    ~IDrawObjView() = default;
};
