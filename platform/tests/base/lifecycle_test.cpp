// Start and end of the platform. The managed runtime starts once per process,
// so every case here runs in a process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "com/runtime.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "pdf/pdfcache.h"
#include "piececore/errors.h"
#include "piececore/lifecycle.h"
#include "piececore/package.h"
#include "piececore/settings.h"
#include "platform_env.h"
#include "register/packagelib.h"
#include "testsupport/freshprocess.h"
#include "testsupport/tempdir.h"
#include "win32/module.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::TakeError;

// A second start fails with the runtime-start pair, and the single Finalize then has to undo the
// first start's COM initialisation.
void InitializeTwiceFailsTheSecondTime() {
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
    EXPECT_TRUE(Initialize());
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
    EXPECT_FALSE(Initialize());
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_RUNTIME_START));
    Finalize();
    // COM is left as it was found: each successful initialisation was undone.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

// Without the package library registered, both the runtime start and package creation fail, the
// latter with the class-not-registered code in the package category.
void UnregisteredPackageLibraryFailsUntilRegistered() {
    EXPECT_FALSE(Initialize());
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_RUNTIME_START));
    EXPECT_EQ(CreatePackage(), nullptr);
    EXPECT_EQ(TakeError(),
              ErrorPair(ERRCAT_PACKAGE, static_cast<std::uint32_t>(REGDB_E_CLASSNOTREG)));
    EXPECT_EQ(CurrentPackageContext(), nullptr);
    // The page count is -1 whatever failed, here making the context.
    PackageContext unused;
    int count = 0;
    // count is preset to 0 so that the -1 shows the call wrote it.
    EXPECT_FALSE(GetMailsAllPageCount(&unused, &count));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(TakeError(),
              ErrorPair(ERRCAT_PACKAGE, static_cast<std::uint32_t>(REGDB_E_CLASSNOTREG)));

    // The runtime never started, so a later start and activation work.
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
    EXPECT_TRUE(Initialize());
    EXPECT_NE(CreatePackage(), nullptr);
    Finalize();
}

// Finalize with no start records no error and leaves the test's own COM initialisation in place.
void FinalizeWithoutInitializeLeavesComAlone() {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    Finalize();
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
    // Still initialised: Finalize did not undo somebody else's initialisation.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    // Two calls, one for the S_OK and one for the S_FALSE initialisation, since COM counts both.
    CoUninitialize();
}

// Finalize releases the package objects and the cached PDF documents before
// the runtime and COM go: nothing of the package library is left for the
// process exit.
void FinalizeReleasesThePackageAndTheCache() {
    piececore_test::StartPlatform();
    testsupport::TempDir dir;
    const std::u16string package = piececore_test::SystemPath(dir / "held.vqd");
    PackageHandle handle = CreatePackage();
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(SavePackage(handle, package.c_str(), nullptr));
    // While the handle is held, the saved package file counts as in use.
    EXPECT_TRUE(piececore_test::PackageFileInUse(package.c_str()));

    piececore_test::WriteHalvesPdf(dir / "cached.pdf", 72, 72);
    auto wrapper = std::make_unique<PdfDocumentWrapper>();
    ASSERT_TRUE(
        wrapper->OpenPdfSource(piececore_test::SystemPath(dir / "cached.pdf").c_str(), true));
    ASSERT_TRUE(wrapper->SetReferenceName(u"pdf_0"));
    // The cache owns the wrapper from here, found by the reference name pdf_0.
    ASSERT_TRUE(AppendOpenPdf(std::move(wrapper)));

    Finalize();
    EXPECT_EQ(CurrentPackageContext(), nullptr);
    EXPECT_FALSE(piececore_test::PackageFileInUse(package.c_str()));
    // After Finalize the cached PDF's file is gone from disk as well.
    EXPECT_FALSE(std::filesystem::exists(dir / "cached.pdf"));
    EXPECT_EQ(FindOpenPdf(u"pdf_0"), nullptr);
}

