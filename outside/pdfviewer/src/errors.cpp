/*
 * Turns poppler's and the system's outcomes into Failure exceptions carrying an ErrorCode, bounds
 * the queue of viewer errors, and collects the messages poppler reports. The log handlers are
 * installed once per process. They forward each message to the collector of the calling thread,
 * found through a thread-local pointer. Collectors nest: each one restores the previous one when
 * destroyed, so they must end in reverse order of creation on the thread that made them.
 */
#include "errors.h"

#include <poppler.h>
#include <poppler/cpp/poppler-global.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "win32/text.h"

namespace pdfviewer {

void ErrorQueue::Push(ErrorCode code, bool fatal, std::string_view message) {
    // The bound counts every queued entry, fatal ones included. With 64 entries queued, a warning
    // is dropped but a fatal error is still appended.
    if (!fatal && m_errors.size() >= kMaxWarnings) return;
    m_errors.push_back({code, fatal, win32::Utf8ToUtf16(message)});
}

void Raise(ErrorCode code, std::string message) {
    throw Failure(code, std::move(message));
}

void RaiseOpenError(const GError* error, std::string_view path, bool passwordGiven) {
    const std::string where = "Cannot open \"" + std::string(path) + "\": ";
    // Raise never returns, so no case below falls through and the switch needs no breaks.
    if (error == nullptr) Raise(ErrorCode::Damaged, where + "the file is not a readable PDF.");
    const std::string detail = error->message != nullptr ? error->message : "";
    if (error->domain == POPPLER_ERROR) {
        switch (error->code) {
            case POPPLER_ERROR_ENCRYPTED:
                Raise(ErrorCode::Password,
                      where + (passwordGiven ? "the password is wrong."
                                             : "the document needs a password."));
            case POPPLER_ERROR_OPEN_FILE:
                Raise(ErrorCode::FileAccess, where + detail);
            default:
                Raise(ErrorCode::Damaged, where + detail);
        }
    }
    // Only a missing file maps to FileNotFound. Other file errors map to FileAccess, and an
    // unknown domain maps to Internal.
    if (error->domain == G_FILE_ERROR) {
        Raise(error->code == G_FILE_ERROR_NOENT ? ErrorCode::FileNotFound : ErrorCode::FileAccess,
              where + detail);
    }
    Raise(ErrorCode::Internal, where + detail);
}

// ENOTDIR counts as not found, as for a path that runs through a regular file.
void RaiseFileError(int err, std::string_view path) {
    Raise(err == ENOENT || err == ENOTDIR ? ErrorCode::FileNotFound : ErrorCode::FileAccess,
          "Cannot open \"" + std::string(path) + "\": " + std::strerror(err));
}

namespace {

thread_local ReaderMessages* t_collector = nullptr;

// poppler-glib logs what the reader meets under the "Poppler" domain; the
// cpp front-end, when it starts first, reports through its own function.
void OnGlibMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    // Without a collector on this thread, the message goes to glib's default handler and is not
    // lost.
    if (!ReaderMessages::Deliver(message != nullptr ? message : "")) {
        g_log_default_handler(domain, level, message, nullptr);
    }
}
void OnCppMessage(const std::string& message, void*) {
    ReaderMessages::Deliver(message);
}

void InstallHandlers() {
    // Installed by the first collector made on any thread. The handlers then look up the calling
    // thread's collector each time.
    static std::once_flag once;
    std::call_once(once, [] {
        g_log_set_handler(
            "Poppler",
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
            OnGlibMessage, nullptr);
        poppler::set_debug_error_function(OnCppMessage, nullptr);
    });
}

}  // namespace

// The collector in place is saved here and restored by the destructor, so an inner collector takes
// the messages while it lives.
ReaderMessages::ReaderMessages() : m_previous(t_collector) {
    InstallHandlers();
    t_collector = this;
}

ReaderMessages::~ReaderMessages() {
    t_collector = m_previous;
}

bool ReaderMessages::Deliver(std::string_view message) noexcept {
    ReaderMessages* collector = t_collector;
    if (collector == nullptr) return false;
    try {
        // Past 32 messages, further ones are dropped but true is still returned, so they do not
        // reach the log either.
        if (collector->m_messages.size() < kMaxMessages) {
            collector->m_messages.emplace_back(message.substr(0, kMaxLength));
        }
    } catch (...) {
        // Out of memory: the message is lost, the operation goes on.
    }
    return true;
}

}  // namespace pdfviewer
