/*
 * A process-wide map turns integer ids into shared owners of drawing objects. Register stores the
 * id in the object as its handle, and ids only count up. Find hands out a shared pointer, so an
 * object found before Unregister lives on until its user lets go. Every operation holds the
 * registry mutex briefly.
 */
#include "handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace gdi::detail {
namespace {

struct Registry {
    std::mutex mutex;  // leaf lock
    // Ids start high so that small integers passed as handles never match.
    std::uintptr_t nextId = 0x10000;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // outlives every static user
    return *registry;
}

std::uintptr_t IdOf(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

void* Register(std::shared_ptr<Object> object) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const std::uintptr_t id = registry.nextId++;
    // The object learns its own handle here; Object::Handle reports it, for example to
    // SelectObject.
    object->m_handle = reinterpret_cast<void*>(id);
    registry.objects.emplace(id, std::move(object));
    return reinterpret_cast<void*>(id);
}

std::shared_ptr<Object> Find(const void* handle) {
    if (handle == nullptr) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.objects.find(IdOf(handle));
    // The shared pointer is copied under the lock, so the object cannot be destroyed while it is
    // being handed out.
    return it == registry.objects.end() ? nullptr : it->second;
}

bool Unregister(const void* handle) {
    Registry& registry = TheRegistry();
    std::shared_ptr<Object> removed;  // released after the lock
    std::lock_guard lock(registry.mutex);
    const auto it = registry.objects.find(IdOf(handle));
    if (it == registry.objects.end()) return false;
    removed = std::move(it->second);
    registry.objects.erase(it);
    return true;
}

}  // namespace gdi::detail
