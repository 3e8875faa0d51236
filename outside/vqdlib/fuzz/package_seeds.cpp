// Seeds of the package fuzz target: the tests' sample package and an empty
// one, written with the smallest database page so that they stay small, and
// files refused at each check of the open.
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "fixture.h"
#include "fuzzsupport/root.h"
#include "fuzzsupport/seeds.h"

namespace {

using vqdtest::Wide;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The package file of doc, rewritten with 512-byte pages.
std::string Saved(const IPackagePtr& package, const std::filesystem::path& path) {
    Require(package->Save(Wide(path).c_str()) == S_OK);
    vqdtest::NewDocument(package);  // releases the file
    sqlite3* db = nullptr;
    Require(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
    Require(sqlite3_exec(db, "PRAGMA page_size = 512; VACUUM", nullptr, nullptr, nullptr) ==
            SQLITE_OK);
    Require(sqlite3_close(db) == SQLITE_OK);
    return testsupport::ReadFile(path);
}

}  // namespace

int main(int argc, char** argv) {
    const fuzzsupport::SeedFolder seeds(argc, argv);
    const std::filesystem::path& root = fuzzsupport::PrivateRoot();
    const IPackagePtr package = vqdtest::NewPackage();

    vqdtest::NewDocument(package);
    seeds.Add("empty", Saved(package, root / "empty.vqd"));

    vqdtest::BuildSample(vqdtest::NewDocument(package), root);
    const std::string sample = Saved(package, root / "sample.vqd");
    seeds.Add("sample", sample);

    std::string version = sample;
    version[63] ^= 0x01;  // the format version in the header
    seeds.Add("other-format-version", version);
    std::string damaged = sample;
    damaged[512] = 0;  // the kind of the second page's tree
    seeds.Add("damaged-page", damaged);
    seeds.Add("header-only", sample.substr(0, 100));
    seeds.Add("not-a-database", "Tolvane package\n");
    return 0;
}
