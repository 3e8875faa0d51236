// What the invoker's own code reaches inside the singleton: the package
// handle (inside the run lock only), the run lock, the queue and the message
// data objects.
#pragma once

#include "asyncbridge/invoker.h"

namespace asyncbridge {

class InvokerAccess {
public:
    // Runs body() on the calling thread inside the run lock.
    template <class Body>
    static void RunLocked(CZT7Invoker& invoker, Body& body) {
        invoker.StartRun([](void* arg) { (*static_cast<Body*>(arg))(); }, &body);
    }
    // Inside the run lock only.
    static PackageHandle& Package(CZT7Invoker& invoker) { return invoker.m_hPackage; }
    static bool Queue(CZT7Invoker& invoker, void (*run)(void*), void* arg, void (*del)(void*),
                      const void* owner) {
        return invoker.StartThreadRun(run, arg, del, owner);
    }
    static CZT7ProgressData& ProgressData() { return CZT7Invoker::m_progressData; }
};

}  // namespace asyncbridge
