// The graphics collections of the current document and the copying of a
// mark's record into a package graphics object and back.
#pragma once

#include "piececore/graphics.h"
#include "vqdlib/vqdlib.h"

namespace piececore {

// The collection of REGIONTYPE_FRONT or _BACK; any other region is (1, 4).
// Null, leaving the error pair as it was, when there is no current document
// or the package fails on the way.
IGraphicsCollectionPtr FindGraphicsCollection(REGIONTYPE region);

// Writes everything but the kind and the id, after converting the record's
// rectangle to PIXEL96 in place. A face field without its terminator is
// refused before anything is written: (6, ERANGE). A failing call stops the
// write, with what was set left in the object: (7, result), false.
bool WriteGraphicsRecord(GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object);

// Reads the common and text parts; the strings are given to the record only
// when the whole read succeeds. Package kind outside 4 to 9: (1, 4); a face
// name longer than the face field: (6, ERANGE).
bool ReadGraphicsRecord(GRAPHICSOBJECTATTRIBUTE& record, IGraphicsObject& object);

// The package kind of a record kind; false outside 0 to 5.
bool PackageKind(int type, LONG& kind);

}  // namespace piececore
