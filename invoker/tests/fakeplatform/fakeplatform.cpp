/*
 * Keeps the fake platform's shared state in one process-wide record behind a single mutex. Each
 * faked function records its call, may block at a gate, then looks up a hook or a forced result by
 * the function's name. Tests fill in results, hooks, gates and the error pair, and read back the
 * call log. Gates and the observer are copied out under the lock and used after it is released, so
 * a held or observed call never keeps the state mutex. A gate serves one call: it is removed as
 * that call passes it.
 */
#include "fakeplatform.h"

#include <map>

namespace fakeplatform {
namespace {

struct State {
    std::mutex lock;  // guards everything below
    std::vector<Call> calls;
    // std::less<> allows lookup by string_view without building a string, which the find calls
    // below rely on.
    std::map<std::string, Value, std::less<>> results;
    // Each hook is stored type-erased; the reader casts it back to the function type it was stored
    // as for that name.
    std::map<std::string, std::shared_ptr<void>, std::less<>> hooks;
    std::map<std::string, std::shared_ptr<Gate>, std::less<>> gates;
    // The (category, detail) pair; {0, 0} after Reset.
    std::pair<unsigned int, unsigned int> error{0, 0};
    // Shared so Record can copy it under the lock and run it afterwards, even if OnEveryCall
    // replaces it meanwhile.
    std::shared_ptr<std::function<void(const Call&)>> observer;
};

// A function-local static is built on first use, and that initialisation is thread-safe.
State& TheState() {
    static State state;
    return state;
}

}  // namespace

void Reset() {
    State& state = TheState();
    // Gates are moved out under the lock and released after it is dropped. A released call can
    // then reach the state again without deadlocking.
    std::map<std::string, std::shared_ptr<Gate>, std::less<>> gates;
    {
        std::lock_guard guard(state.lock);
        state.calls.clear();
        state.results.clear();
        state.hooks.clear();
        state.error = {0, 0};
        gates.swap(state.gates);
    }
    // Wakes any call waiting in Pass. Gates not yet entered are simply gone, so later calls run
    // unblocked.
    for (auto& [name, gate] : gates) gate->Release();
}

std::vector<Call> Calls() {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    return state.calls;
}

// Moves out of the returned copy, so the stored log is unchanged.
std::vector<Call> CallsOf(std::string_view name) {
    std::vector<Call> found;
    for (Call& call : Calls()) {
        if (call.name == name) found.push_back(std::move(call));
    }
    return found;
}

void SetError(unsigned int category, unsigned int detail) {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    state.error = {category, detail};
}

std::pair<unsigned int, unsigned int> Error() {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    return state.error;
}

void OnEveryCall(std::function<void(const Call&)> observe) {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    // An empty function is stored as null, so Record skips it.
    state.observer =
        observe ? std::make_shared<std::function<void(const Call&)>>(std::move(observe)) : nullptr;
}

bool Gate::WaitEntered(std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_lock);
    // The predicate covers a call that entered before the wait began, and spurious wakes; false
    // means the timeout passed first.
    return m_changed.wait_for(guard, timeout, [this] { return m_entered; });
}

void Gate::Release() {
    {
        std::lock_guard guard(m_lock);
        m_released = true;
    }
    // Notified after unlocking, so woken waiters need not block on m_lock at once.
    m_changed.notify_all();
}

// If Release already ran, the wait returns at once.
void Gate::Pass() {
    std::unique_lock guard(m_lock);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait(guard, [this] { return m_released; });
}

std::shared_ptr<Gate> Block(std::string_view name) {
    auto gate = std::make_shared<Gate>();
    State& state = TheState();
    std::lock_guard guard(state.lock);
    // A second Block for the same name replaces the first gate, which no call will then find.
    state.gates.insert_or_assign(std::string(name), gate);
    return gate;
}

namespace detail {

void Record(const char* name, std::vector<Value> args) {
    State& state = TheState();
    std::shared_ptr<std::function<void(const Call&)>> observer;
    Call call{name, std::move(args), std::this_thread::get_id()};
    {
        std::lock_guard guard(state.lock);
        // Logged before the observer runs, so the observer already sees this call in Calls(). The
        // observer runs outside the lock because std::mutex is not recursive.
        state.calls.push_back(call);
        observer = state.observer;
    }
    if (observer) (*observer)(call);
}

void PassGate(const char* name) {
    std::shared_ptr<Gate> gate;
    {
        State& state = TheState();
        std::lock_guard guard(state.lock);
        const auto found = state.gates.find(std::string_view(name));
        // No gate: the call goes on at once.
        if (found == state.gates.end()) return;
        gate = found->second;
        // Erased so only this one call is held.
        state.gates.erase(found);
    }
    gate->Pass();
}

void SetResult(const char* name, Value result) {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    state.results.insert_or_assign(name, std::move(result));
}

// nullopt when nothing was forced; FromValue turns that into a zero of the result type.
std::optional<Value> Result(const char* name) {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    const auto found = state.results.find(std::string_view(name));
    if (found == state.results.end()) return std::nullopt;
    return found->second;
}

void SetHook(const char* name, std::shared_ptr<void> hook) {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    state.hooks.insert_or_assign(name, std::move(hook));
}

std::shared_ptr<void> Hook(const char* name) {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    const auto found = state.hooks.find(std::string_view(name));
    // Null makes the caller fall back to the forced result.
    return found == state.hooks.end() ? nullptr : found->second;
}

}  // namespace detail
}  // namespace fakeplatform
