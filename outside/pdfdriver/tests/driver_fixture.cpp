/*
 * Provides the fixtures the driver's tests share: settings files, a conversion call that reports
 * load failures, a false result and driver exceptions as integers, a hand-built compound file,
 * views of the driver's private and cache folders and of processes on its profile, a scoped
 * environment variable and a fake converter. Convert loads the settings first and only then
 * selects them and hands them to PtlDrvConvert. FakeConverter writes a script and a settings file
 * naming it. Its Convert runs the driver with those settings, and Runs reads back how often the
 * script started.
 */
#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <glib.h>

#include "testsupport/officedocs.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace pdfdriver_test {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void WriteSettings(const fs::path& path, const ConvertValues& values) {
    testsupport::WriteFile(path, "[Convert]\nProgram=" + values.program +
                                     "\nTimeout=" + std::to_string(values.timeout) +
                                     "\nBusyWait=" + std::to_string(values.busyWait) + "\n");
}

int Convert(const fs::path& source, const fs::path& output, const fs::path& settingsFile) {
    try {
        PdfDrv::PtlParamDriverSettings settings;
        // An empty path falls back to the bare name standard.ps4, which load resolves to the
        // installed settings file.
        const int loaded =
            settings.load(settingsFile.empty() ? "standard.ps4" : settingsFile.c_str());
        if (loaded != 0) return loaded;
        PdfDrv::PtlDrvConvert convert;
        convert.setSelectSettings(PdfDrv::PTLDRV_SELECT_PARAM);
        convert.setParamSettings(settings);
        // A false return becomes -1; thrown driver errors are caught below and return their own
        // code.
        return convert.convertFile(source.c_str(), output.c_str()) ? 0 : -1;
    } catch (const PdfDrv::PtlDrvException& e) {
        return e.getErrorCode();
    }
}

namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kMini = 64;
constexpr std::size_t kCutoff = 4096;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;

// Little-endian, low byte first: value 0x1234 with size 2 stores 0x34 then 0x12. The bytes from at
// onward must already exist in out.
void Put(std::string& out, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

std::string Padded(std::string bytes, std::size_t unit) {
    // Rounds up with zero bytes to a whole number of units: 5 bytes in 64-byte units become 64,
    // and an empty string stays empty.
    bytes.resize((bytes.size() + unit - 1) / unit * unit, '\0');
    return bytes;
}

// Fills a 128-byte directory entry with the UTF-16 name from offset 0 and its byte length with
// terminator at 0x40 (10 characters give 22). The left link is always kFree, and only the size's
// low 32 bits are kept.
std::string Entry(const std::u16string& name, int type, std::uint32_t start, std::size_t size,
                  std::uint32_t child, std::uint32_t right) {
    std::string entry(128, '\0');
    for (std::size_t i = 0; i < name.size(); ++i) Put(entry, i * 2, name[i], 2);
    Put(entry, 0x40, static_cast<std::uint32_t>((name.size() + 1) * 2), 2);
    entry[0x42] = static_cast<char>(type);
    entry[0x43] = 1;  // black
    Put(entry, 0x44, kFree, 4);
    Put(entry, 0x48, right, 4);
    Put(entry, 0x4C, child, 4);
    Put(entry, 0x74, start, 4);
    Put(entry, 0x78, static_cast<std::uint32_t>(size), 4);
    return entry;
}

}  // namespace

void WriteCompoundFile(const fs::path& path, const std::vector<CompoundStream>& streams) {
    // Sector 0 holds the allocation table, sector 1 the directory; the mini
    // stream and the large streams follow, each a chain of its own.
    std::vector<std::uint32_t> fat = {kFatSector, kEnd};
    std::string body;
    // Appends the bytes as consecutive sectors and links each to the next in fat, the last to
    // kEnd. Fat indices equal sector numbers because the body starts at sector 2. For example,
    // with 2 links already, 1024 bytes add links 3 and kEnd and return 2; empty input returns
    // kEnd.
    const auto chain = [&](const std::string& bytes) {
        const auto first = static_cast<std::uint32_t>(fat.size());
        const std::size_t count = bytes.size() / kSector;
        for (std::size_t i = 0; i < count; ++i)
            fat.push_back(i + 1 < count ? first + static_cast<std::uint32_t>(i) + 1 : kEnd);
        body += bytes;
        return count == 0 ? kEnd : first;
    };
    std::string mini;
    std::vector<std::uint32_t> starts;
    for (const CompoundStream& stream : streams) {
        // Small streams are packed in order at 64-byte steps, and starts keeps each one's block
        // index: a 100-byte stream after a 10-byte one starts at block 1.
        if (stream.bytes.size() >= kCutoff) continue;
        starts.push_back(static_cast<std::uint32_t>(mini.size() / kMini));
        mini += Padded(stream.bytes, kMini);
    }
    const std::uint32_t miniStart = chain(Padded(mini, kSector));
    std::string directory;
    std::size_t small = 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const CompoundStream& stream = streams[i];
        const std::uint32_t start =
            stream.bytes.size() >= kCutoff ? chain(Padded(stream.bytes, kSector)) : starts[small++];
        // Stream i occupies directory slot i + 1 behind the root, so its right link names the next
        // stream's slot, and the last stream gets kFree.
        const std::uint32_t right =
            i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree;
        directory += Entry(stream.name, 2, start, stream.bytes.size(), kFree, right);
    }
    directory =
        Entry(u"Root Entry", 5, miniStart, mini.size(), streams.empty() ? kFree : 1, kFree) +
        directory;
    // One directory sector fits four entries (the root and three streams), and the one table
    // sector fits 128 links; past either, this helper returns before the file is written.
    ASSERT_LE(directory.size(), kSector);
    ASSERT_LE(fat.size(), kSector / 4);

    std::string header(kSector, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    Put(header, 0x18, 0x3E, 2);
    Put(header, 0x1A, 3, 2);
    Put(header, 0x1C, 0xFFFE, 2);
    Put(header, 0x1E, 9, 2);
    Put(header, 0x20, 6, 2);
    Put(header, 0x2C, 1, 4);
    Put(header, 0x30, 1, 4);
    Put(header, 0x38, kCutoff, 4);
    Put(header, 0x3C, kEnd, 4);
    Put(header, 0x44, kEnd, 4);
    Put(header, 0x4C, 0, 4);
    // The first of the 109 header slots names sector 0, where the table is written; the rest are
    // kFree, as are the table's unused links.
    for (std::size_t i = 1; i < 109; ++i) Put(header, 0x4C + i * 4, kFree, 4);
    std::string table(kSector, '\xFF');
    for (std::size_t i = 0; i < fat.size(); ++i) Put(table, i * 4, fat[i], 4);
    testsupport::WriteFile(path, header + table + Padded(directory, kSector) + body);
}

