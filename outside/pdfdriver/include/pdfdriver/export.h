// Export macro of the PDF driver's conversion library.
#pragma once

#define PDFDRIVER_API __attribute__((visibility("default")))
