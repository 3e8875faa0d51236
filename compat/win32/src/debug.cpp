#include "win32/debug.h"

#include <unistd.h>

#include <string>

#include "win32/text.h"

void OutputDebugStringW(LPCWSTR text) {
    if (text == nullptr) return;
    try {
        std::string line = win32::Utf16ToUtf8(win32::WideView(text));
        if (line.empty() || line.back() != '\n') line += '\n';
        // One write, so that lines of two threads do not interleave.
        const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        static_cast<void>(written);
    } catch (...) {
        // Diagnostics never fail their caller.
    }
}
