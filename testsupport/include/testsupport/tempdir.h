// A temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Writes bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// The path as the UTF-16 text the platform's wide calls take.
std::u16string Wide(const std::filesystem::path& path);

// The folder of the built libraries and of the built programs.
std::filesystem::path LibraryDir();
std::filesystem::path ProgramDir();
// A path the test's environment gives; throws when it is not set.
std::filesystem::path EnvironmentPath(const char* name);

}  // namespace testsupport
