// Export macro of the device-context layer (a shared library: one handle
// registry per process).
#pragma once

#define GDICOMPAT_API __attribute__((visibility("default")))
