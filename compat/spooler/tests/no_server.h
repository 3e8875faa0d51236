// The spooler tests run with no CUPS server: a name that is no local printer
// may be a queue of a server that cannot be reached, and that is the error.
#pragma once

#include "spooler/printdc.h"

namespace spooler_test {

inline constexpr DWORD kUnknownWithoutServer = RPC_S_SERVER_UNAVAILABLE;

}  // namespace spooler_test
