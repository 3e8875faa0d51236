// Export macro of the drawing-class layer (a shared library).
#pragma once

#define GDIPLUSCOMPAT_API __attribute__((visibility("default")))
