// The driver's private cache of converted files, keyed by the SHA-256 of the
// source's bytes and what else decides the PDF, so that converting an
// unchanged file again costs a copy.
#pragma once

#include <glib.h>

#include <string>
#include <string_view>

#include "cache_index.h"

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
// rename), handed out as copies only, and any run may remove any of them;
// the index records each entry's digest, and an entry whose bytes no longer
// have it is removed, so that its document is converted again. Every run
// holds the folder's lock while it uses the index or the entries.
class ConversionCache {
public:
    // Entries live in folder; an empty folder keeps nothing.
    explicit ConversionCache(std::string folder);

    // Copies the PDF kept for key in place of to (complete or not at all)
    // when its bytes still have the digest recorded for it; it counts as used
    // now. An entry without a record, or whose bytes changed, is removed.
    // False when nothing was placed.
    bool PlaceCopy(const std::string& key, const std::string& to) const;
    // Moves pdf into the cache under key with its digest; the least recently
    // used entries go beyond a bound of size and count. False when it cannot
    // be kept (pdf then stays where it is).
    bool Store(const std::string& pdf, const std::string& key) const;

private:
    std::string EntryPath(const std::string& key) const;
    std::string IndexPath() const;
    // The index; a damaged one is rebuilt: empty, and the entries it spoke
    // for removed.
    CacheIndex LoadIndex() const;
    // Removes the entries beyond the bounds or without a record, the stale
    // copies, and the records without an entry.
    void Trim(CacheIndex& index) const;
    // Removes the entry of key and its record.
    void Drop(const std::string& key, CacheIndex& index) const;

    std::string m_folder;
};

}  // namespace PdfDrv::detail
