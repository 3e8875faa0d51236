// Timing of building, saving and reopening packages of 1,000, 5,000 and
// 10,000 mails of three pages each, with 20 MB of PDF sources. Not a test:
// run it by hand on a release build.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/runtime.h"
#include "vqdlib/vqdlib.h"
#include "win32/text.h"

namespace {

constexpr int kSources = 20;
constexpr std::size_t kSourceBytes = 1 << 20;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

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
            Check(refs->AddReference(sources[(m + p) % kSources].get(), static_cast<USHORT>(p + 1),
                                     0, &ref),
                  "AddReference");
        }
    }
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

}  // namespace

int main() {
    Check(TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE), "TolvaneAppDomainStart");
    char pattern[] = "/tmp/vqdlib-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::printf("%8s %8s %10s %10s %10s %12s\n", "mails", "pages", "build s", "save s", "open s",
                "file MB");
    for (const int mailCount : {1000, 5000, 10000, 20000, 40000, 80000}) {
        const auto path = folder / "bench.vqd";
        const auto writer = NewPackage();
        auto start = Clock::now();
        Build(writer, mailCount, folder);
        const double build = Seconds(start);
        start = Clock::now();
        Check(writer->Save(Wide(path).c_str()), "Save");
        const double save = Seconds(start);
        IDocumentPtr released;
        Check(writer->NewDocument(0, &released), "NewDocument");
        const auto reader = NewPackage();
        start = Clock::now();
        Check(reader->Open(Wide(path).c_str()), "Open");
        const double open = Seconds(start);
        std::printf("%8d %8d %10.3f %10.3f %10.3f %12.1f\n", mailCount, PageCount(reader), build,
                    save, open, static_cast<double>(std::filesystem::file_size(path)) / 1048576.0);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
