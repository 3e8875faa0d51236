// What the main frame keeps of its document, its profile, its printer and
// its commands' work: the one record that the frame's commands, its layouts
// and the new-document flow read and write.
#pragma once

#include <string>

#include "document/docservices.h"
#include "fennocshell/frameprofile.h"
#include "piececore/addresscsv.h"

namespace shell {

struct FrameContent : FrameProfile {
    // Set while the document holds no content of that kind.
    bool noVariableMail = true;
    bool noEnclosure = true;
    bool noEnvelope = true;
    bool noAddressList = true;
    bool noFormImage = true;
    bool importCancelled = false;
    int editMode = 0;
    // An input method is composing text in a box of the frame.
    bool imeComposing = false;
    bool openCommandActive = false;
    std::u16string variableMailImportPath;
    std::u16string importPath;  // of the enclosure import
    std::u16string envelopeImportPath;
    std::u16string formImageImportPath;
    STRING_CODE addressEncoding = STRING_CODE_ANSI;
    // The chosen printer's spooler status and port.
    DWORD printerStatus = 0;
    std::u16string printerPort;
};

}  // namespace shell
