/*
 * Counts startups with a process-wide set of outstanding tokens, guarded by one mutex. Each
 * successful GdiplusStartup hands out a new token and GdiplusShutdown removes it. GdiplusStarted
 * is true while any token is outstanding, so the layer stays started until the last token is shut
 * down.
 */
#include "gdiplus/startup.h"

#include <mutex>
#include <set>

namespace Gdiplus {

namespace {

struct Tokens {
    std::mutex lock;
    std::set<ULONG_PTR> outstanding;
    ULONG_PTR next = 1;
};

Tokens& TheTokens() {
    // A function-local static is made on first use, and that first use is safe across threads.
    static Tokens tokens;
    return tokens;
}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    // SuppressBackgroundThread needs an output; a failed call hands out no token.
    if (input->SuppressBackgroundThread && !output) return InvalidParameter;
    if (output) *output = GdiplusStartupOutput{};
    Tokens& tokens = TheTokens();
    const std::scoped_lock hold(tokens.lock);
    *token = tokens.next++;
    tokens.outstanding.insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    Tokens& tokens = TheTokens();
    const std::scoped_lock hold(tokens.lock);
    // An unknown or already returned token removes nothing.
    tokens.outstanding.erase(token);
}

bool GdiplusStarted() noexcept {
    Tokens& tokens = TheTokens();
    const std::scoped_lock hold(tokens.lock);
    return !tokens.outstanding.empty();
}

}  // namespace Gdiplus
