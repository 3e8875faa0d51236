// What the main frame keeps of its document and its commands' work: the one
// record that the frame's commands, its layouts and the new-document flow
// read and write.
#pragma once

#include <string>

#include "document/docservices.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/frameprofile.h"
#include "piececore/addresscsv.h"

namespace shell {

struct FrameContent {
    bool importCancelled = false;
    // An input method is composing text in a box of the frame.
    bool imeComposing = false;
    std::u16string variableMailImportPath;
    std::u16string importPath;  // of the enclosure import
    std::u16string envelopeImportPath;
    std::u16string formImageImportPath;
    STRING_CODE addressEncoding = STRING_CODE_ANSI;
    // The new-document flow's remembered choices (FlowValue).
    int flowValues[5] = {0, 0, 0, 0, 1};
    // The start page's margin button: the margin left out.
    bool marginOff = false;
    // The transparency preset the selected marks show.
    int checkedPresetId = commands::ID_TRANSPARENCY_DEFAULT;
};

}  // namespace shell
