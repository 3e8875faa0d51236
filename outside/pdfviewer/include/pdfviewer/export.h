// Export macro of the PDF viewer library.
#pragma once

#define AVSPDFVIEWER_API __attribute__((visibility("default")))
