#include "testsupport/x11tree.h"

namespace testsupport {

bool WithinWindow(Display* display, Window window, Window ancestor) {
    // A window tree is shallow; the bound stops a tree that changes meanwhile.
    constexpr int kDeepest = 64;
    for (int depth = 0; depth < kDeepest && window != None && window != PointerRoot; ++depth) {
        if (window == ancestor) return true;
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
        if (children != nullptr) XFree(children);
        if (window == root) return false;
        window = parent;
    }
    return false;
}

}  // namespace testsupport
