/*
 * Keeps one cancel callback and its context per thread, set by WatchCancel and asked by
 * CancelAsked.
 */
#include "cancel.h"

namespace pdfviewer::renderer {
namespace {

struct Watch {
    bool (*cancelled)(void*) = nullptr;
    void* context = nullptr;
};

thread_local Watch t_watch;

}  // namespace

void WatchCancel(bool (*cancelled)(void*), void* context) {
    // Without a callback the context is dropped too.
    t_watch = {cancelled, cancelled != nullptr ? context : nullptr};
}

bool CancelWatched() {
    return t_watch.cancelled != nullptr;
}

bool CancelAsked() {
    return t_watch.cancelled != nullptr && t_watch.cancelled(t_watch.context);
}

}  // namespace pdfviewer::renderer
