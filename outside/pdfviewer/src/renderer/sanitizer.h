// Whether this build runs under the address sanitizer, whose shadow memory
// does not fit under a limit of the address space: such a renderer is held
// to its memory through the sanitizer's own limits instead.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PDFVIEWER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PDFVIEWER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef PDFVIEWER_ADDRESS_SANITIZER
#define PDFVIEWER_ADDRESS_SANITIZER 0
#endif
