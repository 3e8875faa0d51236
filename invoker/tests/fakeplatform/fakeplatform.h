// A stand-in for the platform library in the invoker's tests. It exports
// every function of the platform; each records its call (name, arguments,
// thread), may wait at a gate the test set for it, and then runs the test's
// hook for it or returns the result the test forced (a zero of its type when
// none). GetLastZT7Error and GetLastZT7ErrorStrct read and clear the pair
// the test set. A test names a function by the function itself:
//   FAKE_RESULT(GetMailCount, -1);
//   FAKE_ON_CALL(GetPageSize, [](PackageHandle, MAILPAGETYPE, PAPERSIZE* cell) { ... });
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "piececore/addresscsv.h"
#include "piececore/appprofile.h"
#include "piececore/areatext.h"
#include "piececore/drawing.h"
#include "piececore/envimage.h"
#include "piececore/errors.h"
#include "piececore/formimages.h"
#include "piececore/graphics.h"
#include "piececore/import.h"
#include "piececore/lifecycle.h"
#include "piececore/mails.h"
#include "piececore/package.h"
#include "piececore/pages.h"
#include "piececore/printers.h"
#include "piececore/printing.h"
#include "piececore/settings.h"
#include "piececore/units.h"
#include "vqdlib/types.h"
#include "win32/base.h"

#define FAKEPLATFORM_API __attribute__((visibility("default")))

namespace fakeplatform {

// One argument as recorded: integers (flags and enumerations too), doubles,
// pointers, texts (copied; a null text is a null pointer), the fields of the
// small geometry records; anything else is not recorded.
using Value = std::variant<std::monostate, long long, double, const void*, std::u16string,
                           std::vector<double>>;

struct Call {
    std::string name;
    std::vector<Value> args;
    std::thread::id thread;
};

// Forgets every call, result, hook and error pair, and opens every gate.
FAKEPLATFORM_API void Reset();
FAKEPLATFORM_API std::vector<Call> Calls();
FAKEPLATFORM_API std::vector<Call> CallsOf(std::string_view name);
// The pair the platform holds until GetLastZT7Error reads it.
FAKEPLATFORM_API void SetError(unsigned int category, unsigned int detail);
FAKEPLATFORM_API std::pair<unsigned int, unsigned int> Error();
// Runs observe on the calling thread with every call as it is recorded
// (null: none). Reset does not remove it.
FAKEPLATFORM_API void OnEveryCall(std::function<void(const Call&)> observe);

// Holds the next call of one function until released.
class FAKEPLATFORM_API Gate {
public:
    // False when no call arrived in time.
    bool WaitEntered(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void Release();
    void Pass();  // run by the held call

private:
    std::mutex m_lock;  // guards the flags
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
};
FAKEPLATFORM_API std::shared_ptr<Gate> Block(std::string_view name);

namespace detail {
FAKEPLATFORM_API void Record(const char* name, std::vector<Value> args);
FAKEPLATFORM_API void PassGate(const char* name);
FAKEPLATFORM_API void SetResult(const char* name, Value result);
FAKEPLATFORM_API std::optional<Value> Result(const char* name);
FAKEPLATFORM_API void SetHook(const char* name, std::shared_ptr<void> hook);
FAKEPLATFORM_API std::shared_ptr<void> Hook(const char* name);
}  // namespace detail

template <class T>
Value ToValue(const T& value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<long long>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, WCHAR*> || std::is_same_v<T, const WCHAR*>) {
        if (value == nullptr) return static_cast<const void*>(nullptr);
        return std::u16string(value);
    } else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
        return reinterpret_cast<const void*>(value);
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<const void*>(value);
    } else if constexpr (std::is_same_v<T, DBLRECT>) {
        return std::vector<double>{value.x, value.y, value.width, value.height};
    } else if constexpr (std::is_same_v<T, POINT_2D>) {
        return std::vector<double>{value.x, value.y};
    } else if constexpr (std::is_same_v<T, DBLSIZE>) {
        return std::vector<double>{value.width, value.height};
    } else if constexpr (std::is_same_v<T, PAPERSIZE>) {
        return std::vector<double>{static_cast<double>(value.code), value.width, value.height};
    } else if constexpr (std::is_same_v<T, RECT>) {
        return std::vector<double>{static_cast<double>(value.left), static_cast<double>(value.top),
                                   static_cast<double>(value.right),
                                   static_cast<double>(value.bottom)};
    } else {
        return std::monostate{};
    }
}

// A forced result: numbers as numbers, pointers (texts included) as pointers.
template <class R>
Value ResultValue(R value) {
    if constexpr (std::is_pointer_v<R>) {
        return static_cast<const void*>(value);
    } else {
        return ToValue(value);
    }
}

template <class R>
R FromValue(const std::optional<Value>& value) {
    if (!value) return R{};
    if constexpr (std::is_integral_v<R> || std::is_enum_v<R>) {
        return static_cast<R>(std::get<long long>(*value));
    } else if constexpr (std::is_floating_point_v<R>) {
        return static_cast<R>(std::get<double>(*value));
    } else if constexpr (std::is_pointer_v<R>) {
        return static_cast<R>(const_cast<void*>(std::get<const void*>(*value)));
    } else {
        return R{};
    }
}

// A function pointer argument as it was recorded.
template <class F>
F FunctionArg(const Call& call, std::size_t index) {
    return reinterpret_cast<F>(const_cast<void*>(std::get<const void*>(call.args.at(index))));
}

template <class F>
struct Invoker;

template <class R, class... P>
struct Invoker<R(P...)> {
    using Result = R;
    using Hook = std::function<R(P...)>;

    static R Call(const char* name, P... args) {
        detail::Record(name, {ToValue(args)...});
        detail::PassGate(name);
        if (const std::shared_ptr<void> hook = detail::Hook(name)) {
            return (*static_cast<Hook*>(hook.get()))(std::forward<P>(args)...);
        }
        if constexpr (!std::is_void_v<R>) return FromValue<R>(detail::Result(name));
    }
};

template <class F, class R>
void ForceResult(const char* name, R result) {
    detail::SetResult(name, ResultValue(static_cast<typename Invoker<F>::Result>(result)));
}

template <class F>
void OnCall(const char* name, typename Invoker<F>::Hook hook) {
    detail::SetHook(name, std::make_shared<typename Invoker<F>::Hook>(std::move(hook)));
}

}  // namespace fakeplatform

// The hook or result may hold commas.
#define FAKE_RESULT(function, ...) \
    ::fakeplatform::ForceResult<decltype(::function)>(#function, __VA_ARGS__)
#define FAKE_ON_CALL(function, ...) \
    ::fakeplatform::OnCall<decltype(::function)>(#function, __VA_ARGS__)
