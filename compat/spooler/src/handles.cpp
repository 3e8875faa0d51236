/*
 * Hands out printer and port handles as integer ids kept in one process-wide map under a mutex.
 * Each id maps to the name it was opened for and whether that name is a port. A lookup must ask
 * for the right kind, so a port handle asked for as a printer gives nothing. ReleasePrinterHandle
 * erases handles of either kind.
 */
#include "handles.h"

#include <map>
#include <mutex>

namespace spooler {
namespace {

struct OpenHandle {
    std::u16string name;  // printer or port
    bool isPort = false;
};

std::mutex g_handlesMutex;
std::map<std::uintptr_t, OpenHandle> g_open;  // guarded by g_handlesMutex
std::uintptr_t g_next = 1;                    // guarded by g_handlesMutex

HANDLE Register(OpenHandle entry) {
    std::lock_guard lock(g_handlesMutex);
    // Ids start at 1 and only grow, so a released id is not handed out again.
    const std::uintptr_t id = g_next++;
    g_open.emplace(id, std::move(entry));
    return reinterpret_cast<HANDLE>(id);
}

std::optional<std::u16string> NameOf(HANDLE handle, bool isPort) {
    std::lock_guard lock(g_handlesMutex);
    const auto it = g_open.find(reinterpret_cast<std::uintptr_t>(handle));
    // A released or unknown handle gives nullopt, and so does a handle of the other kind.
    if (it == g_open.end() || it->second.isPort != isPort) return std::nullopt;
    return it->second.name;
}

}  // namespace

HANDLE RegisterPrinterHandle(std::u16string printerName) {
    return Register({std::move(printerName), false});
}

HANDLE RegisterPortHandle(std::u16string portName) {
    return Register({std::move(portName), true});
}

std::optional<std::u16string> PrinterOfHandle(HANDLE handle) {
    return NameOf(handle, false);
}

std::optional<std::u16string> PortOfHandle(HANDLE handle) {
    return NameOf(handle, true);
}

bool ReleasePrinterHandle(HANDLE handle) {
    std::lock_guard lock(g_handlesMutex);
    // True only when the id was open, so releasing the same handle a second time returns false.
    return g_open.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1;
}

}  // namespace spooler
