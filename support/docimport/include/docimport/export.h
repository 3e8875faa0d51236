// Export macro of the document converter library.
#pragma once

#define DOCIMPORT_API __attribute__((visibility("default")))
