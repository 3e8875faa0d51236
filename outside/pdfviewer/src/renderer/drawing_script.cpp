#include "drawing_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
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

enum class Kind {
    Name,     // executable, or a number
    Literal,  // /name or //name
    String,
    Data,  // base 85, compressed or hexadecimal
    Open,  // [ { <<
    Close,
};

struct Token {
    Kind kind;
    std::size_t begin;
    std::size_t end;
    std::string_view text;  // of a name, without its slashes
};

// Reads the script's tokens in order; Refuse on what is not well formed.
class Scan {
public:
    Scan(const unsigned char* script, std::uint64_t length)
        : m_start(script), m_at(script), m_end(script + length) {}

    void Run(const std::function<void(const Token&)>& take) {
        for (SkipSpace(); m_at < m_end; SkipSpace()) {
            const unsigned char* from = m_at;
            m_name = {};
            const Kind kind = Next();
            take(Token{kind, static_cast<std::size_t>(from - m_start),
                       static_cast<std::size_t>(m_at - m_start), m_name});
        }
        if (!m_open.empty()) Refuse(std::string("a '") + m_open.back() + "' is not closed");
    }

private:
    // Moves past spaces and comments.
    void SkipSpace() {
        while (m_at < m_end) {
            if (Space(*m_at)) {
                ++m_at;
            } else if (*m_at == '%') {
                while (m_at < m_end && *m_at != '\n' && *m_at != '\r') ++m_at;
            } else {
                return;
            }
        }
    }

    // Moves past one token and tells its kind.
    Kind Next() {
        const unsigned char c = *m_at;
        if (c == '(') return String();
        if (c == '<') return Angle();
        if (c == '>') {
            if (m_end - m_at < 2 || m_at[1] != '>') Refuse("a '>' stands alone");
            Close('<');
            m_at += 2;
            return Kind::Close;
        }
        if (c == '{' || c == '[') {
            Open(static_cast<char>(c));
            ++m_at;
            return Kind::Open;
        }
        if (c == '}' || c == ']') {
            Close(c == '}' ? '{' : '[');
            ++m_at;
            return Kind::Close;
        }
        if (c == ')') Refuse("a ')' stands alone");
        return Name();
    }

    // A literal, immediate or executable name, or a number.
    Kind Name() {
        const bool literal = *m_at == '/';
        while (m_at < m_end && *m_at == '/') ++m_at;
        const unsigned char* start = m_at;
        while (m_at < m_end && !Delimiter(*m_at)) {
            if (*m_at < 0x21 || *m_at > 0x7e) Refuse("it holds a byte that is not text");
            ++m_at;
        }
        m_name = std::string_view(reinterpret_cast<const char*>(start),
                                  static_cast<std::size_t>(m_at - start));
        if (std::find(kRefused.begin(), kRefused.end(), m_name) != kRefused.end()) {
            Refuse("it names '" + std::string(m_name) + "'");
        }
        return literal ? Kind::Literal : Kind::Name;
    }

    // A string: any bytes, its parentheses balanced, a backslash taking the
    // next byte.
    Kind String() {
        int depth = 0;
        for (; m_at < m_end; ++m_at) {
            if (*m_at == '\\') {
                ++m_at;
                if (m_at == m_end) break;
            } else if (*m_at == '(') {
                ++depth;
            } else if (*m_at == ')' && --depth == 0) {
                ++m_at;
                return Kind::String;
            }
        }
        Refuse("a string is not closed");
    }

