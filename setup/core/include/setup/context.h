// What the setup works with, handed to every part of it; tests put in their
// own launcher, folders and restart.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "payload/archive.h"
#include "setup/launcher.h"
#include "setup/ostype.h"
#include "setup/setup_log.h"

namespace setup {

struct SetupContext {
    CSetupLog& log;
    // The payloads the setup program carries; nothing when it carries none.
    std::optional<payload::Archive> payloads;
    Launcher& launcher;
    std::string msiexec;      // the installer program
    std::string setupFolder;  // the setup program's folder; the manuals lie in ../Manual
    std::string tempBase;     // below which each install manager makes its staging folder
    OsVersion os;
    std::function<void()> restartSystem;
};

}  // namespace setup
