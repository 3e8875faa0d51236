// Export macro of the package host library.
#pragma once

#define PKGHOST_API __attribute__((visibility("default")))