    // A dictionary's start, a block of data in base 85 (plain, or
    // compressed after '<|'), or a hexadecimal string.
    Kind Angle() {
        if (m_end - m_at >= 2 && m_at[1] == '<') {
            Open('<');
            m_at += 2;
            return Kind::Open;
        }
        if (m_end - m_at >= 2 && (m_at[1] == '~' || m_at[1] == '|')) {
            for (m_at += 2; m_at < m_end; ++m_at) {
                if (*m_at == '~') {
                    if (m_end - m_at < 2 || m_at[1] != '>') Refuse("a block of data is cut");
                    m_at += 2;
                    return Kind::Data;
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
                return Kind::Data;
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

    const unsigned char* m_start;
    const unsigned char* m_at;
    const unsigned char* m_end;
    std::string_view m_name;
    std::vector<char> m_open;
};

bool Number(const Token& token, double& value) {
    if (token.kind != Kind::Name || token.text.empty()) return false;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

// The script device's drawing matrix as the mending follows it: set at a
// line's start ("identity set-matrix", "sx sy scale" from the identity,
// "[xx yx xy yy 0 0] set-matrix"), the identity in a new context and again
// once a recorded picture is a pattern (the device sets the identity before
// a source). Anything else leaves it unknown.
struct Matrix {
    bool known = true;
    double xx = 1, yx = 0, xy = 0, yy = 1;
    void Identity() { *this = Matrix{}; }
};

class Mender {
public:
    explicit Mender(std::string& script) : m_script(script) {}

    bool Run() {
        std::vector<Token> tokens;
        Scan(reinterpret_cast<const unsigned char*>(m_script.data()), m_script.size())
            .Run([&](const Token& token) { tokens.push_back(token); });
        std::string mended;
        std::size_t copied = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (!Follow(tokens, i)) return false;
            if (!GlyphRun(tokens, i)) continue;
            // A glyph run: each distance (a number alone between glyphs) in
            // the text's units.
            std::size_t end = i + 1;
            int depth = 1;
            for (; end < tokens.size() && depth > 0; ++end) {
                if (tokens[end].kind == Kind::Open) ++depth;
                if (tokens[end].kind == Kind::Close) --depth;
            }
            int inner = 1;
            for (std::size_t at = i + 1; at + 1 < end; ++at) {
                if (tokens[at].kind == Kind::Open) ++inner;
                if (tokens[at].kind == Kind::Close) --inner;
                double distance = 0;
                double next = 0;
                if (at < i + 3 || inner != 1 || !Number(tokens[at], distance) ||
                    Number(tokens[at - 1], next) || Number(tokens[at + 1], next)) {
                    continue;
                }
                if (!m_matrix.known || m_matrix.yx != 0 || m_matrix.xy != 0 ||
                    !(m_matrix.xx != 0)) {
                    return false;
                }
                if (m_matrix.xx == 1) continue;
                char value[32];
                std::snprintf(value, sizeof value, "%.6f", distance / m_matrix.xx);
                mended.append(m_script, copied, tokens[at].begin - copied);
                mended.append(value);
                copied = tokens[at].end;
            }
            i = end - 1;
        }
        if (copied == 0) return true;
        mended.append(m_script, copied, std::string::npos);
        m_script = std::move(mended);
        return true;
    }

private:
    // "[x y" then glyphs (a block of data or a list).
    static bool GlyphRun(const std::vector<Token>& tokens, std::size_t i) {
        double value = 0;
        return tokens[i].kind == Kind::Open && i + 3 < tokens.size() &&
               Number(tokens[i + 1], value) && Number(tokens[i + 2], value) &&
               (tokens[i + 3].kind == Kind::Data || tokens[i + 3].kind == Kind::Open);
    }

    bool AtLineStart(std::size_t offset) const {
        return offset == 0 || m_script[offset - 1] == '\n';
    }

    // Follows the drawing matrix and the fonts; false for a font whose
    // glyphs are not sent as a font program.
    bool Follow(const std::vector<Token>& tokens, std::size_t i) {
        const Token& token = tokens[i];
        if (token.kind == Kind::Literal && token.text == "type" && i + 1 < tokens.size()) {
            return tokens[i + 1].kind == Kind::Name && tokens[i + 1].text == "42";
        }
        if (token.kind != Kind::Name) return true;
        const std::string_view name = token.text;
        if (name == "context") {
            m_matrix.Identity();
        } else if (name == "record") {
            m_recorded = true;
        } else if (name == "pattern" && m_recorded) {
            m_recorded = false;
            m_matrix.Identity();
        } else if (name == "scale") {
            m_matrix.known = false;
            double sx = 0, sy = 0;
            if (i >= 2 && Number(tokens[i - 2], sx) && Number(tokens[i - 1], sy) &&
                AtLineStart(tokens[i - 2].begin)) {
                m_matrix = Matrix{true, sx, 0, 0, sy};
            }
        } else if (name == "set-matrix") {
            SetMatrix(tokens, i);
        } else if (name == "restore" || name == "translate" || name == "rotate" ||
                   name == "transform") {
            m_matrix.known = false;
        }
        return true;
    }

    void SetMatrix(const std::vector<Token>& tokens, std::size_t i) {
        if (i >= 1 && tokens[i - 1].text == "identity" && tokens[i - 1].kind == Kind::Name) {
            if (AtLineStart(tokens[i - 1].begin)) m_matrix.Identity();
            return;
        }
        // "[a b c d e f] set-matrix": the drawing's at a line's start, a
        // pattern's indented.
        if (i < 8 || tokens[i - 1].kind != Kind::Close || tokens[i - 8].kind != Kind::Open) {
            m_matrix.known = false;
            return;
        }
        if (!AtLineStart(tokens[i - 8].begin)) return;
        double v[6];
        for (int k = 0; k < 6; ++k) {
            if (!Number(tokens[i - 7 + k], v[k])) {
                m_matrix.known = false;
                return;
            }
        }
        m_matrix = Matrix{v[4] == 0 && v[5] == 0, v[0], v[1], v[2], v[3]};
    }

    std::string& m_script;
    Matrix m_matrix;
    bool m_recorded = false;
};

}  // namespace

void CheckDrawingScript(const unsigned char* script, std::uint64_t length) {
    Scan(script, length).Run([](const Token&) {});
}

std::uint64_t FontProgramBytes(const std::string& script) {
    std::uint64_t bytes = 0;
    bool font = false;    // within a dictionary of a type 42 font
    bool source = false;  // after its /source
    std::string_view last;
    Scan(reinterpret_cast<const unsigned char*>(script.data()), script.size())
        .Run([&](const Token& token) {
            if (token.kind == Kind::Close || token.kind == Kind::Open) font = false;
            if (token.kind == Kind::Name && token.text == "42" && last == "type") font = true;
            if (token.kind == Kind::Data && font && source) bytes += token.end - token.begin;
            source = token.kind == Kind::Literal && token.text == "source";
            last = token.kind == Kind::Literal ? token.text : std::string_view();
        });
    return bytes;
}

bool MendGlyphPlacing(std::string& script) {
    try {
        return Mender(script).Run();
    } catch (const Failure&) {
        return false;
    }
}

}  // namespace pdfviewer::renderer
