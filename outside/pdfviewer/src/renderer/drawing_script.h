// The sheets' drawing as the renderer receives it: cairo script, written by
// the library's script device for the whole job (each font defined once,
// later sheets using it by name) and fed sheet by sheet to one interpreter.
// What arrives is checked before it is fed: plain ASCII, every string, data
// block and bracket closed within the sheet, no nesting beyond a bound, and
// none of the interpreter's operators that reach files or the job's pages.
#pragma once

#include <cstdint>

namespace pdfviewer::renderer {

// The deepest nesting of procedures, arrays and dictionaries a drawing may
// take.
constexpr int kMaxScriptNesting = 64;

// Raises an Argument failure naming what is wrong with the drawing.
void CheckDrawingScript(const unsigned char* script, std::uint64_t length);

}  // namespace pdfviewer::renderer
