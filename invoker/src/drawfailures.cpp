#include "drawfailures.h"

#include <new>
#include <set>
#include <tuple>

#include "asyncbridge/invoker.h"
#include "piececore/errors.h"

namespace asyncbridge {
namespace {

// The page that failed and the error pair it failed with.
using Failure = std::tuple<int, int, int, unsigned int, unsigned int>;

// Read and written inside the run lock only.
std::set<Failure>& Reported() {
    static std::set<Failure> reported;
    return reported;
}

// Whether the failure is new; one that cannot be remembered counts as new.
bool Remember(const Failure& failure) {
    try {
        return Reported().insert(failure).second;
    } catch (const std::bad_alloc&) {
        return true;
    }
}

}  // namespace

void ReportDrawFailure(const DrawnPage& page) {
    unsigned int category = 0;
    unsigned int code = 0;
    GetLastZT7Error(&category, &code);
    if (!Remember({page.kind, page.mail, page.page, category, code})) return;
    CZT7Invoker::OnSendErrorMessage(static_cast<int>(category), static_cast<int>(code));
}

void ForgetDrawFailures() {
    Reported().clear();
}

}  // namespace asyncbridge
