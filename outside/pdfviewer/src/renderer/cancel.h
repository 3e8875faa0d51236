// The cancel watch of a thread: what a wait of that thread for a renderer
// asks while it waits, so that a drawing nobody will see ends at once.
#pragma once

#include <chrono>

namespace pdfviewer::renderer {

// How often a watched wait asks whether it is cancelled.
constexpr std::chrono::milliseconds kCancelPoll{20};

// The watch of the calling thread: cancelled(context) is asked from its
// waits for a renderer; null cancelled ends the watch.
void WatchCancel(bool (*cancelled)(void*), void* context);
// Whether the calling thread has a watch.
bool CancelWatched();
// Whether the calling thread's watch says its work is cancelled.
bool CancelAsked();

}  // namespace pdfviewer::renderer
