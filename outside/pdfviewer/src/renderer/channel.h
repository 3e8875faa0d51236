// Records sent whole over a socket of packets, with at most one descriptor
// beside them.
#pragma once

#include <chrono>
#include <cstddef>

#include "win32/unique_fd.h"

namespace pdfviewer::renderer {

enum class Received { Record, Closed, TimedOut, Failed };

// Sends size bytes at data, and fd when it is not -1. False when the other
// end is gone.
bool SendRecord(int socket, const void* data, std::size_t size, int fd = -1);

// Waits for one record of `least` to `size` bytes into data, at most until
// the deadline (forever without one); its length goes into `length`. A
// record of another size is a failure; a descriptor that comes with it goes
// into fd (or is closed without one).
Received ReceiveRecord(int socket, void* data, std::size_t size, std::size_t least,
                       std::size_t& length, win32::UniqueFd* fd,
                       const std::chrono::steady_clock::time_point* deadline);

}  // namespace pdfviewer::renderer
