/*
 * Runs a private cupsd for print tests and reads what it produces. Start writes the server's
 * configuration under folder/cups, launches cupsd in the foreground and, once its socket accepts,
 * points CUPS at it; Stop or the destructor ends it. AddQueue needs a running server: it writes a
 * PPD made by TestPpd and runs lpadmin through Run. FiledJob waits until a queue has no active
 * jobs and then reads the file a job was written to. SilentCupsServer is a socket that accepts
 * connections but never answers, so calls to CUPS hang instead of failing.
 */
#include "testsupport/cupsd.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"

namespace printertest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Errors are not reported: a file that cannot be opened is simply left unwritten.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Starts a program with its output appended to log; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log, bool dieWithParent) {
    // The pointers refer to the caller's strings, which the child keeps in its own copy of memory
    // up to execv.
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // O_CLOEXEC closes this descriptor in the child at exec, while the copies made by dup2 onto
    // stdout and stderr stay open. When fork fails, pid is -1, and that is returned after the log
    // is closed.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0) return -1;
    // Taken before fork so that the child can tell whether the parent had already ended before its
    // death signal was set.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (dieWithParent) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent died before prctl, no SIGTERM would ever arrive, so the child ends at
            // once instead of outliving the test.
            if (::getppid() != parent) ::_exit(127);
        }
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        // Standard input comes from /dev/null so that the program never reads the test's input.
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out);
    // The caller owns the child and must reap it, through WaitFor, Stop or waitpid.
    return pid;
}

// True once something accepts on the socket. The path is cut to fit sun_path, which is why Start
// moves long socket paths to a short folder.
bool CanConnect(const fs::path& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// Waits for a child for at most the given time; true when it ended.
bool WaitFor(pid_t pid, std::chrono::milliseconds limit, int& status) {
    // Polls every 20 ms. Because of the do-while, a zero limit still checks once. On true, the
    // child has been reaped and status holds its end.
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// A cupsd started by root runs its filters as the user lp, which must reach
// the spool folder: the folders above it that root owns get search
// permission for others (not reading: their entries stay unlisted).
void LetFiltersReach(const fs::path& folder) {
    // Only a server started by root switches users, so nothing is changed for other users.
    if (::geteuid() != 0) return;
    // Walks from the folder up through its parents and stops before "/": for /home/t/cups/spool it
    // looks at spool, cups, t and home.
    for (fs::path at = folder; at.has_relative_path(); at = at.parent_path()) {
        struct stat st {};
        // Only folders owned by root that lack search permission for others change. The other mode
        // bits, including setuid, setgid and sticky (07777), are kept.
        if (::stat(at.c_str(), &st) == 0 && st.st_uid == 0 && (st.st_mode & S_IXOTH) == 0) {
            ::chmod(at.c_str(), (st.st_mode & 07777) | S_IXOTH);
        }
    }
}

}  // namespace

// Nothing is created here; Start makes the folders and may move the socket.
PrivateCupsd::PrivateCupsd(const fs::path& folder)
    : m_folder(folder / "cups"), m_socket(m_folder / "run" / "cups.sock") {}

// The server is stopped before its socket folder goes. Only a folder Start made in /tmp is removed
// here, while folder/cups is left in place.
PrivateCupsd::~PrivateCupsd() {
    Stop();
    std::error_code ec;
    if (!m_socketFolder.empty()) fs::remove_all(m_socketFolder, ec);
}

// create_directories throws std::filesystem_error when a folder cannot be made.
bool PrivateCupsd::Start(std::string& reason) {
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "run", "ppd"}) {
        fs::create_directories(m_folder / sub);
    }
    // A unix socket path must fit in sun_path with its terminating zero. Longer paths use a short
    // folder under /tmp, made once and reused by a later Start.
    if (m_socket.string().size() >= sizeof(sockaddr_un::sun_path) && m_socketFolder.empty()) {
        std::string pattern = "/tmp/cupsd-XXXXXX";
        // mkdtemp replaces the XXXXXX in the pattern with the name it created.
        if (::mkdtemp(pattern.data()) == nullptr) {
            reason = "no folder for the server's socket";
            return false;
        }
        m_socketFolder = pattern;
        m_socket = m_socketFolder / "cups.sock";
    }
    LetFiltersReach(m_folder / "spool");
    // The filters write their temporary files here (collating copies, for
    // one) as whichever user the server runs them as.
    fs::permissions(m_folder / "tmp", fs::perms::all | fs::perms::sticky_bit);
    const std::string root = m_folder.string();
    // The server listens only on the socket, with the web interface and browsing switched off.
    WriteText(m_folder / "cupsd.conf", "Listen " + m_socket.string() + "\n" + R"(LogLevel info
WebInterface No
Browsing Off
BrowseLocalProtocols none
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)");
    // Every path the server writes to lies under the folder. FileDevice Yes lets queues use file:
    // device URIs, which FiledJob reads back.
    WriteText(m_folder / "cups-files.conf",
              "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " + root +
                  "/cache\nStateDir " + root + "/state\nTempDir " + root + "/tmp\nErrorLog " +
                  root + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                  "/log/page_log\nFileDevice Yes\n");
    const char* cupsd = "/usr/sbin/cupsd";
    // Checked after the configuration is written, so a missing cupsd still leaves the folders
    // behind.
    if (::access(cupsd, X_OK) != 0) {
        reason = std::string(cupsd) + " is not installed";
        return false;
    }
    // With -f, cupsd stays in the foreground, so m_pid is the server itself. It is also told to
    // die with this process, so a crashed test leaves no server running.
    m_pid = Spawn({cupsd, "-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"},
                  m_folder / "log" / "cupsd.out", true);
    // Every 50 ms for up to 15 s, this first checks whether the server has ended (m_pid -1 also
    // covers a failed Spawn) and then whether its socket accepts.
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (m_pid < 0 || ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            reason = "cupsd ended at start:\n" + Log();
            return false;
        }
        if (CanConnect(m_socket)) {
            // CUPS is pointed at the server only once it accepts connections, so client calls
            // never reach a socket that is not yet listening.
            UseCupsServer(m_socket.string());
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    reason = "cupsd did not listen within 15 s:\n" + Log();
    // Ends the server that never listened; m_pid is -1 afterwards.
    Stop();
    return false;
}

