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

// The contents of the package at path; false when it does not open.
bool OpenAndDump(const std::filesystem::path& path, const Files& files, std::string& contents) {
    const IPackagePtr package = vqdtest::NewPackage();
    Require(package != nullptr, "no package object");
    if (package->Open(Wide(path).c_str()) != S_OK) return false;
    contents = vqdtest::Dump(vqdtest::CurrentDocument(package), files.scratch);
    return true;
}

void SaveAgain(const Files& files) {
    const IPackagePtr package = vqdtest::NewPackage();
    Require(package->Open(Wide(files.input).c_str()) == S_OK, "the package opens only once");
    Require(package->Save(Wide(files.saved).c_str()) == S_OK, "an opened package does not save");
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
        std::string opened;
        if (!OpenAndDump(files.input, files, opened)) return 0;
        SaveAgain(files);
        std::string reopened;
        Require(OpenAndDump(files.saved, files, reopened), "a saved package does not open");
        Require(reopened == opened, "a saved package reads back otherwise");
    } catch (const std::exception& failure) {
        Require(false, failure.what());
    }
    return 0;
}
