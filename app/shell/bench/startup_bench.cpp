// Start-up of the application to the first paint of its main frame's
// ribbon, empty or opening a package: each run a fresh process in a private
// machine root with the package library registered, as after setup; its
// peak memory beside. Not a test: run it by hand, on a display or under
// xvfb-run.
//
//   fennoc_startup_bench [runs, default 5] [package.vqd]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "frame/mainframe.h"
#include "register/packagelib.h"

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point g_processStart = Clock::now();
constexpr char kChildFlag[] = "--child";

struct Run {
    long ms = -1;
    long peakKiB = 0;
};

// Runs this program as a child and reads its milliseconds and peak memory;
// ms -1 on failure.
Run RunChild(const char* self, const std::string& package) {
    std::string command = std::string("'") + self + "' " + kChildFlag;
    if (!package.empty()) command += " '" + package + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    Run run;
    if (pipe == nullptr) return run;
    if (std::fscanf(pipe, "%ld %ld", &run.ms, &run.peakKiB) != 2) run.ms = -1;
    if (::pclose(pipe) != 0) run.ms = -1;
    return run;
}

int Measure(const char* self, int runs, const std::string& package) {
    char pattern[] = "/tmp/fennoc-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path root = pattern;
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    if (tolvane::RegisterPackageLibrary() != 0) {
        std::fprintf(stderr, "cannot register the package library\n");
        return 1;
    }
    std::vector<long> times;
    long peakKiB = 0;
    for (int run = 0; run < runs; ++run) {
        const Run one = RunChild(self, package);
        if (one.ms < 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        times.push_back(one.ms);
        peakKiB = peakKiB == 0 ? one.peakKiB : std::min(peakKiB, one.peakKiB);
    }
    std::filesystem::remove_all(root);
    std::sort(times.begin(), times.end());
    std::printf(
        "start-up to first paint over %d runs: min %ld ms, median %ld ms, max %ld ms; peak %ld "
        "MB\n",
        runs, times.front(), times[times.size() / 2], times.back(), peakKiB / 1024);
    return 0;
}

}  // namespace

// One start: prints the milliseconds to the first paint and quits.
class StartupApp final : public wxApp {
public:
    bool OnInit() override {
        m_session = std::make_unique<shell::AppSession>();
        std::vector<std::string> args{"Fennoc"};
        if (argc > 2) args.emplace_back(argv[2].ToStdString());
        if (m_session->Start(args).outcome != shell::StartResult::Outcome::Started) {
            std::fprintf(stderr, "the application did not start\n");
            m_session->Shutdown();
            return false;
        }
        wxWindow* ribbon = m_session->Frame()->GetRibbonBar();
        ribbon->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            event.Skip();
            if (m_painted) return;
            m_painted = true;
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                Clock::now() - g_processStart);
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            std::printf("%lld %ld\n", static_cast<long long>(elapsed.count()), usage.ru_maxrss);
            CallAfter([this] { m_session->Frame()->Close(true); });
        });
        return true;
    }
    int OnExit() override {
        if (m_session != nullptr) m_session->Shutdown();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<shell::AppSession> m_session;
    bool m_painted = false;
};

wxIMPLEMENT_APP_NO_MAIN(StartupApp);

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kChildFlag) return wxEntry(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string package =
        argc > 2 ? std::filesystem::absolute(argv[2]).string() : std::string();
    return Measure(argv[0], runs, package);
}