// expected must hold at least four numbers, compared in the order major, minor, build, revision.
void ExpectVersion(int major, int minor, int build, int revision, int expected[4]) {
    EXPECT_EQ(major, expected[0]);
    EXPECT_EQ(minor, expected[1]);
    EXPECT_EQ(build, expected[2]);
    EXPECT_EQ(revision, expected[3]);
}

void VersionFunctionsLoadTheLibraryThemselves() {
    int major = -1, minor = -1, build = -1, revision = -1;
    EXPECT_TRUE(GetSystemVersion(major, minor, build, revision));
    int project[4] = {PROJECT_VERSION_NUMBERS};
    ExpectVersion(major, minor, build, revision, project);
    WCHAR* copyright = GetCopyright();
    ASSERT_NE(copyright, nullptr);
    EXPECT_EQ(win32::Utf16ToUtf8(copyright), PROJECT_COPYRIGHT);
    std::free(copyright);
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

// A library of that name is found among the loaded modules first: the copy
// the test's environment names.
void Preload(const char* variable) {
    const std::u16string path = testsupport::Wide(testsupport::EnvironmentPath(variable));
    // A failed ASSERT returns only from Preload, so the calling case goes on without that library
    // loaded.
    ASSERT_NE(LoadLibraryW(path.c_str()), nullptr) << variable;
}

// The outputs are preset to 7 so that any number left unread shows as 7; this library gives only
// major and minor, 3 and 4.
void VersionNumbersThatCannotBeReadStayUnchanged() {
    Preload("BUILDINFO_TWONUMBERS");
    int major = 7, minor = 7, build = 7, revision = 7;
    EXPECT_TRUE(GetSystemVersion(major, minor, build, revision));
    int expected[4] = {3, 4, 7, 7};
    ExpectVersion(major, minor, build, revision, expected);
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

void LibraryWithoutVersionRecordStillAnswers() {
    Preload("BUILDINFO_NORECORD");
    int major = 7, minor = 7, build = 7, revision = 7;
    EXPECT_TRUE(GetSystemVersion(major, minor, build, revision));
    int expected[4] = {7, 7, 7, 7};
    ExpectVersion(major, minor, build, revision, expected);
    EXPECT_EQ(GetCopyright(), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

// Without the entry points both calls fail with the no-entry-point pair, set again by the second
// call after the first was taken, and the numbers stay at 7.
void MissingEntryPointsFail() {
    Preload("BUILDINFO_NOENTRY");
    int major = 7, minor = 7, build = 7, revision = 7;
    EXPECT_FALSE(GetSystemVersion(major, minor, build, revision));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_NO_ENTRY_POINT));
    EXPECT_EQ(major, 7);
    EXPECT_EQ(GetCopyright(), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_NO_ENTRY_POINT));
}

// Each name is what RunFreshCase passes to pick its function; registration happens during static
// initialisation.
const testsupport::FreshCase kLifecycleFreshCases[] = {
    {"InitializeTwice", &InitializeTwiceFailsTheSecondTime},
    {"Unregistered", &UnregisteredPackageLibraryFailsUntilRegistered},
    {"FinalizeAlone", &FinalizeWithoutInitializeLeavesComAlone},
    {"FinalizeReleases", &FinalizeReleasesThePackageAndTheCache},
    {"VersionBeforeInitialize", &VersionFunctionsLoadTheLibraryThemselves},
    {"VersionTwoNumbers", &VersionNumbersThatCannotBeReadStayUnchanged},
    {"VersionNoRecord", &LibraryWithoutVersionRecordStillAnswers},
    {"VersionNoEntry", &MissingEntryPointsFail},
};
[[maybe_unused]] const bool kLifecycleInChild =
    testsupport::RegisterFreshCase(kLifecycleFreshCases, std::size(kLifecycleFreshCases));

// Each case runs in its own process, since the runtime starts only once per process; a failing
// case's output is printed with the failure.
TEST(Lifecycle, EachCaseInAFreshProcess) {
    for (const testsupport::FreshCase& c : kLifecycleFreshCases) {
        SCOPED_TRACE(c.name);
        std::string output;
        EXPECT_TRUE(testsupport::RunFreshCase(c.name, output)) << output;
    }
}

}  // namespace
