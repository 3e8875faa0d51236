/*
 * Tests the version-information reader end to end. A version record built at compile time is
 * wrapped in a minimal 64-bit ELF image and written as lib*.so in a temporary folder. It is then
 * read through GetFileVersionInfoSizeW, GetFileVersionInfoW and VerQueryValueW under the name the
 * system would use. ElfImage lays out a fixed image so that a test can patch one field;
 * VersionFile writes each image to a new file and reduces a refusal to its last-error code. The
 * tests cover value lookup, corrupt blocks, a table of malformed images with their expected
 * errors, and every truncation.
 */
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"
#include "win32/version.h"

namespace {

// One translation and two strings. kRecord is indexed in four-byte units (see kRecord[value / 4]),
// so byte offsets into it are divided by four.
constexpr auto kRecord = win32::MakeVersionRecord(0x0411, 0x04b0, u"ProductVersion", u"2.1.0.15",
                                                  u"LegalCopyright", u"© 2031 Test");
// With the record placed straight after the header, its file offset is fixed; the record() edits
// add their offsets to this value.
constexpr std::size_t kRecordAt = sizeof(Elf64_Ehdr);  // the record follows the ELF header

// A minimal 64-bit ELF file: header, one data section, the name table and
// the section headers (null, names, data) at the end.
class ElfImage {
public:
    // The layout is zeroed header space, the record, the name table, padding, and then the three
    // section headers. The header is written last because e_shoff is known only after padding.
    explicit ElfImage(const std::string& data, const char* sectionName = TOLVANE_VERSION_SECTION) {
        // The name table holds the empty name at offset 0, ".shstrtab" at offset 1 and the
        // section's own name at offset 11. This is why the section headers below use sh_name 1 and
        // 11.
        const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
        m_bytes.resize(kRecordAt);
        m_bytes += data + names;
        // Rounds up to a multiple of eight so the section headers are aligned; for example, a size
        // of 100 becomes 104.
        m_bytes.resize((m_bytes.size() + 7) / 8 * 8);
        Elf64_Ehdr header{};
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        header.e_type = ET_DYN;
        header.e_version = EV_CURRENT;
        header.e_ehsize = sizeof(Elf64_Ehdr);
        header.e_shoff = m_bytes.size();
        header.e_shentsize = sizeof(Elf64_Shdr);
        header.e_shnum = 3;
        header.e_shstrndx = 1;
        Put(0, header);
        Elf64_Shdr sections[3] = {};
        // The fields follow Elf64_Shdr order: name, type, flags, address, offset, size, link,
        // info, alignment, entry size. The name table sits directly after the record data.
        sections[1] = {1, SHT_STRTAB, 0, 0, kRecordAt + data.size(), names.size(), 0, 0, 1, 0};
        sections[2] = {11, SHT_PROGBITS, SHF_ALLOC, 0, kRecordAt, data.size(), 0, 0, 4, 0};
        m_bytes.append(reinterpret_cast<const char*>(sections), sizeof sections);
    }

    // Byte copies keep unaligned offsets legal. Put never grows the buffer, so offset plus
    // sizeof(T) must already lie inside it.
    template <typename T>
    void Put(std::size_t offset, const T& value) {
        std::memcpy(m_bytes.data() + offset, &value, sizeof value);
    }
    template <typename T>
    T Get(std::size_t offset) const {
        T value;
        std::memcpy(&value, m_bytes.data() + offset, sizeof value);
        return value;
    }
    Elf64_Ehdr header() const { return Get<Elf64_Ehdr>(0); }
    // Reads e_shoff from the current header, so the result follows any edit already made to the
    // header.
    std::size_t SectionAt(int index) const {
        return header().e_shoff + static_cast<std::size_t>(index) * sizeof(Elf64_Shdr);
    }
    Elf64_Shdr section(int index) const { return Get<Elf64_Shdr>(SectionAt(index)); }
    void SetSection(int index, const Elf64_Shdr& value) { Put(SectionAt(index), value); }

    std::string& bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

std::string RecordBytes() {
    return std::string(reinterpret_cast<const char*>(kRecord.data()), sizeof kRecord);
}

class VersionFile : public ::testing::Test {
protected:
    // Writes the image as a new module file (rewriting one in place waits for
    // the disk); returns its name as the system spells it.
    std::u16string Write(const std::string& bytes) {
        // Each call takes the next number, so no earlier file is ever rewritten.
        const std::string stem = "sample" + std::to_string(++m_files);
        testsupport::WriteFile(m_dir / ("lib" + stem + ".so"), bytes);
        // The file on disk is lib<stem>.so, but the API is given a backslash path ending in
        // <stem>.dll, converted by FromLinuxPath. Every lookup therefore goes through that name
        // mapping.
        return win32::FromLinuxPath(m_dir.path().string() + "\\" + stem + ".dll");
    }
    // The error with which the image is refused; ERROR_SUCCESS when it is read.
    DWORD ErrorFor(const std::string& bytes) {
        const std::u16string name = Write(bytes);
        // Cleared first so that a refusal which sets no error reads as ERROR_SUCCESS and fails the
        // comparison, instead of showing an older code.
        SetLastError(ERROR_SUCCESS);
        const DWORD size = GetFileVersionInfoSizeW(name.c_str(), nullptr);
        return size == 0 ? GetLastError() : ERROR_SUCCESS;
    }

