// The print command.
#include "fennocshell/commands/framecommands.h"

namespace commands {

// The routine enumerates the target printers, asks the settings once per
// run and reports a failed job itself; a cancelled dialog prints nothing.
BOOL FrameCommands::OnFilePrint() {
    return m_doc.Printing().PrintDocument(m_frame.PrintSettings());
}

}  // namespace commands
