// Export macro of the installer layer (a shared library: its handle table is
// one per process).
#pragma once

#define MSICOMPAT_API __attribute__((visibility("default")))
