// Runs a fuzz target once over given inputs, as the fuzzing driver does with
// -runs=0, in builds without that driver: each argument is a file or a
// folder whose files run in name order. Each input has 10 seconds of the
// process's processor time: a busy machine stretches an input's wall time,
// not the work it costs.
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr unsigned kSecondsPerInput = 10;
constexpr std::uintmax_t kLargestInput = 64u << 20;

std::optional<std::vector<std::uint8_t>> ReadInput(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kLargestInput) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

// The files an argument names, sorted; empty when it names nothing readable.
std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& argument) {
    std::error_code ec;
    if (!std::filesystem::is_directory(argument, ec)) return {argument};
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(argument, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The input that runs, named when it runs over.
const char* g_running = "the empty input";

// Only what a signal handler may call.
void RanOver(int /*signal*/) {
    constexpr char kPrefix[] = "replay: an input ran past its processor time: ";
    ::write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    ::write(STDERR_FILENO, g_running, std::strlen(g_running));
    ::write(STDERR_FILENO, "\n", 1);
    ::_exit(1);
}

void ProcessorTimer(unsigned seconds) {
    itimerval timer{};
    timer.it_value.tv_sec = seconds;
    ::setitimer(ITIMER_PROF, &timer, nullptr);
}

void Run(const std::vector<std::uint8_t>& bytes) {
    ProcessorTimer(kSecondsPerInput);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ProcessorTimer(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPROF, RanOver);
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    Run({});
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& file : InputsOf(argv[i])) {
            const auto bytes = ReadInput(file);
            if (!bytes) {
                std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
                return 1;
            }
            g_running = file.c_str();
            Run(*bytes);
            ++count;
        }
    }
    std::printf("replay: %zu inputs run\n", count);
    return count > 0 ? 0 : 1;
}
