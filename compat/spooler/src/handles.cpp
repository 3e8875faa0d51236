#include "handles.h"

#include <map>
#include <mutex>

namespace spooler {
namespace {

std::mutex g_mutex;
std::map<std::uintptr_t, std::u16string> g_open;  // guarded by g_mutex
std::uintptr_t g_next = 1;                        // guarded by g_mutex

}  // namespace

HANDLE RegisterPrinterHandle(std::u16string printerName) {
    std::lock_guard lock(g_mutex);
    const std::uintptr_t id = g_next++;
    g_open.emplace(id, std::move(printerName));
    return reinterpret_cast<HANDLE>(id);
}

std::optional<std::u16string> PrinterOfHandle(HANDLE handle) {
    std::lock_guard lock(g_mutex);
    const auto it = g_open.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == g_open.end()) return std::nullopt;
    return it->second;
}

bool ReleasePrinterHandle(HANDLE handle) {
    std::lock_guard lock(g_mutex);
    return g_open.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1;
}

}  // namespace spooler
