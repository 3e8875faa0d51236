// Failure injection for tests (absent from release builds, where
// TOLVANE_RELEASE is defined). A test arms a named point; the library fails
// (or stops) there once the point has been passed `after` times, and the
// point is then disarmed.
//
// Points:
//   "<Interface>.<Operation>" every operation of an interface, by the names
//                  of the headers without the leading I, e.g. "Mail.AddPage",
//                  "PdfSourceList.AddSource", "GraphicsText.SetFont";
//   "open.read"    reading the package file, once per open;
//   "open.load"    each table read into memory (eight per open);
//   "open.budget"  the read's time budget, checked every few thousand steps
//                  of SQLite (so only in a file of many rows): spent;
//   "save.write"   each part written to the temporary file (seven per save:
//                  settings, sources, pages, trays, form images, CSV,
//                  graphics);
//   "save.sync"    flushing the temporary file to the disk;
//   "save.rename"  putting the temporary file in place of the target.
#pragma once

#include "vqdlib/export.h"
#include "vqdlib/fwd.h"

#ifndef TOLVANE_RELEASE
extern "C" {
// The point fails with code. A null operation disarms every point.
VQDLIB_API void VqdLibInjectFailure(const char* operation, HRESULT code, int after);
// The process stops itself (SIGSTOP) at the point, so a test can kill it
// there.
VQDLIB_API void VqdLibInjectStop(const char* operation, int after);
}
#endif
