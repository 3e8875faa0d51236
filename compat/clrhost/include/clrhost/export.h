// Export macro of the runtime-host layer (a shared library: the runtime is
// one per process).
#pragma once

#define CLRHOST_API __attribute__((visibility("default")))
