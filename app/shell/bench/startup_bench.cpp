// Start-up of the application to the first paint of its main frame's
// ribbon: each run a fresh process in a private machine root with the
// package library registered, as after setup. Not a test: run it by hand,
// on a display or under xvfb-run.
//
//   fennoc_startup_bench [runs, default 5]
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

// Runs this program as a child and reads its milliseconds; -1 on failure.
long RunChild(const char* self) {
    const std::string command = std::string("'") + self + "' " + kChildFlag;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    long ms = -1;
    if (std::fscanf(pipe, "%ld", &ms) != 1) ms = -1;
    return ::pclose(pipe) == 0 ? ms : -1;
}

int Measure(const char* self, int runs) {
    char pattern[] = "/tmp/fennoc-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path root = pattern;
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    if (tolvane::RegisterPackageLibrary() != 0) {
        std::fprintf(stderr, "cannot register the package library\n");
        return 1;
    }
    std::vector<long> times;
    for (int run = 0; run < runs; ++run) {
        const long ms = RunChild(self);
        if (ms < 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::filesystem::remove_all(root);
    std::sort(times.begin(), times.end());
    std::printf("start-up to first paint over %d runs: min %ld ms, median %ld ms, max %ld ms\n",
                runs, times.front(), times[times.size() / 2], times.back());
    return 0;
}

}  // namespace

// One start: prints the milliseconds to the first paint and quits.
class StartupApp final : public wxApp {
public:
    bool OnInit() override {
        m_session = std::make_unique<shell::AppSession>();
        if (m_session->Start({"Fennoc"}).outcome != shell::StartResult::Outcome::Started) {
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
            std::printf("%lld\n", static_cast<long long>(elapsed.count()));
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
    return Measure(argv[0], runs);
}
