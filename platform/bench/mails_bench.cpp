// The mail and page exports over large documents, each on a fresh package:
// the bulk deletions, which make one package call per mail, and the loops in
// which a caller rearranges pages one export call at a time (splitting mail 0
// into mails, merging them back, moving pages within a mail, looking up page
// numbers, in order and not). Not a test: run it by hand on a release build.
//
//   piececore_bench [largest size, default 100000] [part of a loop's name]
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "package/packagecontext.h"
#include "piececore/lifecycle.h"
#include "piececore/mails.h"
#include "piececore/package.h"
#include "piececore/pages.h"
#include "register/packagelib.h"
#include "win32/folders.h"

using namespace piececore;

namespace {

using Clock = std::chrono::steady_clock;

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

void Check(HRESULT hr, const char* what) {
    Require(hr == S_OK, what);
}

IMailListPtr Mails() {
    IMailListPtr mails;
    Check(GetCurrentDocument()->GetMails(&mails), "GetMails");
    return mails;
}

// A fresh package holding one PDF source, pdf, whose file is path.
IPdfSourcePtr FreshPackage(PackageHandle& handle, const std::u16string& path) {
    Require(ClosePackage(handle), "ClosePackage");
    handle = CreatePackage();
    Require(handle != nullptr, "CreatePackage");
    IPdfSourceListPtr sources;
    Check(GetCurrentDocument()->GetPdfSources(&sources), "GetPdfSources");
    IPdfSourcePtr source;
    Check(sources->AddSource(u"pdf", path.c_str(), &source), "AddSource");
    return source;
}

void AddPages(IMail& mail, const std::vector<MAILPAGETYPE>& kinds, IPdfSource& source) {
    for (const MAILPAGETYPE kind : kinds) {
        IPageBasePtr page;
        Check(mail.AddPage(kind, &page), "AddPage");
        IPageContentPtr content;
        Check(page.QueryInterface(content), "QueryInterface");
        IContentListPtr contents;
        Check(content->GetContents(&contents), "GetContents");
        IContentReferencePtr reference;
        Check(contents->AddReference(&source, 1, 0, &reference), "AddReference");
    }
}

// count mails of these pages each.
void MakeMails(int count, const std::vector<MAILPAGETYPE>& kinds, IPdfSource& source) {
    const IMailListPtr mails = Mails();
    for (int i = 0; i < count; ++i) {
        IMailPtr mail;
        Check(mails->AddMail(&mail), "AddMail");
        AddPages(*mail, kinds, source);
    }
}

std::vector<UINT> PageIdsOfMail0() {
    IMailPtr mail;
    Check(Mails()->GetMail(0, &mail), "GetMail");
    LONG count = 0;
    Check(mail->GetPageCount(&count), "GetPageCount");
    std::vector<UINT> ids;
    for (LONG i = 0; i < count; ++i) {
        IPageBasePtr page;
        Check(mail->GetPage(i, &page), "GetPage");
        ULONG id = 0;
        Check(page->GetId(&id), "GetId");
        ids.push_back(id);
    }
    return ids;
}

constexpr MAILPAGETYPE ENV = MAILPAGETYPE_ENVELOPE;
constexpr MAILPAGETYPE ENC = MAILPAGETYPE_ENCLOSURE;

// One timed run: made sets up a fresh package of size items, run is timed.
struct Case {
    const char* name;
    const char* size;  // what size counts
    std::function<void(int, IPdfSource&)> make;
    std::function<void(int)> run;
};

std::vector<Case> Cases() {
    return {
        {"DeleteAllEnvelopeAndPDF", "mails",
         [](int n, IPdfSource& source) {
             MakeMails(n, {ENC, ENC, ENV}, source);
         },
         [](int) { Require(DeleteAllEnvelopeAndPDF(), "DeleteAllEnvelopeAndPDF"); }},
        {"DeleteAllEnclosure (skip 1)", "mails",
         [](int n, IPdfSource& source) {
             MakeMails(n, {ENC, ENC, ENV}, source);
         },
         [](int) { Require(DeleteAllEnclosure(1), "DeleteAllEnclosure"); }},
        // Mail 0 keeps its first two pages; every further pair becomes a mail.
        {"split mail 0 into mails of 2", "pages",
         [](int n, IPdfSource& source) { MakeMails(1, std::vector(n, ENC), source); },
         [](int n) {
             ULONG id = 0;
             for (int page = 2; page < n; ++page) {
                 const int mail = page / 2;
                 if (page % 2 == 0) Require(AddMail(), "AddMail");
                 Require(MovePageToOtherMail(0, 3, mail, page % 2 + 1, id), "MovePageToOtherMail");
             }
         }},
        // Every further mail's pages go to the end of mail 0, then the mail.
        {"merge mails of 2 into mail 0", "pages",
         [](int n, IPdfSource& source) {
             MakeMails(n / 2, {ENC, ENV}, source);
         },
         [](int n) {
             ULONG id = 0;
             for (int mail = 1; mail < n / 2; ++mail) {
                 for (UINT page = 0; page < 2; ++page) {
                     const auto end = static_cast<UINT>(GetMailPageCount(0) + 1);
                     Require(MovePageToOtherMail(1, 1, 0, end, id), "MovePageToOtherMail");
                 }
                 Require(DeleteMail(1), "DeleteMail");
             }
         }},
        // Each page in turn to the end of mail 0, by id, as a caller moves a
        // selection of pages.
        {"MovePage each to the end", "pages",
         [](int n, IPdfSource& source) { MakeMails(1, std::vector(n, ENC), source); },
         [](int n) {
             for (const UINT id : PageIdsOfMail0()) {
                 Require(MovePage(id, static_cast<UINT>(n)), "MovePage");
             }
         }},
        {"GetPageNumber of each", "pages",
         [](int n, IPdfSource& source) { MakeMails(1, std::vector(n, ENC), source); },
         [](int) {
             for (const UINT id : PageIdsOfMail0()) Require(GetPageNumber(id) > 0, "GetPageNumber");
         }},
        // Without an order to follow each look-up still searches the mail.
        {"GetPageNumber in random order", "pages",
         [](int n, IPdfSource& source) { MakeMails(1, std::vector(n, ENC), source); },
         [](int) {
             std::vector<UINT> ids = PageIdsOfMail0();
             std::shuffle(ids.begin(), ids.end(), std::mt19937(1));
             for (const UINT id : ids) Require(GetPageNumber(id) > 0, "GetPageNumber");
         }},
    };
}

double TimedRun(const Case& c, int size, PackageHandle& handle, const std::u16string& pdf) {
    const IPdfSourcePtr source = FreshPackage(handle, pdf);
    c.make(size, *source);
    const auto start = Clock::now();
    c.run(size);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string only = argc > 2 ? argv[2] : "";
    // A private machine root for the package library's registration.
    char pattern[] = "/tmp/piececore-bench-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(pattern);
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    Require(tolvane::RegisterPackageLibrary() == ERROR_SUCCESS, "RegisterPackageLibrary");
    Require(Initialize(), "Initialize");
    const auto pdfPath = root / "source.pdf";
    std::ofstream(pdfPath) << "%PDF-1.4\n";
    const std::u16string pdf = win32::FromLinuxPath(pdfPath.string());

    PackageHandle handle = nullptr;
    std::printf("%-30s %6s %8s %10s\n", "loop", "of", "size", "seconds");
    for (const Case& c : Cases()) {
        if (std::string(c.name).find(only) == std::string::npos) continue;
        for (int size = 1000; size <= largest; size *= 10) {
            std::printf("%-30s %6s %8d %10.4f\n", c.name, c.size, size,
                        TimedRun(c, size, handle, pdf));
            std::fflush(stdout);
        }
    }
    ClosePackage(handle);
    Finalize();
    std::filesystem::remove_all(root);
    return 0;
}