fs::path PrivateFolder() {
    return fs::path(win32::LocationPath(win32::Location::Temp)) / "pdfdriver";
}

fs::path CacheFolder() {
    return fs::path(win32::LocationPath(win32::Location::Cache)) / "pdfdriver";
}

fs::path ProfileFolder() {
    return PrivateFolder() / "profile";
}

std::vector<std::string> LeftInPrivateFolder() {
    std::vector<std::string> left;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(PrivateFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "profile" && name != "profile.lock") left.push_back(name);
    }
    return left;
}

std::vector<int> ProcessesOnProfile() {
    const std::string needle = "UserInstallation=file://" + ProfileFolder().string();
    std::vector<int> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string commandLine = testsupport::ReadFile(entry.path() / "cmdline");
        // cmdline separates arguments with NUL bytes; turning them into spaces lets one find match
        // within the arguments. A process whose cmdline reads empty, as a zombie's does, never
        // matches.
        std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
        if (commandLine.find(needle) != std::string::npos) found.push_back(std::stoi(pid));
    }
    return found;
}

// Only the name pointer is kept, so the caller's string must outlive the object.
ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (m_had) m_old = old;
    ::setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_had)
        ::setenv(m_name, m_old.c_str(), 1);
    else
        ::unsetenv(m_name);
}

FakeConverter::FakeConverter(const fs::path& dir)
    : m_dir(dir), m_root("TOLVANE_ROOT", (dir / "root").c_str()) {
    const fs::path program = m_dir / "fake-soffice";
    // The script logs one line to runs per start, keeps the value after --outdir, shifts until
    // only the last argument is left, and writes a small PDF named after it: --outdir /o
    // /d/doc.fodt gives /o/doc.pdf.
    testsupport::WriteFile(program,
                           "#!/bin/sh\n"
                           "echo run >> '" +
                               (m_dir / "runs").string() +
                               "'\n"
                               "while [ $# -gt 1 ]; do\n"
                               "  if [ \"$1\" = --outdir ]; then out=$2; fi\n"
                               "  shift\n"
                               "done\n"
                               "name=${1##*/}\n"
                               "printf '%%PDF-1.4\\n%% converted\\n' > \"$out/${name%.*}.pdf\"\n");
    fs::permissions(program, fs::perms::owner_all);
    WriteSettings(m_dir / "fake.ps4", {program.string(), 60, 0});
}

int FakeConverter::Convert(const std::string& text) const {
    // doc.fodt is rewritten on each call, so every call converts the new text into the same
    // Output().
    testsupport::WriteTextDocument(m_dir / "doc.fodt", 1, text);
    return pdfdriver_test::Convert(m_dir / "doc.fodt", Output(), m_dir / "fake.ps4");
}

int FakeConverter::Runs() const {
    std::error_code ec;
    // No runs file means the script never started; otherwise each start appended one line, so
    // newlines count runs.
    if (!fs::exists(m_dir / "runs", ec)) return 0;
    const std::string runs = testsupport::ReadFile(m_dir / "runs");
    return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
}

std::vector<fs::path> CacheEntries() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(CacheFolder(), ec))
        if (entry.path().extension() == ".pdf") found.push_back(entry.path());
    return found;
}

void RecordInCacheIndex(const fs::path& entry) {
    GChecksum* digest = g_checksum_new(G_CHECKSUM_SHA256);
    std::ifstream in(entry, std::ios::binary);
    std::vector<char> buffer(std::size_t{1} << 16);
    std::uintmax_t size = 0;
    // Reads 64 KiB blocks, and the gcount test keeps the last partial block, whose read fails yet
    // returns bytes. For example, 70000 bytes are read as 65536, then 4464, and then a zero count
    // ends the loop with size 70000.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        g_checksum_update(digest, reinterpret_cast<const guchar*>(buffer.data()), in.gcount());
        size += static_cast<std::uintmax_t>(in.gcount());
    }
    // Appends one line holding the file name without extension, the hexadecimal SHA-256 and the
    // byte size.
    std::ofstream(CacheFolder() / "index", std::ios::app)
        << entry.stem().string() << ' ' << g_checksum_get_string(digest) << ' ' << size << '\n';
    g_checksum_free(digest);
}

}  // namespace pdfdriver_test
