// Export macro of the spooler layer (a shared library: one printer-handle
// registry and one set of loaded printer drivers per process).
#pragma once

#define SPOOLER_API __attribute__((visibility("default")))
