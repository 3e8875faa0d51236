// A private CUPS server for one test program: its own configuration, spool,
// log and run folders under a temporary folder, listening on a domain socket
// there (in a short folder of its own under /tmp when that path is too long
// for a socket), started in the foreground and stopped by the destructor (and by the
// kernel if the test program dies first). CUPS_SERVER points at it while it
// runs. Queues are added with lpadmin; file: device URIs are allowed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace printertest {

// A paper of a test PPD beyond its own: its choice name and size in points.
struct PpdPaper {
    std::string name;
    int width;
    int length;
};

class PrivateCupsd {
public:
    explicit PrivateCupsd(const std::filesystem::path& folder);
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // False with a reason (and the server's log) when it did not come up.
    bool Start(std::string& reason);
    void Stop();

    // Runs a CUPS administration program against this server; its output
    // goes to the log. True when it exits with 0.
    bool Run(const std::vector<std::string>& argv);

    // Adds an enabled queue with a PPD of the given make-and-model (and
    // sources and papers, see TestPpd).
    bool AddQueue(const std::string& name, const std::string& deviceUri,
                  const std::string& makeAndModel, const std::string& description,
                  const std::vector<std::string>& moreSources = {},
                  const std::vector<PpdPaper>& morePapers = {});

    std::string Log() const;

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_socket;
    std::filesystem::path m_socketFolder;  // made for the socket, or empty
    pid_t m_pid = -1;
};

// What the file device of a queue (the file at output) received, once the
// queue has no job left to do (waiting up to a minute); empty when nothing
// arrived.
std::string FiledJob(const std::string& queue, const std::filesystem::path& output);

// The pages of a job's PostScript as the server wrote it: its "%%Page:"
// comments.
int PostScriptPages(const std::string& ps);

// A small PostScript PPD: A4, Letter and Envelope #10 papers, then
// morePapers; Upper, Lower and Manual sources (Lower the default), then
// moreSources; Plain, Glossy and Labels media; None, DuplexNoTumble and
// DuplexTumble; 300 dpi. Each source's code sets the MediaPosition of its
// place (Upper 0).
std::string TestPpd(const std::string& makeAndModel,
                    const std::vector<std::string>& moreSources = {},
                    const std::vector<PpdPaper>& morePapers = {});

// A print server that takes connections and never answers: a domain
// socket in folder that listens and reads nothing. CUPS_SERVER points at
// it while it lives.
class SilentCupsServer {
public:
    explicit SilentCupsServer(const std::filesystem::path& folder);
    ~SilentCupsServer();
    SilentCupsServer(const SilentCupsServer&) = delete;
    SilentCupsServer& operator=(const SilentCupsServer&) = delete;

    bool listening() const { return m_fd >= 0; }
    // The connections made to it so far, each taken and left unanswered.
    std::size_t Connections();

private:
    int m_fd = -1;
    std::vector<int> m_taken;
};

}  // namespace printertest
