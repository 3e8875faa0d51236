// Relay of the package library's open and save progress to the callbacks
// that the platform attaches around its open and save.
#include <atomic>

#include "pkghost/pkghost.h"

namespace OrvexPackageVqdLib {
namespace {

// The package library may report from a thread of its own.
std::atomic<ProgressCallback> g_openProgress{nullptr};
std::atomic<ProgressCallback> g_saveProgress{nullptr};
int g_attached = 0;

ULONG Relay(const std::atomic<ProgressCallback>& callback, double percent) {
    const ProgressCallback call = callback.load();
    return call != nullptr ? call(percent) : 0;
}

}  // namespace

ULONG AttachEvent(const IPackagePtr& package, ProgressCallback openProgress,
                  ProgressCallback saveProgress) {
    if (!package) return 0;
    g_openProgress = openProgress;
    g_saveProgress = saveProgress;
    g_attached = 1;
    return 1;
}

void DettachEvent(const IPackagePtr& /*package*/) {
    if (g_attached == 0) return;
    g_openProgress = nullptr;
    g_saveProgress = nullptr;
    g_attached = 0;
}

void DebugErrorMessage(long /*code*/) {}

}  // namespace OrvexPackageVqdLib

extern "C" {

ULONG _OpenProgress(double percent) {
    return OrvexPackageVqdLib::Relay(OrvexPackageVqdLib::g_openProgress, percent);
}

ULONG _SaveProgress(double percent) {
    return OrvexPackageVqdLib::Relay(OrvexPackageVqdLib::g_saveProgress, percent);
}

}  // extern "C"
