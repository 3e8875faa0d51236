// Files carried inside a program: appended to its ELF file as an archive that
// the loader ignores. Layout from the archive's start: the payloads' bytes,
// then the index (per payload: id, offset, size and SHA-256, 56 bytes), then
// a 24-byte trailer (magic "TVPAYLD1", the index offset, the payload count)
// that ends the file. A payload's hash is checked as it is written out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/unique_fd.h"

namespace payload {

using Sha256 = std::array<std::uint8_t, 32>;

struct Entry {
    std::uint32_t id = 0;
    std::uint64_t offset = 0;  // from the file's start
    std::uint64_t size = 0;
    Sha256 sha256{};
};

// Appends the files, each under its id, to the program file. False when a
// file cannot be read or the program cannot be written.
bool AppendArchive(const std::string& program,
                   const std::vector<std::pair<std::uint32_t, std::string>>& files);

enum class Extracted { Ok, Missing, Damaged, WriteFailed };

class Archive {
public:
    // The archive at the end of the file; empty when the file has none or
    // its index does not fit the file.
    static std::optional<Archive> Open(const std::string& path);

    const Entry* Find(std::uint32_t id) const;
    // Writes the payload to a new file at path with the given mode; whatever
    // was at path (a link included) is replaced, never followed. A payload
    // whose bytes do not match its hash is Damaged and leaves no file.
    Extracted ExtractTo(std::uint32_t id, const std::string& path, unsigned mode) const;

private:
    Archive(win32::UniqueFd file, std::vector<Entry> entries)
        : m_file(std::make_shared<win32::UniqueFd>(std::move(file))),
          m_entries(std::move(entries)) {}

    std::shared_ptr<win32::UniqueFd> m_file;
    std::vector<Entry> m_entries;
};

}  // namespace payload
