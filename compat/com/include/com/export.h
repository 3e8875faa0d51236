// Export macro of the COM layer (a shared library: one class registry and one
// task allocator per process).
#pragma once

#define COMCOMPAT_API __attribute__((visibility("default")))
