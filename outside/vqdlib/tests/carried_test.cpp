// The files a package carries stay on disk: a large source is never held in
// memory, and an export replaces its target whole.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "fixture.h"

using namespace vqdtest;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

constexpr std::size_t kMiB = 1 << 20;

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::size_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(prefix)) return std::stoul(line.substr(prefix.size())) * 1024;
    }
    return 0;
}

// Starts the peak resident size afresh from what is resident now.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Byte i of the large file (no run of it repeats within a chunk).
char ByteAt(std::size_t i) {
    return static_cast<char>((i * 2654435761u) >> 13);
}

// Writes or checks size bytes of ByteAt a chunk at a time.
void WriteLarge(const std::filesystem::path& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    std::vector<char> chunk(kMiB);
    for (std::size_t at = 0; at < size; at += chunk.size()) {
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = ByteAt(at + i);
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
}
bool HoldsLarge(const std::filesystem::path& path, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chunk(kMiB);
    std::size_t at = 0;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            if (chunk[static_cast<std::size_t>(i)] != ByteAt(at++)) return false;
        }
    }
    return at == size;
}

IPdfSourcePtr Source(const IDocumentPtr& doc, LONG index) {
    IPdfSourceListPtr sources;
    EXPECT_EQ(doc->GetPdfSources(&sources), S_OK);
    IPdfSourcePtr source;
    EXPECT_EQ(sources->GetSource(index, &source), S_OK);
    return source;
}

// Adding a 64 MB source, saving, opening the package and exporting the
// source (from the opened file, and after a save to another file) raise
// the peak resident size by less than half the file (a few MB; more under
// the address sanitizer, which keeps freed chunks a while).
TEST(CarriedFiles, ALargeSourceIsNeverHeldInMemory) {
    constexpr std::size_t kSize = 64 * kMiB;
    TempDir dir;
    const auto large = dir / "large.pdf";
    WriteLarge(large, kSize);
    if (!ResetPeak()) GTEST_SKIP() << "the peak resident size cannot be reset";
    const std::size_t before = StatusBytes("VmRSS");
    {
        const auto writer = NewPackage();
        const IDocumentPtr doc = NewDocument(writer);
        IPdfSourceListPtr sources;
        ASSERT_EQ(doc->GetPdfSources(&sources), S_OK);
        IPdfSourcePtr added;
        ASSERT_EQ(sources->AddSource(u"pdf_0", Wide(large).c_str(), &added), S_OK);
        ASSERT_EQ(writer->Save(Wide(dir / "first.vqd").c_str()), S_OK) << ErrorDescription();
    }
    const auto reader = NewPackage();
    ASSERT_EQ(reader->Open(Wide(dir / "first.vqd").c_str()), S_OK) << ErrorDescription();
    ASSERT_EQ(Source(CurrentDocument(reader), 0)->SaveAs(Wide(dir / "opened.pdf").c_str()), S_OK);
    ASSERT_EQ(reader->Save(Wide(dir / "second.vqd").c_str()), S_OK) << ErrorDescription();
    std::filesystem::remove(dir / "first.vqd");
    ASSERT_EQ(Source(CurrentDocument(reader), 0)->SaveAs(Wide(dir / "saved.pdf").c_str()), S_OK);
    const std::size_t growth = StatusBytes("VmHWM") - before;
    EXPECT_LT(growth, kSize / 2) << "peak growth " << growth / kMiB << " MiB";
    for (const char* name : {"opened.pdf", "saved.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(HoldsLarge(dir / name, kSize));
    }
}

// An export over a file puts a new file in its place: a reader that has the
// old one open keeps reading it unchanged, and no temporary file is left.
TEST(CarriedFiles, AnExportReplacesTheFileWhole) {
    TempDir dir;
    const auto package = NewPackage();
    const IDocumentPtr doc = NewDocument(package);
    BuildSample(doc, dir.path());
    const auto out = dir / "pdf_0.pdf";
    WriteFile(out, "the old export");
    const int fd = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(Source(doc, 0)->SaveAs(Wide(out).c_str()), S_OK) << ErrorDescription();
    char seen[32] = {};
    const ssize_t got = ::pread(fd, seen, sizeof seen, 0);
    ::close(fd);
    EXPECT_EQ(std::string(seen, got > 0 ? static_cast<std::size_t>(got) : 0), "the old export");
    EXPECT_EQ(ReadFile(out), std::string("%PDF-1.4\n\0\xff binary", 18));
    EXPECT_TRUE(TempFilesNextTo(out).empty());
}

// A stored source whose pages in the package file are damaged does not keep
// the package from opening (its bytes are not read then); an export of it is
// refused as damage, with a description and no file left, and the other
// source still exports.
TEST(CarriedFiles, ADamagedSourceIsRefusedWhenRead) {
    constexpr std::size_t kSize = 256 << 10;
    TempDir dir;
    const auto package = dir / "damaged.vqd";
    {
        const auto writer = NewPackage();
        const IDocumentPtr doc = NewDocument(writer);
        WriteLarge(dir / "large.pdf", kSize);
        IPdfSourceListPtr sources;
        ASSERT_EQ(doc->GetPdfSources(&sources), S_OK);
        IPdfSourcePtr added;
        ASSERT_EQ(sources->AddSource(u"pdf_0", Wide(dir / "large.pdf").c_str(), &added), S_OK);
        WriteFile(dir / "small.pdf", "%PDF-1.7 small");
        ASSERT_EQ(sources->AddSource(u"pdf_1", Wide(dir / "small.pdf").c_str(), &added), S_OK);
        ASSERT_EQ(writer->Save(Wide(package).c_str()), S_OK) << ErrorDescription();
    }
    // The overflow page that holds the middle of the large source points
    // past the end of the file.
    std::string bytes = ReadFile(package);
    const std::size_t pageSize =
        static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
    std::string middle(64, '\0');
    for (std::size_t i = 0; i < middle.size(); ++i) middle[i] = ByteAt(kSize / 2 + i);
    const std::size_t at = bytes.find(middle);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at / pageSize * pageSize, 4, "\xff\xff\xff\x7f");
    WriteFile(package, bytes);

    const auto reader = NewPackage();
    ASSERT_EQ(reader->Open(Wide(package).c_str()), S_OK) << ErrorDescription();
    const auto out = dir / "out.pdf";
    EXPECT_EQ(Source(CurrentDocument(reader), 0)->SaveAs(Wide(out).c_str()), VQD_E_BADFORMAT);
    EXPECT_NE(ErrorDescription(), "");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(TempFilesNextTo(out).empty());
    ASSERT_EQ(Source(CurrentDocument(reader), 1)->SaveAs(Wide(out).c_str()), S_OK);
    EXPECT_EQ(ReadFile(out), "%PDF-1.7 small");
}

}  // namespace
