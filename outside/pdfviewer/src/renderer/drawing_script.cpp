#include "drawing_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "../errors.h"

namespace pdfviewer::renderer {
namespace {

// Operators that read or write files, run what a name or a string holds,
// reach the interpreter's own dictionaries, or end, copy or move the job's
// pages: none of them is written for a drawing.
constexpr std::array<std::string_view, 23> kRefused = {
    "file",
    "write-to-png",
    "write-to-script",
    "exec",
    "bind",
    "load",
    "where",
    "cvx",
    "cvn",
    "cvs",
    "cvlit",
    "token",
    "run",
    "currentfile",
    "systemdict",
    "userdict",
    "currentdict",
    "show-page",
    "copy-page",
    "set-device-offset",
    "set-device-scale",
    "map-to-image",
    "unmap-image",
};

[[noreturn]] void Refuse(const std::string& why) {
    Raise(ErrorCode::Argument, "The sheet's drawing cannot be read: " + why + ".");
}

bool Space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool Delimiter(unsigned char c) {
    return Space(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

class Scan {
public:
    Scan(const unsigned char* script, std::uint64_t length)
        : m_at(script), m_end(script + length) {}

    void Run() {
        while (m_at < m_end) Token();
        if (!m_open.empty()) Refuse(std::string("a '") + m_open.back() + "' is not closed");
    }

private:
    void Token() {
        const unsigned char c = *m_at;
        if (Space(c)) {
            ++m_at;
        } else if (c == '%') {
            while (m_at < m_end && *m_at != '\n' && *m_at != '\r') ++m_at;
        } else if (c == '(') {
            String();
        } else if (c == '<') {
            Angle();
        } else if (c == '>') {
            if (m_end - m_at < 2 || m_at[1] != '>') Refuse("a '>' stands alone");
            Close('<');
            m_at += 2;
        } else if (c == '{' || c == '[') {
            Open(static_cast<char>(c));
            ++m_at;
        } else if (c == '}' || c == ']') {
            Close(c == '}' ? '{' : '[');
            ++m_at;
        } else if (c == ')') {
            Refuse("a ')' stands alone");
        } else {
            Name();
        }
    }

    // A literal, immediate or executable name, or a number.
    void Name() {
        while (m_at < m_end && *m_at == '/') ++m_at;
        const unsigned char* start = m_at;
        while (m_at < m_end && !Delimiter(*m_at)) {
            if (*m_at < 0x21 || *m_at > 0x7e) Refuse("it holds a byte that is not text");
            ++m_at;
        }
        const std::string_view name(reinterpret_cast<const char*>(start),
                                    static_cast<std::size_t>(m_at - start));
        if (std::find(kRefused.begin(), kRefused.end(), name) != kRefused.end()) {
            Refuse("it names '" + std::string(name) + "'");
        }
    }

    // A string: any bytes, its parentheses balanced, a backslash taking the
    // next byte.
    void String() {
        int depth = 0;
        for (; m_at < m_end; ++m_at) {
            if (*m_at == '\\') {
                ++m_at;
                if (m_at == m_end) break;
            } else if (*m_at == '(') {
                ++depth;
            } else if (*m_at == ')' && --depth == 0) {
                ++m_at;
                return;
            }
        }
        Refuse("a string is not closed");
    }

    // A dictionary's start, a block of data in base 85 (plain, or
    // compressed after '<|'), or a hexadecimal string.
    void Angle() {
        if (m_end - m_at >= 2 && m_at[1] == '<') {
            Open('<');
            m_at += 2;
            return;
        }
        if (m_end - m_at >= 2 && (m_at[1] == '~' || m_at[1] == '|')) {
            for (m_at += 2; m_at < m_end; ++m_at) {
                if (*m_at == '~') {
                    if (m_end - m_at < 2 || m_at[1] != '>') Refuse("a block of data is cut");
                    m_at += 2;
                    return;
                }
                if (!Space(*m_at) && (*m_at < '!' || *m_at > 'u') && *m_at != 'z') {
                    Refuse("a block of data holds a byte of no such block");
                }
            }
            Refuse("a block of data is not closed");
        }
        for (++m_at; m_at < m_end; ++m_at) {
            if (*m_at == '>') {
                ++m_at;
                return;
            }
            if (!Space(*m_at) && std::isxdigit(*m_at) == 0) {
                Refuse("a hexadecimal string holds a byte that is not a digit");
            }
        }
        Refuse("a hexadecimal string is not closed");
    }

    void Open(char bracket) {
        if (m_open.size() >= static_cast<std::size_t>(kMaxScriptNesting)) {
            Refuse("it nests deeper than " + std::to_string(kMaxScriptNesting) + " levels");
        }
        m_open.push_back(bracket);
    }

    void Close(char bracket) {
        if (m_open.empty() || m_open.back() != bracket) Refuse("a bracket closes none it opened");
        m_open.pop_back();
    }

    const unsigned char* m_at;
    const unsigned char* m_end;
    std::vector<char> m_open;
};

}  // namespace

void CheckDrawingScript(const unsigned char* script, std::uint64_t length) {
    Scan(script, length).Run();
}

}  // namespace pdfviewer::renderer
