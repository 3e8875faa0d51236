// The driver's private cache of converted files, keyed by the SHA-256 of the
// source's bytes and what else decides the PDF, so that converting an
// unchanged file again costs a copy.
#pragma once

#include <glib.h>

#include <string>
#include <string_view>

namespace PdfDrv::detail {

// SHA-256 in lower-case hex, fed in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const unsigned char* bytes, std::size_t size);
    void Add(std::string_view text);
    std::string Hex();

private:
    GChecksum* m_checksum;
};

// Shared by every run of the user: entries are put in place whole (a
// rename), handed out as copies only, and any run may remove any of them.
class ConversionCache {
public:
    // Entries live in folder; an empty folder keeps nothing.
    explicit ConversionCache(std::string folder);

    // The PDF for key, or empty when there is none; it counts as used now.
    std::string Find(const std::string& key) const;
    // Moves pdf into the cache under key and returns the entry's path (empty
    // when it cannot be kept); the least recently used entries go beyond a
    // bound of size and count.
    std::string Store(const std::string& pdf, const std::string& key) const;

private:
    std::string EntryPath(const std::string& key) const;
    void Trim() const;

    std::string m_folder;
};

}  // namespace PdfDrv::detail
