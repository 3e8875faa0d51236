// Leak tracing for the sanitizer build. The leak checker's fast stacks end
// in libraries built without frame pointers (malloc <- g_malloc and
// nothing more); the trace records a full stack for allocations of the
// sizes asked for and, at a leak report, prints each leaked object's bytes
// and that stack. Off unless asked for:
//   TOLVANE_LEAK_TRACE=11,17,30-40      sizes (bytes) whose stacks are kept
//   TOLVANE_LEAK_TRACE_EVERY_MS=5000    also check for leaks while running,
//                                       catching what is unreachable only
//                                       for a moment (what an exit may meet)
#pragma once

namespace testsupport {

// Starts the trace when TOLVANE_LEAK_TRACE asks for it; false when it is
// off, malformed, or the program is not built with the address sanitizer.
bool StartLeakTrace();

// How many checks TOLVANE_LEAK_TRACE_EVERY_MS has made so far.
unsigned LeakChecksMade();

}  // namespace testsupport
