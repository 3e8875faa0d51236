// The error queue and the failures that end an operation. Every outcome of
// poppler is turned into an error code here, in one place.
#pragma once

#include <glib.h>

#include <cstddef>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "pdfviewer/pdfdocument.h"

namespace pdfviewer {

using AvsViewerSDK::ErrorCode;

struct ViewerError {
    ErrorCode code;
    bool fatal;
    std::u16string message;
};

// Oldest first. Non-fatal errors beyond the bound are dropped; fatal ones
// are always kept.
class ErrorQueue {
public:
    static constexpr std::size_t kMaxWarnings = 64;

    void Push(ErrorCode code, bool fatal, std::string_view message);
    const ViewerError* Current() const { return m_errors.empty() ? nullptr : &m_errors.front(); }
    void Abandon() {
        if (!m_errors.empty()) m_errors.pop_front();
    }
    void Clear() { m_errors.clear(); }

private:
    std::deque<ViewerError> m_errors;
};

// Ends an operation with a fatal error.
class Failure : public std::exception {
public:
    Failure(ErrorCode code, std::string message) : m_code(code), m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    ErrorCode Code() const { return m_code; }

private:
    ErrorCode m_code;
    std::string m_message;
};

[[noreturn]] void Raise(ErrorCode code, std::string message);
// A failure of poppler to open a document; passwordGiven tells a wrong
// password from a missing one.
[[noreturn]] void RaiseOpenError(const GError* error, std::string_view path, bool passwordGiven);
// A failure to reach a file, from errno.
[[noreturn]] void RaiseFileError(int err, std::string_view path);

// While an instance lives on a thread, the messages that poppler reports on
// that thread are collected in it (a bounded number, each cut to a bounded
// length) instead of going to the log.
class ReaderMessages {
public:
    static constexpr std::size_t kMaxMessages = 32;
    static constexpr std::size_t kMaxLength = 400;

    ReaderMessages();
    ~ReaderMessages();
    ReaderMessages(const ReaderMessages&) = delete;
    ReaderMessages& operator=(const ReaderMessages&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }
    // Hands a message to the collector of the calling thread; false when
    // there is none.
    static bool Deliver(std::string_view message) noexcept;

private:
    std::vector<std::string> m_messages;
    ReaderMessages* m_previous;
};

}  // namespace pdfviewer
