// The cairo side of a device context for the system's own drawing code.
#include <optional>

#include "dc.h"
#include "gdi/cairo.h"

namespace gdi {

using namespace detail;

// Holds the device context locked and its context prepared for as long as
// the access lives.
struct CairoAccess::State {
    // The dc member is declared before lock, so it is already set when lock(dc->mutex) runs;
    // reordering the fields would lock through an empty pointer.
    explicit State(std::shared_ptr<Dc> dcIn) : dc(std::move(dcIn)), lock(dc->mutex) {
        ++dc->accessDepth;
    }
    ~State() {
        // The drawing scope ends first, while the lock is still held; the lock is then released
        // before dc, since members are destroyed in reverse order.
        scope.reset();
        --dc->accessDepth;
    }

    std::shared_ptr<Dc> dc;
    std::unique_lock<std::recursive_mutex> lock;
    std::optional<DrawingScope> scope;
};

CairoAccess::CairoAccess() noexcept = default;
CairoAccess::CairoAccess(std::unique_ptr<State> state) noexcept : m_state(std::move(state)) {}
CairoAccess::CairoAccess(CairoAccess&& other) noexcept = default;
CairoAccess& CairoAccess::operator=(CairoAccess&& other) noexcept = default;
CairoAccess::~CairoAccess() = default;

cairo_t* CairoAccess::get() const noexcept {
    // Null for a default or moved-from access.
    return m_state ? m_state->scope->cr() : nullptr;
}

CairoAccess CairoOf(HDC handle) noexcept {
    return Guarded(CairoAccess(), [&] {
        std::shared_ptr<Dc> dc = FindAs<Dc>(handle);
        if (!dc) return CairoAccess();
        // The State is built, and so the lock taken, before deleted is read, so the check happens
        // under the lock; on failure the state's destructor unlocks and undoes the depth count.
        auto state = std::make_unique<CairoAccess::State>(std::move(dc));
        if (state->dc->deleted) return Fail(ERROR_INVALID_HANDLE, CairoAccess());
        state->scope.emplace(*state->dc);
        return CairoAccess(std::move(state));
    });
}

bool SetDcResolution(HDC handle, int dpiX, int dpiY) noexcept {
    constexpr int kMaxDpi = 100000;
    // Both resolutions must lie in 1..100000.
    if (dpiX <= 0 || dpiY <= 0 || dpiX > kMaxDpi || dpiY > kMaxDpi) {
        return Fail(ERROR_INVALID_PARAMETER, false);
    }
    return WithDc(handle, false, [&](Dc& dc) {
        dc.dpiX = dpiX;
        dc.dpiY = dpiY;
        return true;
    });
}

}  // namespace gdi
