// Any bytes as a package file, opened through IPackage::Open: refused, or
// read whole. A package that opens shows everything it holds, saves, and its
// save opens again to the same contents. The tests' helpers walk and compare
// the documents; their failed assertions end the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "fixture.h"
#include "fuzzsupport/root.h"
#include "vqdlib/vqdlib.h"

namespace {

using vqdtest::Wide;

struct Files {
    std::filesystem::path input = fuzzsupport::PrivateRoot() / "input.vqd";
    std::filesystem::path saved = fuzzsupport::PrivateRoot() / "saved.vqd";
    std::filesystem::path scratch = fuzzsupport::PrivateRoot();
};

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "package fuzzer: %s\n", what);
    std::abort();
}

// The package at path, or null when it does not open.
IPackagePtr Open(const std::filesystem::path& path) {
    IPackagePtr package = vqdtest::NewPackage();
    Require(package != nullptr, "no package object");
    if (package->Open(Wide(path).c_str()) != S_OK) package = nullptr;
    return package;
}

std::string Contents(const IPackagePtr& package, const Files& files) {
    return vqdtest::Dump(vqdtest::CurrentDocument(package), files.scratch);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::PrivateRoot();
    GTEST_FLAG_SET(throw_on_failure, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Files files;
    testsupport::WriteFile(files.input, std::string(reinterpret_cast<const char*>(data), size));
    try {
        IPackagePtr package = Open(files.input);
        if (!package) return 0;
        const std::string opened = Contents(package, files);
        Require(package->Save(Wide(files.saved).c_str()) == S_OK,
                "an opened package does not save");
        package = nullptr;  // releases the saved file
        const IPackagePtr saved = Open(files.saved);
        Require(saved != nullptr, "a saved package does not open");
        Require(Contents(saved, files) == opened, "a saved package reads back otherwise");
    } catch (const std::exception& failure) {
        Require(false, failure.what());
    }
    return 0;
}
