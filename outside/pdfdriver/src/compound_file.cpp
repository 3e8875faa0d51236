/*
 * Reads the first bytes of one named stream in a compound file, checking each offset against the
 * file's size. ReadHeader must succeed first: it sets the sector size, the mini-stream cutoff and
 * the step bound. StreamHead then walks the directory chain entry by entry and reads the match
 * either from its own start sector or, for a small stream, from the mini stream that the first
 * entry's chain holds. Every chain walk stops after m_maxSteps steps, so a looping chain still
 * ends.
 */
#include "compound_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "win32/read_at.h"

namespace PdfDrv::detail {
namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr unsigned char kStreamEntry = 2;

// Little-endian: the byte at at + size - 1 enters the value first, so the two bytes 09 00 read as
// 9.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

class CompoundFile {
public:
    CompoundFile(int fd, std::uint64_t fileSize) : m_fd(fd), m_fileSize(fileSize) {}

    bool ReadHeader() {
        if (!Read(0, kHeaderSize, m_header) || !m_header.starts_with(kSignature)) return false;
        const std::uint32_t shift = Le(m_header, 0x1E, 2);
        if (shift != 9 && shift != 12) return false;
        m_sectorSize = std::size_t{1} << shift;
        m_miniCutoff = Le(m_header, 0x38, 4);
        // Every chain ends within as many steps as the file has sectors.
        m_maxSteps = m_fileSize / m_sectorSize + 1;
        return true;
    }

    std::optional<std::string> StreamHead(std::u16string_view name, std::size_t count) {
        std::string root;
        std::string entry;
        std::uint32_t sector = Le(m_header, 0x30, 4);
        for (std::uint64_t step = 0; sector <= kLastRegularSector && step < m_maxSteps; ++step) {
            for (std::size_t at = 0; at + kEntrySize <= m_sectorSize; at += kEntrySize) {
                if (!Read(SectorOffset(sector) + at, kEntrySize, entry)) return std::nullopt;
                // The first entry read is kept as the root, whose start sector Head follows for
                // the mini stream.
                if (root.empty()) root = entry;
                if (Named(entry, name)) return Head(root, entry, count);
            }
            if (!Next(sector, sector)) return std::nullopt;
        }
        return std::nullopt;
    }

private:
    bool Read(std::uint64_t offset, std::size_t size, std::string& out) const {
        out.assign(size, '\0');
        // The check is written as size > fileSize - offset, so offset + size can never wrap.
        if (offset > m_fileSize || size > m_fileSize - offset) return false;
        return win32::ReadAllAt(m_fd, out.data(), size, offset);
    }

    std::uint64_t SectorOffset(std::uint32_t sector) const {
        // The header fills the first sector-sized slot, so sector 0 starts at byte 512 with
        // 512-byte sectors and at byte 4096 with 4096-byte ones.
        return (std::uint64_t{sector} + 1) * m_sectorSize;
    }

    // The sector after sector in its chain, through the allocation table.
    bool Next(std::uint32_t sector, std::uint32_t& next) const {
        const std::size_t perSector = m_sectorSize / 4;
        std::uint32_t fatSector = 0;
        if (!FatSector(sector / perSector, fatSector)) return false;
        std::string bytes;
        // With 512-byte sectors, each table sector holds 128 entries, so sector 300's successor is
        // entry 44 of table sector 2, at byte 176.
        if (!Read(SectorOffset(fatSector) + (sector % perSector) * 4, 4, bytes)) return false;
        next = Le(bytes, 0, 4);
        return true;
    }

    // The index-th sector of the allocation table: the header lists the
    // first ones, a chain of list sectors the rest.
    bool FatSector(std::uint64_t index, std::uint32_t& sector) const {
        if (index < kHeaderFatEntries) {
            sector = Le(m_header, 0x4C + index * 4, 4);
            return sector <= kLastRegularSector;
        }
        index -= kHeaderFatEntries;
        // Each list sector's last 4 bytes link to the next, leaving 127 entries in a 512-byte
        // sector; table sector 239 is 109 + 130, which makes it entry 3 of the second list sector.
        const std::size_t perList = m_sectorSize / 4 - 1;
        std::uint32_t list = Le(m_header, 0x44, 4);
        std::string bytes;
        for (std::uint64_t step = 0; list <= kLastRegularSector && step < m_maxSteps; ++step) {
            if (index < perList) {
                if (!Read(SectorOffset(list) + index * 4, 4, bytes)) return false;
                sector = Le(bytes, 0, 4);
                return sector <= kLastRegularSector;
            }
            index -= perList;
            if (!Read(SectorOffset(list) + perList * 4, 4, bytes)) return false;
            list = Le(bytes, 0, 4);
        }
        return false;
    }

    static bool Named(std::string_view entry, std::u16string_view name) {
        const std::size_t length = Le(entry, 0x40, 2);
        // The length at 0x40 counts bytes including the terminator, so an 11-character name needs
        // 24; the cap of 64 allows at most 31 characters.
        if (entry[0x42] != kStreamEntry || length != (name.size() + 1) * 2 || length > 64)
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (Le(entry, i * 2, 2) != name[i]) return false;
        }
        return true;
    }

    std::optional<std::string> Head(std::string_view root, std::string_view entry,
                                    std::size_t count) const {
        const std::uint32_t start = Le(entry, 0x74, 4);
        const std::uint32_t size = Le(entry, 0x78, 4);
        // Since count is at most 64 and no more than the stream's size, a single read within a
        // single sector always serves.
        count = std::min<std::size_t>({count, size, kMiniSectorSize});
        std::string head;
        if (size >= m_miniCutoff) {
            if (start > kLastRegularSector || !Read(SectorOffset(start), count, head))
                return std::nullopt;
            return head;
        }
        // A small stream lives in the mini stream, which the root's chain holds.
        const std::uint64_t offset = std::uint64_t{start} * kMiniSectorSize;
        std::uint32_t sector = Le(root, 0x74, 4);
        for (std::uint64_t skip = offset / m_sectorSize; skip > 0; --skip) {
            if (skip > m_maxSteps || sector > kLastRegularSector || !Next(sector, sector))
                return std::nullopt;
        }
        if (sector > kLastRegularSector ||
            !Read(SectorOffset(sector) + offset % m_sectorSize, count, head))
            return std::nullopt;
        return head;
    }

    int m_fd;
    std::uint64_t m_fileSize;
    std::string m_header;
    std::size_t m_sectorSize = 512;
    std::uint32_t m_miniCutoff = 4096;
    std::uint64_t m_maxSteps = 0;
};

}  // namespace

std::optional<std::string> ReadCompoundStreamHead(int fd, std::u16string_view name,
                                                  std::size_t count) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return std::nullopt;
    CompoundFile file(fd, static_cast<std::uint64_t>(st.st_size));
    if (!file.ReadHeader()) return std::nullopt;
    return file.StreamHead(name, count);
}

}  // namespace PdfDrv::detail
