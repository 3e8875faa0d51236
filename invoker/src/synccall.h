// The synchronous calls: a platform function run on the calling thread inside
// the run lock, and what happens to the platform's error pair when its result
// shows a failure. Every ZT7_ method is one of these calls with its rule.
#pragma once

#include <type_traits>

#include "invokeraccess.h"

namespace asyncbridge {

// What a failed call does with the platform's error pair.
enum class OnFailure {
    Post,      // reads it and posts it to the error window
    PostMost,  // the same, but (1, 5), nothing to clear, is dropped
    Drop,      // reads it, so that it is cleared, and posts nothing
    Keep,      // leaves it for the caller
};

template <class Result>
struct Rule {
    bool (*failed)(Result result);
    OnFailure onFailure;
};

// Reads the pair (unless kept) and posts it as the rule says.
void ReportFailure(OnFailure onFailure);

namespace failed {
inline bool IfFalse(bool result) {
    return !result;
}
template <class Pointer>
bool IfNull(Pointer* result) {
    return result == nullptr;
}
template <class Number>
bool IfMinusOne(Number result) {
    return result == -1;
}
inline bool IfNegative(int result) {
    return result < 0;
}
inline bool IfZero(int result) {
    return result == 0;
}
inline bool IfBelowOne(int result) {
    return result < 1;
}
template <class Result>
bool Never(Result /*result*/) {
    return false;
}
}  // namespace failed

inline constexpr Rule<bool> kFalsePosts{failed::IfFalse, OnFailure::Post};
inline constexpr Rule<bool> kFalsePostsMost{failed::IfFalse, OnFailure::PostMost};
inline constexpr Rule<bool> kFalseDrops{failed::IfFalse, OnFailure::Drop};
inline constexpr Rule<bool> kNeverFails{failed::Never<bool>, OnFailure::Keep};
inline constexpr Rule<int> kMinusOnePosts{failed::IfMinusOne<int>, OnFailure::Post};
inline constexpr Rule<long> kLongMinusOnePosts{failed::IfMinusOne<long>, OnFailure::Post};
inline constexpr Rule<int> kNegativePosts{failed::IfNegative, OnFailure::Post};
inline constexpr Rule<int> kZeroPosts{failed::IfZero, OnFailure::Post};
inline constexpr Rule<int> kBelowOnePosts{failed::IfBelowOne, OnFailure::Post};
template <class Pointer>
inline constexpr Rule<Pointer*> kNullPosts{failed::IfNull<Pointer>, OnFailure::Post};

// body(h), h the invoker's package handle (which the body may replace), run
// inside the run lock; a result that the rule calls a failure is reported by
// the rule.
template <class Body, class Result = std::invoke_result_t<Body&, PackageHandle&>>
Result Call(CZT7Invoker& invoker, Rule<Result> rule, Body body) {
    Result result{};
    auto locked = [&] {
        result = body(InvokerAccess::Package(invoker));
        if (rule.failed(result)) ReportFailure(rule.onFailure);
    };
    InvokerAccess::RunLocked(invoker, locked);
    return result;
}

// A platform function that reports through an out-parameter: body(h, &cell)
// gives the flag the rule tests and the cell is the result. The cell starts
// zeroed, so that a failure gives zero and the platform never reads garbage.
template <class Value, class Body>
Value Get(CZT7Invoker& invoker, Rule<bool> rule, Body body) {
    Value cell{};
    Call(invoker, rule, [&](PackageHandle& handle) { return body(handle, &cell); });
    return cell;
}

// A platform function with no result, or a call that reports for itself.
template <class Body>
void Run(CZT7Invoker& invoker, Body body) {
    auto locked = [&] { body(InvokerAccess::Package(invoker)); };
    InvokerAccess::RunLocked(invoker, locked);
}

}  // namespace asyncbridge
