// Pages of a file mapped ahead of a drawing: what was mapped for reading
// is mapped again before it is written.
#include "renderer/mapped_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "testsupport/faultcount.h"
#include "testsupport/tempdir.h"
#include "win32/unique_fd.h"

namespace {

using pdfviewer::renderer::MappedAhead;
using Access = MappedAhead::Access;

struct Step {
    std::size_t beginPage;
    std::size_t endPage;
    Access access;
};

struct Case {
    const char* name;
    Step first;
    Step second;
};

// The file's pages known mapped as the first two steps left them: the
// third step maps all of them for writing, then every byte is written.
class MappedAheadTest : public testing::TestWithParam<Case> {};

TEST_P(MappedAheadTest, WritingWhatWasReachedForWritingTakesNoFaultEach) {
    constexpr std::size_t kPages = 64;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t bytes = kPages * page;
    const testsupport::TempDir folder;
    const std::string path = (folder / "pixels").string();
    testsupport::WriteFile(path, std::string(bytes, '\0'));  // blocks of its own, on a disk
    const win32::UniqueFd file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(file);
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* base = static_cast<unsigned char*>(mapped);

    MappedAhead ahead;
    for (const Step& step : {GetParam().first, GetParam().second}) {
        ahead.Reach(base, step.beginPage * page, step.endPage * page, step.access);
    }
    const testsupport::FaultCount faults;
    if (!faults.IsOpen()) {
        ::munmap(mapped, bytes);
        GTEST_SKIP() << "this system lets no process count its page faults";
    }
    ahead.Reach(base, 0, bytes, Access::Write);
    std::memset(base, 0xFF, bytes);
    const long taken = faults.Taken();
    ::munmap(mapped, bytes);
    ASSERT_GE(taken, 0);
    EXPECT_LT(taken, static_cast<long>(kPages / 4)) << "of " << kPages << " pages";
}

INSTANTIATE_TEST_SUITE_P(
    KnownRanges, MappedAheadTest,
    testing::Values(Case{"ReadWhole", {0, 64, Access::Read}, {0, 64, Access::Read}},
                    Case{"ReadThenWrittenInside", {0, 64, Access::Read}, {0, 32, Access::Write}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