    testsupport::TempDir m_dir;
    int m_files = 0;
};

TEST_F(VersionFile, AnswersTheTranslationAndStringValues) {
    const std::u16string name = Write(ElfImage(RecordBytes()).bytes());
    DWORD handle = 7;
    // Starts at 7 so the test can see that the call writes zero into it.
    const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
    ASSERT_EQ(size, sizeof kRecord);
    EXPECT_EQ(handle, 0u);

    // At least one word longer than size and filled with a marker pattern, so a failed call that
    // wrote anything shows up in block[0].
    std::vector<DWORD> block(size / 4 + 1, 0xABABABABu);
    EXPECT_FALSE(GetFileVersionInfoW(name.c_str(), 0, size - 1, block.data()));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(block[0], 0xABABABABu);
    ASSERT_TRUE(GetFileVersionInfoW(name.c_str(), 0, size, block.data()));

    void* data = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &data, &length));
    EXPECT_EQ(length, 4u);
    // The two translation values share one 32-bit word: the first argument of MakeVersionRecord in
    // the low half and the second in the high half.
    EXPECT_EQ(*static_cast<const DWORD*>(data), 0x04b00411u);

    struct Query {
        const char16_t* path;
        const char16_t* value;  // null: not found
    };
    // The second query shows that the leading backslash is optional and that key names and hex
    // digits compare without case. The misses cover a different translation, a key prefix, a
    // longer key and the bare root.
    const Query queries[] = {
        {u"\\StringFileInfo\\041104b0\\ProductVersion", u"2.1.0.15"},
        {u"StringFileInfo\\041104B0\\productversion", u"2.1.0.15"},
        {u"\\StringFileInfo\\041104b0\\LegalCopyright", u"© 2031 Test"},
        {u"\\StringFileInfo\\040904b0\\ProductVersion", nullptr},
        {u"\\StringFileInfo\\041104b0\\Product", nullptr},
        {u"\\StringFileInfo\\041104b0\\ProductVersionX", nullptr},
        {u"\\", nullptr},
    };
    const auto* begin = reinterpret_cast<const char*>(block.data());
    for (const Query& q : queries) {
        SCOPED_TRACE(win32::Utf16ToUtf8(q.path));
        data = nullptr;
        const BOOL found = VerQueryValueW(block.data(), q.path, &data, &length);
        ASSERT_EQ(found, q.value != nullptr ? TRUE : FALSE);
        if (!found) continue;
        const auto* at = static_cast<const char*>(data);
        // A found value must point into the caller's own block.
        EXPECT_TRUE(at >= begin && at < begin + size) << "value outside the block";
        EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(data)), q.value);
        EXPECT_EQ(length, std::u16string_view(q.value).size() + 1);
    }
}

TEST_F(VersionFile, RefusesBlocksThatAreNotRecords) {
    std::vector<DWORD> block(sizeof kRecord / 4);
    std::memcpy(block.data(), kRecord.data(), sizeof kRecord);
    // Offset 0 holds the magic and offset 4 the record size, matching the record() cases below.
    // Each is broken in turn, and each alone must stop the query.
    block[1] = 0x7FFFFFFF;  // a size far beyond the block
    void* data = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &data, &length));
    block[0] = 0;
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &data, &length));
}

