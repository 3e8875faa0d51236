// The user's cache of converted files: its bounds, the digest of each entry
// and its index, with a stand-in converter that counts its runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "testsupport/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace pdfdriver_test;

void Age(const fs::path& path, int hours) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
}

// A name of an entry: 64 hex digits.
std::string FillerKey(int i) {
    std::string key = std::to_string(i);
    return std::string(64 - key.size(), 'f') + key;
}

TEST(ConversionCache, KeepsTheRecentlyUsedWithinItsBounds) {
    testsupport::TempDir dir;
    const FakeConverter converter(dir.path());
    ASSERT_EQ(converter.Convert("Used"), 0);
    ASSERT_EQ(CacheEntries().size(), 1u);
    const fs::path used = CacheEntries().front();
    struct Case {
        const char* name;
        int count;
        std::uintmax_t size;
        std::size_t left;  // of the filler
    };
    // More entries than the count allows; entries larger in all than the
    // size allows (sparse files: their size costs nothing here).
    for (const Case& c :
         {Case{"count", 300, 10, 254}, Case{"size", 3, std::uintmax_t{100} << 20, 2}}) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.count; ++i) {
            const fs::path filler = CacheFolder() / (FillerKey(i) + ".pdf");
            testsupport::WriteFile(filler, "%PDF-1.4\n");
            fs::resize_file(filler, c.size);
            RecordInCacheIndex(filler);
            Age(filler, 100 + c.count - i);  // filler 0 is the oldest
        }
        Age(used, 200);
        // The entry used last is the last to go.
        ASSERT_EQ(converter.Convert("Used"), 0);
        ASSERT_EQ(converter.Convert(c.name), 0);
        std::size_t fillers = 0;
        for (const fs::path& entry : CacheEntries())
            fillers += entry.stem().string().starts_with("ffff") ? 1 : 0;
        EXPECT_EQ(fillers, c.left);
        EXPECT_TRUE(fs::exists(used));
        EXPECT_FALSE(fs::exists(CacheFolder() / (FillerKey(0) + ".pdf")));
        for (const fs::path& entry : CacheEntries())
            if (entry.stem().string().starts_with("ffff")) fs::remove(entry);
    }
    EXPECT_EQ(converter.Runs(), 3);
}

// A cached PDF replaced or damaged behind the application's back is not
// served: the document is converted again, and that conversion is kept.
TEST(ConversionCache, AnEntryThatNoLongerMatchesItsDigestIsConvertedAgain) {
    testsupport::TempDir dir;
    const FakeConverter converter(dir.path());
    ASSERT_EQ(converter.Convert("Letter"), 0);
    const std::string converted = testsupport::ReadFile(converter.Output());
    ASSERT_EQ(CacheEntries().size(), 1u);
    const fs::path entry = CacheEntries().front();
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"replaced", [&] { testsupport::WriteFile(entry, "%PDF-1.4\n% not the conversion\n"); }},
        {"the same size, other bytes",
         [&] {
             std::string bytes = converted;
             bytes.back() = '!';
             testsupport::WriteFile(entry, bytes);
         }},
        {"truncated", [&] { fs::resize_file(entry, 5); }},
        {"emptied", [&] { fs::resize_file(entry, 0); }},
        {"grown", [&] { testsupport::WriteFile(entry, converted + "% more\n"); }},
        {"removed", [&] { fs::remove(entry); }},
        // Read, these would wait for a writer, or never end.
        {"a FIFO in its place",
         [&] {
             fs::remove(entry);
             ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
         }},
        {"a link to an endless device",
         [&] {
             fs::remove(entry);
             fs::create_symlink("/dev/zero", entry);
         }},
        {"a link to a copy of the entry",
         [&] {
             testsupport::WriteFile(dir.path() / "copy.pdf", converted);
             fs::remove(entry);
             fs::create_symlink(dir.path() / "copy.pdf", entry);
         }},
    };
    int runs = converter.Runs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unchanged, it is served.
        fs::remove(converter.Output());
        ASSERT_EQ(converter.Convert("Letter"), 0);
        EXPECT_EQ(converter.Runs(), runs);
        EXPECT_EQ(testsupport::ReadFile(converter.Output()), converted);

        c.damage();
        fs::remove(converter.Output());
        ASSERT_EQ(converter.Convert("Letter"), 0);
        EXPECT_EQ(converter.Runs(), ++runs);
        EXPECT_EQ(testsupport::ReadFile(converter.Output()), converted);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(entry)));
        EXPECT_EQ(testsupport::ReadFile(entry), converted);
    }
}

// An index that cannot be read whole is not trusted: it is written again,
// the entries it spoke for are converted again and then served.
TEST(ConversionCache, ADamagedIndexIsRebuilt) {
    testsupport::TempDir dir;
    const FakeConverter converter(dir.path());
    const fs::path index = CacheFolder() / "index";
    const std::string record = std::string(64, 'a') + ' ' + std::string(64, 'b') + " 10\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not an index", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"empty", ""},
        {"another version", "tolvane conversion cache 2\n"},
        {"cut short", "tolvane conversion cache 1\n" + record.substr(0, 100)},
        {"a key that is not hex",
         "tolvane conversion cache 1\n" + std::string(64, 'g') + record.substr(64)},
        {"a size too large",
         "tolvane conversion cache 1\n" + record.substr(0, 130) + "99999999999999999999999\n"},
        {"a key twice", "tolvane conversion cache 1\n" + record + record},
        {"an empty line", "tolvane conversion cache 1\n\n"},
        {"larger than any index", "tolvane conversion cache 1\n" + std::string(2 << 20, 'a')},
    };
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(converter.Convert("Letter"), 0);
        runs = converter.Runs();
        ASSERT_EQ(CacheEntries().size(), 1u);

        testsupport::WriteFile(index, c.bytes);
        ASSERT_EQ(converter.Convert("Letter"), 0);
        EXPECT_EQ(converter.Runs(), runs + 1);
        const std::string rebuilt = testsupport::ReadFile(index);
        EXPECT_TRUE(rebuilt.starts_with("tolvane conversion cache 1\n")) << rebuilt.substr(0, 80);
        EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), '\n'), 2);
        // Served from the rebuilt index.
        ASSERT_EQ(converter.Convert("Letter"), 0);
        EXPECT_EQ(converter.Runs(), runs + 1);
    }
}

// Entries the index does not name (left by another version, or put there by
// hand) are never served, and go when the cache is next trimmed.
TEST(ConversionCache, AnEntryWithoutARecordIsNotServed) {
    testsupport::TempDir dir;
    const FakeConverter converter(dir.path());
    ASSERT_EQ(converter.Convert("Letter"), 0);
    const fs::path entry = CacheEntries().front();
    const std::string converted = testsupport::ReadFile(entry);
    fs::remove(CacheFolder() / "index");
    testsupport::WriteFile(CacheFolder() / (FillerKey(1) + ".pdf"), "%PDF-1.4\n");
    ASSERT_EQ(converter.Convert("Letter"), 0);
    EXPECT_EQ(converter.Runs(), 2);
    EXPECT_EQ(CacheEntries(), std::vector<fs::path>{entry});
    EXPECT_EQ(testsupport::ReadFile(entry), converted);
}

}  // namespace
