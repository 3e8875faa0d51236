// The process-wide registry of drawing-object handles. A handle is an id
// that is never reused, so a deleted handle fails cleanly instead of
// reaching freed memory. The registry lock is a leaf: it is never held
// while a device context's lock is taken.
#pragma once

#include <memory>

#include "win32/base.h"

namespace gdi::detail {

enum class ObjectKind { Dc, Bitmap, Brush, Region, EnhMetaFile };

class Object {
public:
    Object(ObjectKind kind, bool stock) : m_kind(kind), m_stock(stock) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind Kind() const { return m_kind; }
    // Stock objects live for the process; deleting them does nothing.
    bool IsStock() const { return m_stock; }
    // The handle under which the object was registered.
    void* Handle() const { return m_handle; }

private:
    friend void* Register(std::shared_ptr<Object> object);
    const ObjectKind m_kind;
    const bool m_stock;
    void* m_handle = nullptr;
};

void* Register(std::shared_ptr<Object> object);
std::shared_ptr<Object> Find(const void* handle);
// Removes the handle; false when it was not registered.
bool Unregister(const void* handle);

// The object of a handle when it has the expected kind; otherwise null with
// ERROR_INVALID_HANDLE as the last error.
template <class T>
std::shared_ptr<T> FindAs(const void* handle) {
    std::shared_ptr<Object> object = Find(handle);
    if (!object || object->Kind() != T::kKind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(std::move(object));
}

}  // namespace gdi::detail