TEST_F(VersionFile, RefusesMalformedFiles) {
    using Edit = std::function<void(ElfImage&)>;
    // header, section and record build edits that change one field of a fresh image, so each case
    // differs by exactly one thing from a file that reads.
    const auto header = [](auto change) {
        return Edit([change](ElfImage& image) {
            Elf64_Ehdr h = image.header();
            change(h);
            image.Put(0, h);
        });
    };
    const auto section = [](int index, auto change) {
        return Edit([index, change](ElfImage& image) {
            Elf64_Shdr s = image.section(index);
            change(s);
            image.SetSection(index, s);
        });
    };
    const auto record = [](std::size_t offset, std::uint32_t value) {
        return Edit([offset, value](ElfImage& image) { image.Put(kRecordAt + offset, value); });
    };
    // Close enough to the 64-bit maximum that adding a small offset or size wraps around, so a
    // wrapped sum must not pass a bounds check.
    constexpr auto kHuge = std::numeric_limits<std::uint64_t>::max() - 8;
    // Offsets in the record of the first string's key and value references.
    const std::size_t key = win32::kVersionHeaderBytes + 4;
    const std::size_t value = key + 8;
    // The value reference holds the offset of the value's text within the record, and the "zero
    // unit" case writes over that text. The word at value + 4 is the value's length.
    const std::uint32_t valueOffset = kRecord[value / 4];

    struct Case {
        const char* what;
        Edit edit;
        DWORD error;
    };
    // e_shnum = 0 on its own counts as extended numbering and is malformed. Together with e_shoff
    // = 0 it means there is no section table, which reads like a file without the version section.
    const Case cases[] = {
        {"not an ELF file", [](ElfImage& i) { i.bytes()[1] = 'X'; }, ERROR_BAD_FORMAT},
        {"32-bit class", header([](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; }),
         ERROR_BAD_FORMAT},
        {"big-endian", header([](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; }),
         ERROR_BAD_FORMAT},
        {"header entry size", header([](Elf64_Ehdr& h) { h.e_shentsize = 40; }), ERROR_BAD_FORMAT},
        {"table past the end", header([](Elf64_Ehdr& h) { h.e_shoff += 8; }), ERROR_BAD_FORMAT},
        {"table offset wraps", header([=](Elf64_Ehdr& h) { h.e_shoff = kHuge; }), ERROR_BAD_FORMAT},
        {"name table index", header([](Elf64_Ehdr& h) { h.e_shstrndx = 3; }), ERROR_BAD_FORMAT},
        {"extended numbering", header([](Elf64_Ehdr& h) { h.e_shnum = 0; }), ERROR_BAD_FORMAT},
        {"no section table", header([](Elf64_Ehdr& h) { h.e_shnum = 0, h.e_shoff = 0; }),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"name table type", section(1, [](Elf64_Shdr& s) { s.sh_type = SHT_PROGBITS; }),
         ERROR_BAD_FORMAT},
        {"name table size wraps", section(1, [=](Elf64_Shdr& s) { s.sh_size = kHuge; }),
         ERROR_BAD_FORMAT},
        {"name past the name table", section(2, [](Elf64_Shdr& s) { s.sh_name = 20; }),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"name offset wraps", section(2, [](Elf64_Shdr& s) { s.sh_name = 0xFFFFFFFFu; }),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"data past the end", section(2, [](Elf64_Shdr& s) { s.sh_offset = 1 << 20; }),
         ERROR_BAD_FORMAT},
        {"data offset wraps", section(2, [=](Elf64_Shdr& s) { s.sh_offset = kHuge; }),
         ERROR_BAD_FORMAT},
        {"data without bytes", section(2, [](Elf64_Shdr& s) { s.sh_type = SHT_NOBITS; }),
         ERROR_RESOURCE_DATA_NOT_FOUND},
        {"data size huge", section(2, [=](Elf64_Shdr& s) { s.sh_size = kHuge; }),
         ERROR_RESOURCE_DATA_NOT_FOUND},
        {"data shorter than the record", section(2, [](Elf64_Shdr& s) { s.sh_size -= 4; }),
         ERROR_RESOURCE_DATA_NOT_FOUND},
        {"magic", record(0, 0x31525655), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"record size", record(4, sizeof kRecord + 4), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"translation count", record(8, 0x40000000), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"string count", record(12, 0xFFFFFFFF), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"key inside the tables", record(key, 4), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"odd key offset", record(key, kRecord[key / 4] + 1), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"value past the record", record(value, sizeof kRecord), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"value length wraps", record(value + 4, 0xFFFFFFFF), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"value without terminator", record(value + 4, 7), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"zero unit in a value", record(valueOffset, 0x00320000), ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image per case, so edits never pile up.
        ElfImage image(RecordBytes());
        c.edit(image);
        EXPECT_EQ(ErrorFor(image.bytes()), c.error);
    }
}

TEST_F(VersionFile, RefusesEveryTruncationAndFilesWithoutTheSection) {
    const std::string whole = ElfImage(RecordBytes()).bytes();
    ASSERT_EQ(ErrorFor(whole), ERROR_SUCCESS);
    // The section headers come last, so every shorter file lacks some of them.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        // Every prefix, from the empty file upward, must fail with ERROR_BAD_FORMAT; this writes
        // one file per byte of the image.
        ASSERT_EQ(ErrorFor(whole.substr(0, length)), ERROR_BAD_FORMAT);
    }
    // A section whose name differs from the version section's name is not found, even though the
    // record bytes are intact.
    EXPECT_EQ(ErrorFor(ElfImage(RecordBytes(), ".tolvane.versio").bytes()),
              ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(ErrorFor("plain text, not a module"), ERROR_BAD_FORMAT);

    SetLastError(ERROR_SUCCESS);
    // A module that exists but lacks the section reports the missing resource, while an unknown
    // name reports a missing file.
    EXPECT_EQ(GetFileVersionInfoSizeW(u"compat_win32.dll", nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(GetFileVersionInfoSizeW(u"no_such_module.dll", nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
