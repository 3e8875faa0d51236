/*
 * Filesystem helpers for tests. TempDir makes a unique directory under TOLVANE_ROOT, or /tmp when
 * that is unset, and deletes it with its contents on destruction. WriteFile and ReadFile move raw
 * bytes. LibraryDir and ProgramDir read required directories from the environment and throw when
 * unset.
 */
#include "testsupport/tempdir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "win32/text.h"

namespace testsupport {

TempDir::TempDir() {
    const char* base = std::getenv("TOLVANE_ROOT");
    // mkdtemp rewrites the six X's in place, so the string must be mutable. Afterwards it holds
    // the created path, e.g. "/tmp/test-a1B2c3".
    std::string pattern = std::string(base ? base : "/tmp") + "/test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checked after writing, so a failure to open and a failure to write both throw.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing or unreadable file yields an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

std::u16string Wide(const std::filesystem::path& path) {
    return win32::Utf8ToUtf16(path.string());
}

std::filesystem::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

std::filesystem::path LibraryDir() {
    return EnvironmentPath("TOLVANE_TEST_LIB");
}
std::filesystem::path ProgramDir() {
    return EnvironmentPath("TOLVANE_TEST_BIN");
}

}  // namespace testsupport
