// Start-up of the application to the first paint of its main frame's
// ribbon, empty or opening a package: each run a fresh process in a private
// machine root with the package library registered, as after setup; its
// peak memory and the longest time its UI thread handled no event (from its
// first event loop, a package's progress dialog or the main loop, to a second
// after the first paint, while the views draw their first pages) beside. Not a test: run it by
// hand, on a display or under xvfb-run.
//
//   fennoc_startup_bench [runs, default 5] [package.vqd]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/appsession.h"
#include "frame/mainframe.h"
#include "register/packagelib.h"

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point g_processStart = Clock::now();
constexpr char kChildFlag[] = "--child";
// How long the UI thread is watched after the first paint.
constexpr auto kSettle = std::chrono::seconds(1);
// How often the watch asks the UI thread to answer.
constexpr auto kTick = std::chrono::milliseconds(2);

struct Run {
    long ms = -1;
    long peakKiB = 0;
    long stallMs = 0;
};

long Milliseconds(Clock::duration span) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
}

// Asks the UI thread to answer, again each time it has answered, and keeps
// the longest wait for an answer after the first: the longest time the UI
// thread handled no event once an event loop ran.
class StallWatch {
public:
    explicit StallWatch(wxApp& app) : m_app(app), m_thread([this] { Watch(); }) {}
    ~StallWatch() { Stop(); }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    long LongestMs() const { return Milliseconds(Clock::duration(m_longest.load())); }

private:
    void Watch() {
        while (!m_stop) {
            if (!m_waiting.exchange(true)) {
                const Clock::time_point asked = Clock::now();
                m_app.CallAfter([this, asked] {
                    const Clock::duration waited = Clock::now() - asked;
                    if (m_answered && waited.count() > m_longest) m_longest = waited.count();
                    m_answered = true;
                    m_waiting = false;
                });
            }
            std::this_thread::sleep_for(kTick);
        }
    }

    wxApp& m_app;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<Clock::rep> m_longest{0};
    bool m_answered = false;  // UI thread only
    std::thread m_thread;
};

// Runs this program as a child and reads its milliseconds and peak memory;
// ms -1 on failure.
Run RunChild(const char* self, const std::string& package) {
    std::string command = std::string("'") + self + "' " + kChildFlag;
    if (!package.empty()) command += " '" + package + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    Run run;
    if (pipe == nullptr) return run;
    if (std::fscanf(pipe, "%ld %ld %ld", &run.ms, &run.peakKiB, &run.stallMs) != 3) run.ms = -1;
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
    std::vector<long> stalls;
    long peakKiB = 0;
    for (int run = 0; run < runs; ++run) {
        const Run one = RunChild(self, package);
        if (one.ms < 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        times.push_back(one.ms);
        stalls.push_back(one.stallMs);
        peakKiB = peakKiB == 0 ? one.peakKiB : std::min(peakKiB, one.peakKiB);
    }
    std::filesystem::remove_all(root);
    std::sort(times.begin(), times.end());
    std::sort(stalls.begin(), stalls.end());
    std::printf(
        "start-up to first paint over %d runs: min %ld ms, median %ld ms, max %ld ms; peak %ld "
        "MB; UI thread blocked at most min %ld ms, median %ld ms\n",
        runs, times.front(), times[times.size() / 2], times.back(), peakKiB / 1024, stalls.front(),
        stalls[stalls.size() / 2]);
    return 0;
}

}  // namespace

// One start: prints the milliseconds to the first paint and quits.
class StartupApp final : public wxApp {
public:
    bool OnInit() override {
        m_watch = std::make_unique<StallWatch>(*this);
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
            m_paintedMs = Milliseconds(Clock::now() - g_processStart);
            m_settle.StartOnce(static_cast<int>(Milliseconds(kSettle)));
        });
        m_settle.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Finish(); });
        return true;
    }
    int OnExit() override {
        if (m_session != nullptr) m_session->Shutdown();
        return wxApp::OnExit();
    }

private:
    void Finish() {
        m_watch->Stop();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld %ld %ld\n", m_paintedMs, usage.ru_maxrss, m_watch->LongestMs());
        m_session->Frame()->Close(true);
    }

    std::unique_ptr<StallWatch> m_watch;
    std::unique_ptr<shell::AppSession> m_session;
    wxTimer m_settle;
    bool m_painted = false;
    long m_paintedMs = 0;
};

wxIMPLEMENT_APP_NO_MAIN(StartupApp);

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kChildFlag) return wxEntry(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string package =
        argc > 2 ? std::filesystem::absolute(argv[2]).string() : std::string();
    return Measure(argv[0], runs, package);
}
