// Package open at 1,000, 10,000 and 50,000 mails of three pages each, with
// 20 MB of PDF sources, beside a bare SQLite program reading the same rows
// into memory (a stored file's length, not its bytes). Each read runs in a fresh process of this
// program, so that its time and peak memory are its own. Not a test: run it by hand on a release
// build.
//
//   vqdlib_bench                      the table
//   vqdlib_bench open|bare <file> <out>  one read, its figures written to out
//   vqdlib_bench write <mails> <pdf> <out.vqd>  a package of that many mails
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "com/runtime.h"
#include "testsupport/bench_clock.h"
#include "testsupport/runprogram.h"
#include "vqdlib/vqdlib.h"
#include "win32/text.h"

namespace {

constexpr int kSources = 20;
constexpr std::size_t kSourceBytes = 1 << 20;
constexpr int kRuns = 5;

void Check(HRESULT hr, const char* what) {
    if (hr != S_OK) {
        std::fprintf(stderr, "%s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
        std::exit(1);
    }
}

std::u16string Wide(const std::filesystem::path& path) {
    return win32::Utf8ToUtf16(path.string());
}

IPackagePtr NewPackage() {
    IPackagePtr package;
    Check(CoCreateInstance(CLSID_OrvexPackage, nullptr, CLSCTX_INPROC_SERVER, IID_IPackage,
                           reinterpret_cast<void**>(&package)),
          "CoCreateInstance");
    return package;
}

// Mails of three pages each, an envelope and two enclosures, whose pages
// come from the sources in turn.
void AddMails(const IDocumentPtr& doc, int mailCount, const std::vector<IPdfSourcePtr>& sources) {
    IMailListPtr mails;
    Check(doc->GetMails(&mails), "GetMails");
    for (int m = 0; m < mailCount; ++m) {
        IMailPtr mail;
        Check(mails->AddMail(&mail), "AddMail");
        for (int p = 0; p < 3; ++p) {
            IPageBasePtr page;
            Check(mail->AddPage(p == 0 ? MAILPAGETYPE_ENVELOPE : MAILPAGETYPE_ENCLOSURE, &page),
                  "AddPage");
            IPageContentPtr content;
            Check(page.QueryInterface(content), "QueryInterface");
            IContentListPtr refs;
            Check(content->GetContents(&refs), "GetContents");
            IContentReferencePtr ref;
            Check(refs->AddReference(sources[(m + p) % sources.size()].get(),
                                     static_cast<USHORT>(p + 1), 0, &ref),
                  "AddReference");
        }
    }
}

void Build(const IPackagePtr& package, int mailCount, const std::filesystem::path& folder) {
    IDocumentPtr doc;
    Check(package->NewDocument(0, &doc), "NewDocument");
    IPdfSourceListPtr list;
    Check(doc->GetPdfSources(&list), "GetPdfSources");
    std::vector<IPdfSourcePtr> sources;
    const auto file = folder / "source.pdf";
    for (int i = 0; i < kSources; ++i) {
        std::ofstream(file, std::ios::binary)
            << std::string(kSourceBytes, static_cast<char>('a' + i));
        IPdfSourcePtr source;
        const std::u16string name = u"pdf_" + win32::Utf8ToUtf16(std::to_string(i));
        Check(list->AddSource(name.c_str(), Wide(file).c_str(), &source), "AddSource");
        sources.push_back(source);
    }
    AddMails(doc, mailCount, sources);
}

// A package of mails whose pages all come from one PDF file of at least
// three pages (for the application's start-up benchmark).
int WritePackage(int mailCount, const char* pdf, const char* out) {
    Check(TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE), "TolvaneAppDomainStart");
    const auto package = NewPackage();
    IDocumentPtr doc;
    Check(package->NewDocument(0, &doc), "NewDocument");
    ISettingsPtr settings;
    Check(doc->GetSettings(&settings), "GetSettings");
    Check(settings->SetDocPattern(DOCPATTERNTYPE_VARIABLE_MAIL), "SetDocPattern");
    IPdfSourceListPtr list;
    Check(doc->GetPdfSources(&list), "GetPdfSources");
    IPdfSourcePtr source;
    Check(list->AddSource(u"pdf_0", Wide(pdf).c_str(), &source), "AddSource");
    Check(source->SetPageCount(3), "SetPageCount");
    AddMails(doc, mailCount, {source});
    Check(package->Save(Wide(out).c_str()), "Save");
    return 0;
}

LONG PageCount(const IPackagePtr& package) {
    IDocumentPtr doc;
    Check(package->GetCurrentDocument(&doc), "GetCurrentDocument");
    IMailListPtr mails;
    Check(doc->GetMails(&mails), "GetMails");
    LONG pages = 0;
    Check(mails->GetTotalPageCount(VARIANT_FALSE, &pages), "GetTotalPageCount");
    return pages;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) return std::atol(line.c_str() + prefix.size());
    }
    return 0;
}

