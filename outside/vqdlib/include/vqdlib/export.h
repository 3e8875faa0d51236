// Export macro of the package library.
#pragma once

#define VQDLIB_API __attribute__((visibility("default")))
