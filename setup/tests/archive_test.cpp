/*
 * Tests the payload archive: SetUp appends two files under ids 7 and 9 to a small program, and the
 * tests open the result with Archive::Open and extract its entries. They cover content and
 * permissions, an empty payload and an unknown id. They also cover a damaged payload, a symlink
 * planted at the target, and files whose length no longer fits their index.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "payload/archive.h"
#include "testsupport/tempdir.h"

namespace {

namespace fs = std::filesystem;
using payload::Extracted;

class Archive : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFile(m_dir / "one", "first payload");
        testsupport::WriteFile(m_dir / "empty", "");
        testsupport::WriteFile(m_program, "#!program bytes");
        ASSERT_TRUE(payload::AppendArchive(
            m_program.string(), {{7, (m_dir / "one").string()}, {9, (m_dir / "empty").string()}}));
    }

    testsupport::TempDir m_dir;
    // Declared after m_dir, so it is initialised from the temporary folder that already exists.
    fs::path m_program = m_dir / "program";
};

TEST_F(Archive, WritesEachPayloadAndLeavesTheProgramAsItWas) {
    const auto archive = payload::Archive::Open(m_program.string());
    ASSERT_TRUE(archive);
    EXPECT_EQ(testsupport::ReadFile(m_program).substr(0, 15), "#!program bytes");
    EXPECT_EQ(archive->ExtractTo(7, (m_dir / "out").string(), 0700), Extracted::Ok);
    EXPECT_EQ(testsupport::ReadFile(m_dir / "out"), "first payload");
    EXPECT_EQ(fs::status(m_dir / "out").permissions(), fs::perms::owner_all);
    EXPECT_EQ(archive->ExtractTo(9, (m_dir / "none").string(), 0600), Extracted::Ok);
    EXPECT_EQ(fs::file_size(m_dir / "none"), 0u);
    // Id 8 was never appended: the result is Missing, and no file is created.
    EXPECT_EQ(archive->ExtractTo(8, (m_dir / "eight").string(), 0600), Extracted::Missing);
    EXPECT_FALSE(fs::exists(m_dir / "eight"));
}

TEST_F(Archive, ADamagedPayloadLeavesNoFile) {
    {
        const auto packed = payload::Archive::Open(m_program.string());
        ASSERT_TRUE(packed && packed->Find(7));
        std::fstream file(m_program, std::ios::in | std::ios::out | std::ios::binary);
        // Find gives where payload 7's bytes start in the program file. Its first byte, the 'f' of
        // "first payload", becomes 'F', which changes the content but not the length. The block
        // closes the stream before the archive is opened again.
        file.seekp(static_cast<std::streamoff>(packed->Find(7)->offset));
        file.put('F');
    }
    const auto archive = payload::Archive::Open(m_program.string());
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->ExtractTo(7, (m_dir / "out").string(), 0700), Extracted::Damaged);
    EXPECT_FALSE(fs::exists(m_dir / "out"));
}

TEST_F(Archive, ReplacesAPlantedLinkWithoutWritingThroughIt) {
    testsupport::WriteFile(m_dir / "target", "keep");
    fs::create_symlink(m_dir / "target", m_dir / "out");
    const auto archive = payload::Archive::Open(m_program.string());
    ASSERT_EQ(archive->ExtractTo(7, (m_dir / "out").string(), 0700), Extracted::Ok);
    EXPECT_FALSE(fs::is_symlink(m_dir / "out"));
    EXPECT_EQ(testsupport::ReadFile(m_dir / "target"), "keep");
}

TEST_F(Archive, RefusesAnIndexThatDoesNotFitTheFile) {
    std::string bytes = testsupport::ReadFile(m_program);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no archive", "#!program bytes"},
        {"cut short", bytes.substr(1)},
        {"grown", "x" + bytes},
        {"entry past the index",
         [&] {
             std::string changed = bytes;
             // The trailer is taken as 24 bytes after two 56-byte entries, so for a file of N
             // bytes this writes byte N-120, which is 16 bytes into the first entry.
             changed[changed.size() - 24 - std::size_t{56} * 2 + 16] =
                 '\x7f';  // first entry's size
             return changed;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(m_dir / "changed", c.bytes);
        EXPECT_FALSE(payload::Archive::Open((m_dir / "changed").string()));
    }
}

}  // namespace