// The bytes this process has read so far (rchar of /proc/self/io).
long ReadBytes() {
    std::ifstream io("/proc/self/io");
    std::string line;
    while (std::getline(io, line)) {
        if (line.starts_with("rchar:")) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// The values of every row of every table, kept as a plain program would:
// one call per column, by the column's declared type.
struct BareRows {
    std::vector<sqlite3_int64> integers;
    std::vector<double> reals;
    std::vector<std::string> texts;
};

enum class ColumnType { Integer, Real, Text, Blob };

ColumnType Declared(sqlite3_stmt* stmt, int column) {
    const char* type = sqlite3_column_decltype(stmt, column);
    if (type == nullptr || std::strncmp(type, "INTEGER", 7) == 0) return ColumnType::Integer;
    if (std::strncmp(type, "REAL", 4) == 0) return ColumnType::Real;
    return std::strncmp(type, "TEXT", 4) == 0 ? ColumnType::Text : ColumnType::Blob;
}

// Prepares sql or ends the program.
sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) std::exit(1);
    return stmt;
}

// Every column of the table; a blob's length in its place, as a program
// that reads a stored file only when it needs it.
std::string SelectOf(sqlite3* db, const std::string& table, std::vector<ColumnType>& types) {
    sqlite3_stmt* stmt = Prepare(db, "SELECT * FROM " + table);
    std::string columns;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const ColumnType type = Declared(stmt, c);
        const std::string name = sqlite3_column_name(stmt, c);
        columns +=
            (c == 0 ? "" : ", ") + (type == ColumnType::Blob ? "length(" + name + ")" : name);
        types.push_back(type == ColumnType::Blob ? ColumnType::Integer : type);
    }
    sqlite3_finalize(stmt);
    return "SELECT " + columns + " FROM " + table;
}

void ReadTable(sqlite3* db, const std::string& table, BareRows& rows) {
    std::vector<ColumnType> types;
    sqlite3_stmt* stmt = Prepare(db, SelectOf(db, table, types));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < static_cast<int>(types.size()); ++c) {
            switch (types[static_cast<std::size_t>(c)]) {
                case ColumnType::Integer:
                    rows.integers.push_back(sqlite3_column_int64(stmt, c));
                    break;
                case ColumnType::Real:
                    rows.reals.push_back(sqlite3_column_double(stmt, c));
                    break;
                case ColumnType::Text:
                case ColumnType::Blob: {
                    const auto* text = sqlite3_column_text(stmt, c);
                    rows.texts.emplace_back(reinterpret_cast<const char*>(text),
                                            text == nullptr ? 0 : sqlite3_column_bytes(stmt, c));
                    break;
                }
            }
        }
    }
    sqlite3_finalize(stmt);
}

// Reads every table of the package file; the count of values kept.
std::size_t BareRead(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::exit(1);
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &stmt,
                       nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    BareRows rows;
    for (const auto& table : tables) ReadTable(db, table, rows);
    sqlite3_close(db);
    return rows.integers.size() + rows.reals.size() + rows.texts.size();
}

// One read in this process: writes "seconds cpu-seconds peak-KiB" to out.
int ReadOnce(const std::string& how, const char* path, const char* out) {
    Check(TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE), "TolvaneAppDomainStart");
    const auto package = NewPackage();
    const long read = ReadBytes();
    const testsupport::bench::Stopwatch watch;
    if (how == "open") {
        Check(package->Open(Wide(path).c_str()), "Open");
    } else if (BareRead(path) == 0) {
        return 1;
    }
    std::ofstream(out) << watch.Wall() << " " << watch.Cpu() << " " << StatusKiB("VmHWM") << " "
                       << ReadBytes() - read << "\n";
    return 0;
}

