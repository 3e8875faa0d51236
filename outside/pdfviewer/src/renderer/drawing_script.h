// The sheets' own drawing as cairo script: written by the library's script
// device for the whole job (each font defined once, later sheets using it
// by name) and fed sheet by sheet to one interpreter in the renderer.
#pragma once

#include <cstdint>
#include <string>

namespace pdfviewer::renderer {

// The deepest nesting of procedures, arrays and dictionaries a drawing may
// take.
constexpr int kMaxScriptNesting = 64;

// What arrives in the renderer is checked before it is fed: plain ASCII,
// every string, data block and bracket closed within the sheet, no nesting
// beyond the bound, and none of the interpreter's operators that reach
// files or the job's pages. Raises an Argument failure naming what is
// wrong.
void CheckDrawingScript(const unsigned char* script, std::uint64_t length);

// The bytes of the font programs the script defines (the data of its
// type 42 fonts), of a script this process wrote.
std::uint64_t FontProgramBytes(const std::string& script);

// The script device writes a glyph placed off its font's advance as the
// distance in device pixels, and the interpreter reads it in the text's own
// units: the distances are written again in those units. False (the script
// as it was) where the script is not one this can mend for sure: text
// under a turned or unknown matrix, or a font that is not sent whole (its
// glyphs would be drawn as shapes, not text).
bool MendGlyphPlacing(std::string& script);

}  // namespace pdfviewer::renderer
