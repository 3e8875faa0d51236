/*
 * Maps package values onto this machine: Directory values become folders under known roots, and
 * bracketed property references in text are filled in. The name checks keep a package value from
 * naming a path outside its root.
 */
#include "targets.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "win32/folders.h"

namespace msi::detail {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxFormatted = std::size_t{64} * 1024;

// The roots a Directory value may start with; AddFolderProperties exposes the same ones as
// properties.
const std::pair<const char*, win32::Location> kRoots[] = {
    {"ProgramFolder", win32::Location::ProgramFolder},
    {"CommonAppData", win32::Location::CommonAppData},
};

}  // namespace

bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || std::iscntrl(static_cast<unsigned char>(c)) != 0;
    });
}

bool IsProductCode(const std::string& code) {
    if (code.size() != 38 || code.front() != '{' || code.back() != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        // Dashes at 9, 14, 19 and 24 split the inner 36 characters into 8-4-4-4-12 hex digits.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? code[i] != '-' : std::isxdigit(static_cast<unsigned char>(code[i])) == 0)
            return false;
    }
    return true;
}

std::optional<fs::path> ResolveDirectory(const std::string& directory) {
    // The part before the first '/' picks the root, and each later segment must be a plain name.
    // "ProgramFolder/App/bin" becomes the root's path plus App/bin, and "ProgramFolder" alone is
    // the root. "ProgramFolder/.." and a trailing '/' are rejected.
    const std::size_t slash = directory.find('/');
    const std::string root = directory.substr(0, slash);
    const auto* found = std::find_if(std::begin(kRoots), std::end(kRoots),
                                     [&](const auto& entry) { return root == entry.first; });
    if (found == std::end(kRoots)) return std::nullopt;
    const std::string base = win32::LocationPath(found->second);
    if (base.empty()) return std::nullopt;
    fs::path folder = base;
    std::size_t start = slash;
    while (start != std::string::npos) {
        const std::size_t end = directory.find('/', start + 1);
        const std::string name = directory.substr(start + 1, end - start - 1);
        if (!IsPlainName(name)) return std::nullopt;
        folder /= name;
        start = end;
    }
    return folder;
}

void AddFolderProperties(Properties& properties) {
    for (const auto& [name, location] : kRoots) {
        const std::string path = win32::LocationPath(location);
        if (!path.empty()) properties[name] = path + "/";
    }
}

std::string FormatText(const std::string& text, const Properties& properties) {
    std::string out;
    std::size_t at = 0;
    // Stops once the output reaches the cap, then trims any overshoot from the last piece.
    while (at < text.size() && out.size() < kMaxFormatted) {
        const std::size_t open = text.find('[', at);
        const std::size_t close = open == std::string::npos ? open : text.find(']', open);
        // With no matching ']', the rest is copied as it is.
        if (close == std::string::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string name = text.substr(open + 1, close - open - 1);
        const auto found = properties.find(name);
        // "[]" and names containing '[' are copied whole, so "[[x]]" comes back unchanged.
        if (name.empty() || name.find('[') != std::string::npos) {
            out += text.substr(open, close - open + 1);
        } else if (found != properties.end()) {
            out += found->second;
        }
        at = close + 1;
    }
    if (out.size() > kMaxFormatted) out.resize(kMaxFormatted);
    return out;
}

}  // namespace msi::detail