struct Figures {
    double seconds = 1e9;
    double cpuSeconds = 1e9;
    long peakKiB = 0;
    long readBytes = 0;
};

// One read in a fresh process.
Figures ReadInChild(const char* how, const std::filesystem::path& file,
                    const std::filesystem::path& out) {
    if (testsupport::RunProgram({"/proc/self/exe", how, file.string(), out.string()}) != 0) {
        std::fprintf(stderr, "%s read of %s failed\n", how, file.c_str());
        std::exit(1);
    }
    Figures figures;
    std::ifstream(out) >> figures.seconds >> figures.cpuSeconds >> figures.peakKiB >>
        figures.readBytes;
    return figures;
}

void KeepBest(Figures& best, const Figures& figures) {
    best.seconds = std::min(best.seconds, figures.seconds);
    best.cpuSeconds = std::min(best.cpuSeconds, figures.cpuSeconds);
    best.peakKiB = best.peakKiB == 0 ? figures.peakKiB : std::min(best.peakKiB, figures.peakKiB);
    best.readBytes = figures.readBytes;
}

// The best of kRuns opens and bare reads, taken in turns so that a busy
// machine weighs on both alike.
std::pair<Figures, Figures> Measure(const std::filesystem::path& file,
                                    const std::filesystem::path& folder) {
    std::pair<Figures, Figures> best;
    const auto out = folder / "figures.txt";
    for (int run = 0; run < kRuns; ++run) {
        KeepBest(best.first, ReadInChild("open", file, out));
        KeepBest(best.second, ReadInChild("bare", file, out));
    }
    return best;
}

double MiB(long kib) {
    return static_cast<double>(kib) / 1024.0;
}

// "ours bare ratio" columns.
void PrintPair(double ours, double bare, const char* format) {
    std::printf(format, ours, bare);
    std::printf(" %5.2f |", ours / bare);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "write") {
        return WritePackage(std::atoi(argv[2]), argv[3], argv[4]);
    }
    if (argc == 4) return ReadOnce(argv[1], argv[2], argv[3]);
    Check(TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE), "TolvaneAppDomainStart");
    char pattern[] = "/tmp/vqdlib-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::printf("%7s %7s %7s | %20s | %20s | %22s | %22s\n", "", "", "", "wall s", "cpu s",
                "peak RSS MB", "read MB");
    std::printf("%7s %7s %7s | %6s %6s %5s | %6s %6s %5s | %7s %7s %5s | %7s %7s %5s\n", "mails",
                "pages", "file MB", "open", "bare", "ratio", "open", "bare", "ratio", "open",
                "bare", "ratio", "open", "bare", "ratio");
    for (const int mailCount : {1000, 10000, 50000}) {
        const auto path = folder / "bench.vqd";
        LONG pages = 0;
        {
            const auto writer = NewPackage();
            Build(writer, mailCount, folder);
            Check(writer->Save(Wide(path).c_str()), "Save");
            IDocumentPtr released;
            Check(writer->NewDocument(0, &released), "NewDocument");
            const auto reader = NewPackage();
            Check(reader->Open(Wide(path).c_str()), "Open");
            pages = PageCount(reader);
        }
        const auto [ours, bare] = Measure(path, folder);
        std::printf("%7d %7d %7.1f |", mailCount, pages,
                    static_cast<double>(std::filesystem::file_size(path)) / 1048576.0);
        PrintPair(ours.seconds, bare.seconds, " %6.3f %6.3f");
        PrintPair(ours.cpuSeconds, bare.cpuSeconds, " %6.3f %6.3f");
        PrintPair(MiB(ours.peakKiB), MiB(bare.peakKiB), " %7.1f %7.1f");
        PrintPair(MiB(ours.readBytes / 1024), MiB(bare.readBytes / 1024), " %7.2f %7.2f");
        std::printf("\n");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
