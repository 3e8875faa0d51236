/*
 * Writes PDFs that are slow to render, for timing tests, and reads the processor time of this
 * process's children from /proc. All pages share one content stream that draws a form thousands
 * times, and the form fills a unit rectangle 1000 times, so each page costs about thousands x 1000
 * fills while the file stays small. ChildProcessorTimes collects every child listed by any of this
 * process's threads.
 */
#include "testsupport/slow_pdfs.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {
namespace {

std::string Repeated(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Builds the same stream layout as pdf::Stream: the dictionary plus a Length equal to the data's
// byte count.
std::string Stream(const std::string& dictionary, const std::string& data) {
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

}  // namespace

bool WriteSlowPdf(const std::filesystem::path& path, int count, int thousands) {
    // Objects: 1 catalogue, 2 page tree, 3 the pages' content, 4 the form,
    // then the pages.
    std::string kids;
    // Pages follow the four fixed objects, so page k is object 5 + k.
    for (int page = 0; page < count; ++page) kids += std::to_string(5 + page) + " 0 R ";
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>",
        Stream("", Repeated("/F Do\n", thousands)),
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 595 842]",
               Repeated("0 0 1 1 re f\n", 1000)),
    };
    for (int page = 0; page < count; ++page) {
        objects.emplace_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
            "/Resources << /XObject << /F 4 0 R >> >> /Contents 3 0 R >>");
    }
    std::ofstream out(path, std::ios::binary);
    std::vector<std::streamoff> offsets;
    out << "%PDF-1.7\n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // tellp before each object is that object's byte offset, which the cross-reference table
        // needs.
        offsets.push_back(out.tellp());
        out << i + 1 << " 0 obj\n" << objects[i] << "\nendobj\n";
    }
    const std::streamoff xref = out.tellp();
    out << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
    for (const std::streamoff offset : offsets) {
        char line[24];
        // Offsets are written as ten digits so every table entry keeps its fixed width.
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
        out << line;
    }
    out << "trailer\n<< /Size " << objects.size() + 1 << " /Root 1 0 R >>\nstartxref\n"
        << xref << "\n%%EOF\n";
    out.close();
    // close flushes the stream, so good() also covers the final write.
    return out.good();
}

namespace {

// The processor time of a process from its stat line (user and system
// time, the 14th and 15th fields); none when it has gone.
std::chrono::milliseconds ProcessorTime(pid_t pid) {
    // The file cannot be opened once the process has gone, and the function then returns zero.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return {};
    // The command name in parentheses may contain spaces or ")", so fields are read after the last
    // ")"; end + 2 skips ") ".
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) return {};
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    // Fields 3 to 13 come before the times.
    for (int skipped = 0; skipped < 11 && fields >> field; ++skipped) {
    }
    long long user = 0;
    long long system = 0;
    // A failed read leaves the value at 0.
    fields >> user >> system;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // Converts clock ticks to milliseconds; for example, 250 ticks at 100 per second is 2500 ms. A
    // failed sysconf falls back to 100 ticks per second.
    return std::chrono::milliseconds((user + system) * 1000 / (ticks > 0 ? ticks : 100));
}

}  // namespace

std::map<pid_t, std::chrono::milliseconds> ChildProcessorTimes() {
    std::map<pid_t, std::chrono::milliseconds> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream listed(task.path() / "children");
        // A pid listed under several threads keeps the last reading, and a child that has already
        // exited reads as zero.
        for (pid_t child = 0; listed >> child;) children[child] = ProcessorTime(child);
    }
    return children;
}

}  // namespace testsupport
