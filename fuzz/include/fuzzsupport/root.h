// The machine root of a fuzzing process: a private folder (on /dev/shm when
// there is one, since targets write a file per input) that TOLVANE_ROOT names,
// so that no input touches the real stores; removed when the process exits,
// or by the next process when it did not exit.
#pragma once

#include <filesystem>

namespace fuzzsupport {

// Made on the first call.
const std::filesystem::path& PrivateRoot();

}  // namespace fuzzsupport
