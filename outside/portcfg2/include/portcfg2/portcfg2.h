// The port library: tells the port text of a printer's port. On Linux a port
// is a CUPS device URI or a virtual printer's configured address.
#pragma once

#include "win32/base.h"

#define PORTCFG2_API __attribute__((visibility("default")))

extern "C" {
// Called first with no buffer to learn the size (needed), then with a buffer of
// that size. status 1: the port is the maker's. From byte offset 4 the buffer
// holds wide text containing "//" followed by the printer's host.
PORTCFG2_API BOOL OrvexGetPortW(const WCHAR* portName, DWORD* status, BYTE* buffer, DWORD size,
                                DWORD* needed);
}
