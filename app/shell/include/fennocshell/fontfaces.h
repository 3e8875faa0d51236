// The TrueType faces installed (through fontconfig) and the names their
// fonts record for each language, read from the font file's naming table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fennocshell/fontinfo.h"

namespace shell {

struct FontFace {
    std::string family;  // the first family name fontconfig gives, UTF-8
    std::string file;
    int index = 0;  // the face in a font collection
};

// One face per family, sorted by family.
std::vector<FontFace> ListTrueTypeFaces();
// The face that fontconfig names by this family (any language's name).
bool FindFace(const std::u16string& family, FontFace& face);

// The face fontconfig puts in place of a family: the family's own face when
// installed, else its substitute (as a font made by that name would be).
bool FindSubstituteFace(const std::u16string& family, FontFace& face);

// Reads the naming table of the face's font file.
bool LoadNameTable(CFontInfo& info, const FontFace& face);
// Reads the naming table of the face of this name, installed or substituted;
// false for an empty name, or when no font can stand for it.
bool LoadNameTable(CFontInfo& info, const std::u16string& faceName);
// The family name the face is shown by in the language (ShownFamilyName);
// fontconfig's family when its font records none.
std::u16string FamilyName(const FontFace& face, std::uint16_t languageId);

}  // namespace shell