// Calling Stop again does nothing. The server gets SIGTERM and up to 5 s to exit, then SIGKILL,
// and it is always reaped.
void PrivateCupsd::Stop() {
    if (m_pid <= 0) return;
    int status = 0;
    ::kill(m_pid, SIGTERM);
    if (!WaitFor(m_pid, 5000ms, status)) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
}

// argv[0] must be a full path, because execv does not search PATH. Output is appended to
// admin.out. A program still running after 30 s is killed and counts as failure, and only exit
// status 0 counts as success.
bool PrivateCupsd::Run(const std::vector<std::string>& argv) {
    const pid_t pid = Spawn(argv, m_folder / "log" / "admin.out", false);
    int status = 0;
    if (pid < 0 || !WaitFor(pid, 30000ms, status)) {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PrivateCupsd::AddQueue(const std::string& name, const std::string& deviceUri,
                            const std::string& makeAndModel, const std::string& description,
                            const std::vector<std::string>& moreSources,
                            const std::vector<PpdPaper>& morePapers) {
    // The PPD is kept under ppd/ as name.ppd, so adding a queue under the same name again
    // overwrites its file.
    const fs::path ppd = m_folder / "ppd" / (name + ".ppd");
    WriteText(ppd, TestPpd(makeAndModel, moreSources, morePapers));
    return Run({"/usr/sbin/lpadmin", "-p", name, "-E", "-v", deviceUri, "-P", ppd.string(), "-D",
                description});
}

// Each log comes under its own heading. A log that is missing gives an empty section.
std::string PrivateCupsd::Log() const {
    std::ostringstream text;
    for (const char* name : {"cupsd.out", "error_log", "admin.out"}) {
        // (Inserting an empty file's buffer would fail the stream for the rest.)
        std::ifstream in(m_folder / "log" / name);
        text << "== " << name << "\n"
             << std::string(std::istreambuf_iterator<char>(in), {}) << "\n";
    }
    return text.str();
}

namespace {

// The jobs of a queue that are not done yet.
int ActiveJobs(const std::string& queue) {
    // cupsGetJobs2 allocates the array, and cupsFreeJobs releases it before the count is returned.
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

}  // namespace

// Polls every 50 ms for up to 60 s. After the limit the file is read anyway, and an empty string
// stands for a missing file.
std::string FiledJob(const std::string& queue, const fs::path& output) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (ActiveJobs(queue) != 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
    }
    std::error_code ec;
    return fs::exists(output, ec) ? testsupport::ReadFile(output) : std::string();
}

// Counts each "%%Page: " anywhere in the text, not only at the start of lines; searching again
// from at + 1 counts overlapping finds once. Text with "%%Page: 1 1" and "%%Page: 2 2" gives 2.
int PostScriptPages(const std::string& ps) {
    int pages = 0;
    for (std::size_t at = ps.find("%%Page: "); at != std::string::npos;
         at = ps.find("%%Page: ", at + 1)) {
        ++pages;
    }
    return pages;
}

namespace {

// The papers' lines in the PPD's text: each paper's page size and page
// region among those choices, its imageable area and dimension after the
// last paper dimension.
std::string WithPapers(std::string text, const std::vector<PpdPaper>& papers) {
    // Each paper yields the same name before and after the slash, with width and length taken from
    // PpdPaper. Its imageable area starts at 0 0 and spans the whole sheet, unlike the built-in
    // sizes with their 18-point margins.
    std::string sizes;
    std::string regions;
    std::string areas;
    for (const PpdPaper& paper : papers) {
        const std::string size = std::to_string(paper.width) + " " + std::to_string(paper.length);
        const std::string named = paper.name + "/" + paper.name + ": \"";
        const std::string set = "<</PageSize[" + size + "]>>setpagedevice\"\n";
        sizes.append("*PageSize ").append(named).append(set);
        regions.append("*PageRegion ").append(named).append(set);
        areas.append("*ImageableArea ").append(named).append("0 0 ").append(size).append("\"\n");
        areas.append("*PaperDimension ").append(named).append(size).append("\"\n");
    }
    // Every mark is in the fixed text that TestPpd passes in. std::string::insert throws
    // std::out_of_range if a mark were not found.
    const auto insertBefore = [&text](const std::string& mark, const std::string& lines) {
        text.insert(text.find(mark), lines);
    };
    insertBefore("*CloseUI: *PageSize", sizes);
    insertBefore("*CloseUI: *PageRegion", regions);
    // Imageable areas and paper dimensions go in just before InputSlot opens, which places them
    // after the last built-in paper dimension.
    insertBefore("*OpenUI *InputSlot", areas);
    return text;
}

}  // namespace

std::string TestPpd(const std::string& makeAndModel, const std::vector<std::string>& moreSources,
                    const std::vector<PpdPaper>& morePapers) {
    std::string more;
    // Extra sources continue after Upper 0, Lower 1 and Manual 2, so two extra sources get
    // MediaPosition 3 and 4.
    int position = 3;
    for (const std::string& source : moreSources) {
        more.append("*InputSlot ")
            .append(source)
            .append("/")
            .append(source)
            .append(": \"<</MediaPosition ")
            .append(std::to_string(position++))
            .append(">>setpagedevice\"\n");
    }
    const std::string papersAndSources = R"(*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Env10/Envelope #10: "<</PageSize[297 684]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Env10/Envelope #10: "<</PageSize[297 684]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea Env10/Envelope #10: "18 18 279 666"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension Env10/Envelope #10: "297 684"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Lower
*InputSlot Upper/Upper Tray: "<</MediaPosition 0>>setpagedevice"
*InputSlot Lower/Lower Tray: "<</MediaPosition 1>>setpagedevice"
*InputSlot Manual/Manual Feed: "<</MediaPosition 2>>setpagedevice"
)";
    // Starts with the InputSlot's CloseUI, so the extra sources appended between the two texts
    // land inside the InputSlot group.
    const std::string rest = R"(*CloseUI: *InputSlot
*OpenUI *MediaType/Media Type: PickOne
*OrderDependency: 30 AnySetup *MediaType
*DefaultMediaType: Plain
*MediaType Plain/Plain Paper: "<</MediaType (Plain)>>setpagedevice"
*MediaType Glossy/Glossy Paper: "<</MediaType (Glossy)>>setpagedevice"
*MediaType Labels/Labels: "<</MediaType (Labels)>>setpagedevice"
*CloseUI: *MediaType
*OpenUI *Duplex/Two-Sided: PickOne
*OrderDependency: 40 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultResolution: 300dpi
)";
    // makeAndModel fills Product (in parentheses), ModelName, ShortNickName and NickName. The
    // cupsFilter line declares that the printer takes application/vnd.cups-postscript.
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
           "*Manufacturer: \"Test\"\n*Product: \"(" +
           makeAndModel + ")\"\n*ModelName: \"" + makeAndModel + "\"\n*ShortNickName: \"" +
           makeAndModel + "\"\n*NickName: \"" + makeAndModel +
           "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
           "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
           "*cupsFilter: \"application/vnd.cups-postscript 0 -\"\n" +
           WithPapers(papersAndSources, morePapers) + more + rest;
}

// The socket is non-blocking and never read from, so clients connect but get no reply. If any step
// fails, m_fd is -1 and CUPS is not pointed here. bind fails when the path already exists.
SilentCupsServer::SilentCupsServer(const fs::path& folder) {
    const fs::path path = folder / "silent.sock";
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_fd, SOMAXCONN) != 0) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        return;
    }
    UseCupsServer(path.string());
}

// The connections taken are closed as well, which ends the clients' wait.
SilentCupsServer::~SilentCupsServer() {
    for (const int taken : m_taken) ::close(taken);
    if (m_fd >= 0) ::close(m_fd);
}

// Takes every pending connection without blocking: accept4 fails once none is waiting. The
// connections are kept open, so the count grows over all calls.
std::size_t SilentCupsServer::Connections() {
    if (m_fd < 0) return 0;
    for (int taken = 0; (taken = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        m_taken.push_back(taken);
    }
    return m_taken.size();
}

}  // namespace printertest
