// The package life cycle and the package settings, driven through the
// exports as the invoker drives them, on the real package library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/errorstate.h"
#include "com/object.h"
#include "com/runtime.h"
#include "mails/mails.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "pdf/pdfcache.h"
#include "piececore/errors.h"
#include "piececore/package.h"
#include "piececore/settings.h"
#include "platform_env.h"
#include "testsupport/freshprocess.h"
#include "testsupport/tempdir.h"
#include "vqdlib/activation.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kInvalidArgument;
using piececore_test::kNoError;
using piececore_test::kPackageFailure;
using piececore_test::Progress;
using piececore_test::RecordProgress;
using piececore_test::SystemPath;
using piececore_test::TakeError;

// Where the parent tells a fresh process which package to reopen.
constexpr char kReopenVariable[] = "PIECECORE_TEST_PACKAGE";

// Every setting of a package.
struct Settings {
    // Each paper holds a code, a width and a height, compared exactly after reading back.
    PAPERSIZE envelopePaper;
    PAPERSIZE enclosurePaper;
    INPUTTRAY envelopeTray;
    INPUTTRAY enclosureTray;
    // Media and duplex are held only for enclosure pages; the exports refuse the envelope kind for
    // them.
    MEDIATYPE media;
    DUPLEXTYPE duplex;
    DOCPATTERNTYPE docPattern;
    VARIABLEPATTERNTYPE variablePattern;
    ORIENTATION orientation;
    PERFORATION perforation;
};

// Values unlike a new package's in every field.
const Settings kChosen{{PAPERSIZETYPE_ENVELOPE_233X391, 880.6299212598, 1477.7952755906},
                       {PAPERSIZETYPE_B5, 687.8740157480, 971.3385826772},
                       INPUTTRAY_TRAY3,
                       static_cast<INPUTTRAY>(9),
                       MEDIATYPE_5,
                       DUPLEXTYPE_2,
                       DOCPATTERNTYPE_ADDRESS_LIST,
                       VARIABLEPATTERNTYPE_HEAD1_TAIL2,
                       ORIENTATION_LANDSCAPE,
                       PERFORATION_2};

// Writes each field through its export; media and duplex go to the enclosure kind only.
void WriteSettings(PackageHandle handle, const Settings& s) {
    EXPECT_TRUE(SetPageSize(handle, MAILPAGETYPE_ENVELOPE, s.envelopePaper));
    EXPECT_TRUE(SetPageSize(handle, MAILPAGETYPE_ENCLOSURE, s.enclosurePaper));
    EXPECT_TRUE(SetMailInputTray(handle, MAILPAGETYPE_ENVELOPE, s.envelopeTray));
    EXPECT_TRUE(SetMailInputTray(handle, MAILPAGETYPE_ENCLOSURE, s.enclosureTray));
    EXPECT_TRUE(SetMediaType(handle, MAILPAGETYPE_ENCLOSURE, s.media));
    EXPECT_TRUE(SetDuplex(handle, MAILPAGETYPE_ENCLOSURE, s.duplex));
    EXPECT_TRUE(SetDocPattern(handle, s.docPattern));
    EXPECT_TRUE(SetVariablePattern(handle, s.variablePattern));
    EXPECT_TRUE(SetEnvOrientation(handle, s.orientation));
    EXPECT_TRUE(SetPerforation(handle, s.perforation));
}

// Width and height are compared exactly, so the stored doubles must come back unchanged, including
// through save and reopen.
void ExpectPaper(PackageHandle handle, MAILPAGETYPE kind, const PAPERSIZE& expected) {
    PAPERSIZE paper{};
    EXPECT_TRUE(GetPageSize(handle, kind, &paper));
    EXPECT_EQ(paper.code, expected.code);
    EXPECT_EQ(paper.width, expected.width);
    EXPECT_EQ(paper.height, expected.height);
}

// Reads each setting back and compares it; the last check shows no read recorded an error.
void ExpectSettings(PackageHandle handle, const Settings& s) {
    ExpectPaper(handle, MAILPAGETYPE_ENVELOPE, s.envelopePaper);
    ExpectPaper(handle, MAILPAGETYPE_ENCLOSURE, s.enclosurePaper);
    INPUTTRAY tray{};
    EXPECT_TRUE(GetMailInputTray(handle, MAILPAGETYPE_ENVELOPE, &tray));
    EXPECT_EQ(tray, s.envelopeTray);
    EXPECT_TRUE(GetMailInputTray(handle, MAILPAGETYPE_ENCLOSURE, &tray));
    EXPECT_EQ(tray, s.enclosureTray);
    MEDIATYPE media{};
    EXPECT_TRUE(GetMediaType(handle, MAILPAGETYPE_ENCLOSURE, &media));
    EXPECT_EQ(media, s.media);
    DUPLEXTYPE duplex{};
    EXPECT_TRUE(GetDuplex(handle, MAILPAGETYPE_ENCLOSURE, &duplex));
    EXPECT_EQ(duplex, s.duplex);
    DOCPATTERNTYPE docPattern{};
    EXPECT_TRUE(GetDocPattern(handle, &docPattern));
    EXPECT_EQ(docPattern, s.docPattern);
    VARIABLEPATTERNTYPE variablePattern{};
    EXPECT_TRUE(GetVariablePattern(handle, &variablePattern));
    EXPECT_EQ(variablePattern, s.variablePattern);
    ORIENTATION orientation{};
    EXPECT_TRUE(GetEnvOrientation(handle, &orientation));
    EXPECT_EQ(orientation, s.orientation);
    PERFORATION perforation{};
    EXPECT_TRUE(GetPerforation(handle, &perforation));
    EXPECT_EQ(perforation, s.perforation);
    EXPECT_EQ(TakeError(), kNoError);
}

// Progress callback that answers 1 at its first report, which stops an open with E_ABORT.
ULONG StopAtOnce(double) {
    return 1;
}

// Fixture for this file: starts the platform, makes a package, gives each test a temporary folder
// and an empty progress record, and closes the package afterwards.
class PackageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(piececore_test::StartPlatform());
        m_handle = CreatePackage();
        ASSERT_NE(m_handle, nullptr);
        TakeError();
        // Clears the percents recorded by RecordProgress so each test sees only its own reports.
        Progress() = {};
    }
    void TearDown() override {
        // Disarmed before closing so an armed failure cannot make ClosePackage fail.
        InjectFailure(nullptr, S_OK);
        EXPECT_TRUE(ClosePackage(m_handle));
        TakeError();
    }

    // A saved package holding the chosen settings.
    std::u16string SaveChosen(const char* name) {
        // Writes kChosen into the open package, saves it under m_dir and returns the path for a
        // later open.
        WriteSettings(m_handle, kChosen);
        std::u16string path = SystemPath(m_dir / name);
        EXPECT_TRUE(SavePackage(m_handle, path.c_str(), nullptr));
        return path;
    }

    // Temporary folder for saved packages and PDFs.
    testsupport::TempDir m_dir;
    PackageHandle m_handle = nullptr;
};

// Runs in a fresh process: opens the package named by kReopenVariable, expects progress to end at
// 100 and every setting to equal kChosen.
void ReopenedPackageHoldsTheSettings() {
    piececore_test::StartPlatform();
    const char* path = std::getenv(kReopenVariable);
    ASSERT_NE(path, nullptr);
    PackageHandle handle = OpenPackage(SystemPath(path).c_str(), &RecordProgress);
    // On failure the message shows the code part of the recorded pair.
    ASSERT_NE(handle, nullptr) << TakeError().second;
    ASSERT_FALSE(Progress().percents.empty());
    EXPECT_EQ(Progress().percents.back(), 100.0);
    ExpectSettings(handle, kChosen);
    EXPECT_TRUE(ClosePackage(handle));
}

// A package library object that answers no package interface.
class PlainObject final : public com::Object<IUnknown> {
public:
    PlainObject() = default;
};

// Class factory whose objects answer only IUnknown, registered in place of the package class.
class PlainObjectFactory final : public com::Object<IClassFactory> {
public:
    PlainObjectFactory() = default;
    // The outer object is ignored; the request is passed to CreateObject with the asked interface.
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** object) override {
        return com::CreateObject<PlainObject>(riid, object);
    }
    // Server locking is accepted and does nothing.
    HRESULT LockServer(BOOL) override { return S_OK; }
};

// Without a package interface the root stays null for the rest of the
// process, without an error of its own; each export then fails as it must.
void RootWithoutPackageInterface() {
    // Registered under the package class id, so package creation in this process gets a
    // PlainObject.
    auto* factory = new PlainObjectFactory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_OrvexPackage, factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    // The registration holds its own reference, so this one is given up.
    factory->Release();

    // Creation fails with (package, E_POINTER), yet a context is still made, with a null root.
    EXPECT_EQ(CreatePackage(), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, static_cast<std::uint32_t>(E_POINTER)));
    const PackageHandle handle = CurrentPackageContext();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->root, nullptr);
    // With a null root, open and save fail with the package category and code 0.
    EXPECT_EQ(OpenPackage(u"any.vqd", nullptr), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, 0));
    EXPECT_FALSE(SavePackage(handle, u"any.vqd", nullptr));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, 0));

    // No document: the settings fail and leave the pair as it was.
    SetLastPlatformError(ERRCAT_PDFVIEWER, 9);
    DOCPATTERNTYPE pattern{};
    EXPECT_FALSE(GetDocPattern(handle, &pattern));
    EXPECT_FALSE(SetPerforation(handle, PERFORATION_1));
    int count = 0;
    EXPECT_FALSE(GetMailsAllPageCount(handle, &count));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PDFVIEWER, 9));

    // The real package library, registered now, is not asked again.
    EXPECT_TRUE(ClosePackage(handle));
    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    piececore_test::StartPlatform();
    EXPECT_EQ(CreatePackage(), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, static_cast<std::uint32_t>(E_POINTER)));
    EXPECT_TRUE(ClosePackage(CurrentPackageContext()));
}

// Cases run by name in a fresh process through RunFreshCase.
const testsupport::FreshCase kPackageFreshCases[] = {
    {"ReopenPackage", &ReopenedPackageHoldsTheSettings},
    {"NoPackageInterface", &RootWithoutPackageInterface},
};
// Registers the fresh cases during static initialisation; the value itself is not used.
[[maybe_unused]] const bool kPackageInChild =
    testsupport::RegisterFreshCase(kPackageFreshCases, std::size(kPackageFreshCases));

// Saves the chosen settings with progress, then has a fresh process open the file and check every
// setting.
TEST_F(PackageTest, SettingsSurviveSaveAndReopenInAFreshProcess) {
    WriteSettings(m_handle, kChosen);
    ExpectSettings(m_handle, kChosen);
    const fs::path file = m_dir / "settings.vqd";
    ASSERT_TRUE(SavePackage(m_handle, SystemPath(file).c_str(), &RecordProgress));
    ASSERT_FALSE(Progress().percents.empty());
    EXPECT_EQ(Progress().percents.back(), 100.0);
    EXPECT_TRUE(ClosePackage(m_handle));
    // A new document lets go of the saved file for the other process.
    m_handle = CreatePackage();
    ASSERT_NE(m_handle, nullptr);

    // Passes the saved path to the child process; the third argument overwrites any earlier value.
    ASSERT_EQ(::setenv(kReopenVariable, file.c_str(), 1), 0);
    std::string output;
    EXPECT_TRUE(testsupport::RunFreshCase("ReopenPackage", output)) << output;
    ::unsetenv(kReopenVariable);
}

// Runs in its own process because the null root it makes lasts for the rest of that process.
TEST(PackageRoot, WithoutPackageInterfaceEveryExportFailsAsItMust) {
    std::string output;
    EXPECT_TRUE(testsupport::RunFreshCase("NoPackageInterface", output)) << output;
}

// A null handle is an invalid argument for every setting and for the page count, even with a
// package open.
TEST_F(PackageTest, NullHandleFailsEverySettingWhileAPackageIsOpen) {
    PAPERSIZE paper{};
    INPUTTRAY tray{};
    MEDIATYPE media{};
    DUPLEXTYPE duplex{};
    DOCPATTERNTYPE docPattern{};
    VARIABLEPATTERNTYPE variablePattern{};
    ORIENTATION orientation{};
    PERFORATION perforation{};
    int count = 0;
    const MAILPAGETYPE enclosure = MAILPAGETYPE_ENCLOSURE;
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"GetPageSize", [&] { return GetPageSize(nullptr, enclosure, &paper); }},
        {"SetPageSize", [&] { return SetPageSize(nullptr, enclosure, paper); }},
        {"GetMailInputTray", [&] { return GetMailInputTray(nullptr, enclosure, &tray); }},
        {"SetMailInputTray", [&] { return SetMailInputTray(nullptr, enclosure, tray); }},
        {"GetMediaType", [&] { return GetMediaType(nullptr, enclosure, &media); }},
        {"SetMediaType", [&] { return SetMediaType(nullptr, enclosure, media); }},
        {"GetDuplex", [&] { return GetDuplex(nullptr, enclosure, &duplex); }},
        {"SetDuplex", [&] { return SetDuplex(nullptr, enclosure, duplex); }},
        {"GetDocPattern", [&] { return GetDocPattern(nullptr, &docPattern); }},
        {"SetDocPattern", [&] { return SetDocPattern(nullptr, docPattern); }},
        {"GetVariablePattern", [&] { return GetVariablePattern(nullptr, &variablePattern); }},
        {"SetVariablePattern", [&] { return SetVariablePattern(nullptr, variablePattern); }},
        {"GetEnvOrientation", [&] { return GetEnvOrientation(nullptr, &orientation); }},
        {"SetEnvOrientation", [&] { return SetEnvOrientation(nullptr, orientation); }},
        {"GetPerforation", [&] { return GetPerforation(nullptr, &perforation); }},
        {"SetPerforation", [&] { return SetPerforation(nullptr, perforation); }},
        {"GetMailsAllPageCount", [&] { return GetMailsAllPageCount(nullptr, &count); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(call());
        EXPECT_EQ(TakeError(), kInvalidArgument);
    }
}

// Each envelope call is refused before the package is reached: the failure armed on the settings
// is still there for the GetDocPattern that follows.
TEST_F(PackageTest, MediaAndDuplexRefuseTheEnvelopeBeforeTouchingThePackage) {
    MEDIATYPE media{};
    DUPLEXTYPE duplex{};
    const MAILPAGETYPE envelope = MAILPAGETYPE_ENVELOPE;
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"GetMediaType", [&] { return GetMediaType(m_handle, envelope, &media); }},
        {"SetMediaType", [&] { return SetMediaType(m_handle, envelope, MEDIATYPE_1); }},
        {"GetDuplex", [&] { return GetDuplex(m_handle, envelope, &duplex); }},
        {"SetDuplex", [&] { return SetDuplex(m_handle, envelope, DUPLEXTYPE_1); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Armed again each round because the GetDocPattern below uses it up.
        InjectFailure("Document.GetSettings", kInjected);
        EXPECT_FALSE(call());
        EXPECT_EQ(TakeError(), kInvalidArgument);
        // The armed failure is still there: the package was not asked.
        DOCPATTERNTYPE pattern{};
        EXPECT_FALSE(GetDocPattern(m_handle, &pattern));
        EXPECT_EQ(TakeError(), kPackageFailure);
    }
}

// Every refused value records an invalid argument, and ExpectSettings then shows the chosen
// settings are all still there.
TEST_F(PackageTest, ValuesOutsideTheirEnumerationsAreRefusedAndNothingIsStored) {
    WriteSettings(m_handle, kChosen);
    PAPERSIZE paper{};
    INPUTTRAY tray{};
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"GetPageSize kind 0",
         [&] { return GetPageSize(m_handle, MAILPAGETYPE_UNASSIGNED, &paper); }},
        {"SetPageSize kind 3",
         [&] { return SetPageSize(m_handle, static_cast<MAILPAGETYPE>(3), paper); }},
        {"GetMailInputTray kind 0",
         [&] { return GetMailInputTray(m_handle, MAILPAGETYPE_UNASSIGNED, &tray); }},
        {"SetMailInputTray kind 3",
         [&] { return SetMailInputTray(m_handle, static_cast<MAILPAGETYPE>(3), INPUTTRAY_AUTO); }},
        {"SetDuplex 3",
         [&] { return SetDuplex(m_handle, MAILPAGETYPE_ENCLOSURE, static_cast<DUPLEXTYPE>(3)); }},
        {"SetDocPattern 3",
         [&] { return SetDocPattern(m_handle, static_cast<DOCPATTERNTYPE>(3)); }},
        {"SetEnvOrientation 2",
         [&] { return SetEnvOrientation(m_handle, static_cast<ORIENTATION>(2)); }},
        {"SetPerforation 3", [&] { return SetPerforation(m_handle, static_cast<PERFORATION>(3)); }},
        {"SetPerforation -1",
         [&] { return SetPerforation(m_handle, static_cast<PERFORATION>(-1)); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(call());
        EXPECT_EQ(TakeError(), kInvalidArgument);
    }
    ExpectSettings(m_handle, kChosen);
}

// Pattern values 9 and -1 are accepted on the way in and read back as NONE; HEAD2 set first shows
// the stored value did change.
TEST_F(PackageTest, StoredValuesAreConvertedOnTheWayInAndOut) {
    for (const int pattern : {9, -1}) {
        SCOPED_TRACE(pattern);
        ASSERT_TRUE(SetVariablePattern(m_handle, VARIABLEPATTERNTYPE_HEAD2));
        EXPECT_TRUE(SetVariablePattern(m_handle, static_cast<VARIABLEPATTERNTYPE>(pattern)));
        VARIABLEPATTERNTYPE read = VARIABLEPATTERNTYPE_HEAD2;
        EXPECT_TRUE(GetVariablePattern(m_handle, &read));
        EXPECT_EQ(read, VARIABLEPATTERNTYPE_NONE);
    }

    // Values that only the package library itself can hold.
    IEnvelopePtr envelope;
    ASSERT_EQ(GetCurrentDocument()->GetEnvelope(&envelope), S_OK);
    // Perforation 7, written directly into the envelope, reads back as PERFORATION_0.
    ASSERT_EQ(envelope->SetPerforation(static_cast<PERFORATION>(7)), S_OK);
    PERFORATION perforation = PERFORATION_2;
    EXPECT_TRUE(GetPerforation(m_handle, &perforation));
    EXPECT_EQ(perforation, PERFORATION_0);
    // Orientation 2 written directly is refused with an invalid argument, yet the caller's value
    // is still set to 2.
    ASSERT_EQ(envelope->SetOrientation(static_cast<ORIENTATION>(2)), S_OK);
    ORIENTATION orientation = ORIENTATION_PORTRAIT;
    EXPECT_FALSE(GetEnvOrientation(m_handle, &orientation));
    EXPECT_EQ(TakeError(), kInvalidArgument);
    EXPECT_EQ(orientation, 2);
    EXPECT_EQ(TakeError(), kNoError);
}

// Each case arms one point and expects its call to fail with the package failure recorded once.
TEST_F(PackageTest, PackageLibraryFailuresAreRecordedWithTheirCode) {
    PAPERSIZE paper{};
    INPUTTRAY tray{};
    MEDIATYPE media{};
    DUPLEXTYPE duplex{};
    DOCPATTERNTYPE docPattern{};
    VARIABLEPATTERNTYPE variablePattern{};
    ORIENTATION orientation{};
    PERFORATION perforation{};
    int count = 0;
    const std::u16string file = SystemPath(m_dir / "failing.vqd");
    const MAILPAGETYPE enclosure = MAILPAGETYPE_ENCLOSURE;
    const struct {
        const char* point;
        std::function<bool()> call;
    } cases[] = {
        {"Document.GetSettings", [&] { return GetDocPattern(m_handle, &docPattern); }},
        {"Settings.GetEnvelopePaper",
         [&] { return GetPageSize(m_handle, MAILPAGETYPE_ENVELOPE, &paper); }},
        {"Settings.SetEnclosurePaper", [&] { return SetPageSize(m_handle, enclosure, paper); }},
        {"Settings.GetEnclosureTray", [&] { return GetMailInputTray(m_handle, enclosure, &tray); }},
        {"Settings.SetEnvelopeTray",
         [&] { return SetMailInputTray(m_handle, MAILPAGETYPE_ENVELOPE, tray); }},
        {"Settings.GetMedia", [&] { return GetMediaType(m_handle, enclosure, &media); }},
        {"Settings.SetMedia", [&] { return SetMediaType(m_handle, enclosure, media); }},
        {"Settings.GetDuplex", [&] { return GetDuplex(m_handle, enclosure, &duplex); }},
        {"Settings.SetDuplex", [&] { return SetDuplex(m_handle, enclosure, duplex); }},
        {"Settings.SetDocPattern", [&] { return SetDocPattern(m_handle, docPattern); }},
        {"Settings.GetVariablePattern",
         [&] { return GetVariablePattern(m_handle, &variablePattern); }},
        {"Settings.SetVariablePattern",
         [&] { return SetVariablePattern(m_handle, VARIABLEPATTERNTYPE_TAIL1); }},
        {"Document.GetEnvelope", [&] { return SetEnvOrientation(m_handle, orientation); }},
        {"Envelope.GetOrientation", [&] { return GetEnvOrientation(m_handle, &orientation); }},
        {"Envelope.GetPerforation", [&] { return GetPerforation(m_handle, &perforation); }},
        {"Envelope.SetPerforation", [&] { return SetPerforation(m_handle, perforation); }},
        {"Document.GetMails", [&] { return GetMailsAllPageCount(m_handle, &count); }},
        {"MailList.GetCount", [&] { return GetMailsAllPageCount(m_handle, &count); }},
        {"Package.Save", [&] { return SavePackage(m_handle, file.c_str(), nullptr); }},
        {"Package.Open", [&] { return OpenPackage(file.c_str(), nullptr) != nullptr; }},
        {"Package.NewDocument", [&] { return CreatePackage() != nullptr; }},
        {"Document.GetMails", [&] { return CreatePackage() != nullptr; }},
        {"Document.GetFormImages", [&] { return CreatePackage() != nullptr; }},
        {"GraphicsHost.GetAddressLink", [&] { return CreatePackage() != nullptr; }},
        {"Document.GetPdfSources", [&] { return CreatePackage() != nullptr; }},
        {"Document.GetAddressCsv", [&] { return CreatePackage() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        // A new package each round gives every case the same starting document; the point is armed
        // only after it, so this creation does not meet it.
        ASSERT_NE(CreatePackage(), nullptr);
        InjectFailure(c.point, kInjected);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(TakeError(), kPackageFailure);
        // Taking the pair clears it, so a second take finds none.
        EXPECT_EQ(TakeError(), kNoError);
    }
    // The last count case leaves -1 in count and no later case writes it.
    EXPECT_EQ(count, -1);
}

// S_FALSE, a success code above zero, still fails the open and is recorded as (package, 1).
TEST_F(PackageTest, SuccessCodeAboveZeroFailsTheOpen) {
    const std::u16string file = SaveChosen("above-zero.vqd");
    InjectFailure("Package.Open", S_FALSE);
    EXPECT_EQ(OpenPackage(file.c_str(), nullptr), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, 1));
}

// The pattern changed after saving must not show up: the open returns the same context, drops its
// cached document and reads the file's settings.
TEST_F(PackageTest, OpenReadsTheOpenedDocumentNotTheCachedOne) {
    const std::u16string file = SaveChosen("reopen.vqd");
    ASSERT_TRUE(SetDocPattern(m_handle, DOCPATTERNTYPE_VARIABLE_MAIL));
    PackageHandle opened = OpenPackage(file.c_str(), nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, m_handle);
    EXPECT_EQ(CurrentPackageContext()->document, nullptr);
    ExpectSettings(opened, kChosen);
    // Opening the same file again returns the same context.
    EXPECT_EQ(OpenPackage(file.c_str(), nullptr), opened);
}

// A document is cached first, so the check shows the failed open dropped it.
TEST_F(PackageTest, FailedOpenLeavesNoCachedDocument) {
    ASSERT_NE(GetCurrentDocument(), nullptr);
    const std::u16string missing = SystemPath(m_dir / "missing.vqd");
    EXPECT_EQ(OpenPackage(missing.c_str(), nullptr), nullptr);
    EXPECT_EQ(TakeError().first, ERRCAT_PACKAGE);
    EXPECT_EQ(CurrentPackageContext()->document, nullptr);
}

TEST_F(PackageTest, OpenProgressCanStopTheOpen) {
    const std::u16string file = SaveChosen("stopped.vqd");
    EXPECT_EQ(OpenPackage(file.c_str(), &StopAtOnce), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, static_cast<std::uint32_t>(E_ABORT)));
}

// A null handle saves the current package; reopening the file through m_handle shows the chosen
// settings.
TEST_F(PackageTest, SaveWithANullHandleSavesTheCurrentPackage) {
    WriteSettings(m_handle, kChosen);
    const std::u16string file = SystemPath(m_dir / "null-handle.vqd");
    EXPECT_TRUE(SavePackage(nullptr, file.c_str(), nullptr));
    ASSERT_NE(CreatePackage(), nullptr);
    ASSERT_NE(OpenPackage(file.c_str(), nullptr), nullptr);
    ExpectSettings(m_handle, kChosen);
}

// ClosePackage(nullptr) keeps the context; closing the real handle frees it, and closing the stale
// handle again still reports true.
TEST_F(PackageTest, CloseFreesTheContextAndTheNextExportMakesANewOne) {
    ASSERT_TRUE(SetDocPattern(m_handle, DOCPATTERNTYPE_ENVELOPE_PAGES));
    EXPECT_TRUE(ClosePackage(nullptr));
    EXPECT_EQ(CurrentPackageContext(), m_handle);

    PackageHandle stale = m_handle;
    EXPECT_TRUE(ClosePackage(stale));
    EXPECT_EQ(CurrentPackageContext(), nullptr);
    EXPECT_TRUE(ClosePackage(stale));
    // The root keeps its document; a handle kept from before still works,
    // through the new context (the sanitizer would see the old one touched).
    DOCPATTERNTYPE pattern{};
    // The stale handle goes through a new context to the same document, which keeps the pattern
    // set above.
    EXPECT_TRUE(GetDocPattern(stale, &pattern));
    EXPECT_EQ(pattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    // Takes over the new context so TearDown closes it.
    m_handle = CurrentPackageContext();
    ASSERT_NE(m_handle, nullptr);
}

// A new package counts 0 pages; mails of 2, 0 and 3 pages sum to 5.
TEST_F(PackageTest, AllPageCountSumsThePagesOfEveryMail) {
    int count = -5;
    EXPECT_TRUE(GetMailsAllPageCount(m_handle, &count));
    EXPECT_EQ(count, 0);
    const IMailListPtr mails = CurrentMailList();
    ASSERT_NE(mails, nullptr);
    for (const int pages : {2, 0, 3}) {
        IMailPtr mail;
        ASSERT_EQ(mails->AddMail(&mail), S_OK);
        for (int i = 0; i < pages; ++i) {
            IPageBasePtr page;
            ASSERT_EQ(mail->AddPage(MAILPAGETYPE_ENCLOSURE, &page), S_OK);
        }
    }
    EXPECT_TRUE(GetMailsAllPageCount(m_handle, &count));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(SumMailPageCounts(), 5);

    // The first mail's count goes through and the second fails, so the sum fails and count is set
    // to -1.
    InjectFailure("Mail.GetPageCount", kInjected, 1);
    EXPECT_FALSE(GetMailsAllPageCount(m_handle, &count));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(TakeError(), kPackageFailure);
}

TEST_F(PackageTest, StoredCsvBecomesTheAddressData) {
    // A small CSV file stored under the name csv_0.
    testsupport::WriteFile(m_dir / "addresses.csv", "name,city\nA,B\n");
    const ICsvHolderPtr holder = GetAddressCsvObject();
    ASSERT_NE(holder, nullptr);
    ICsvItemPtr stored;
    ASSERT_EQ(holder->AddCsv(u"csv_0", SystemPath(m_dir / "addresses.csv").c_str(), &stored), S_OK);

    // Linking makes the stored CSV the address link's source, read back here by its name.
    EXPECT_TRUE(LinkAddressCsvToFormImages());
    IGraphicsHostPtr formImages;
    IAddressLinkPtr link;
    ICsvItemPtr linked;
    ASSERT_EQ(GetCurrentDocument()->GetFormImages(&formImages), S_OK);
    ASSERT_EQ(formImages->GetAddressLink(&link), S_OK);
    ASSERT_EQ(link->GetSource(&linked), S_OK);
    ASSERT_NE(linked, nullptr);
    LPWSTR name = nullptr;
    ASSERT_EQ(linked->GetName(&name), S_OK);
    EXPECT_EQ(std::u16string(name), u"csv_0");
    CoTaskMemFree(name);

    // A failure at any step of the link makes it fail with the package failure recorded.
    for (const char* point : {"Document.GetFormImages", "GraphicsHost.GetAddressLink",
                              "CsvHolder.GetCurrentItem", "AddressLink.SetSource"}) {
        SCOPED_TRACE(point);
        InjectFailure(point, kInjected);
        EXPECT_FALSE(LinkAddressCsvToFormImages());
        EXPECT_EQ(TakeError(), kPackageFailure);
    }

    // Without a context the link fails and records nothing; a new context is made for TearDown.
    FreePackageContext();
    EXPECT_FALSE(LinkAddressCsvToFormImages());
    EXPECT_EQ(TakeError(), kNoError);
    m_handle = EnsurePackageContext();
}

// The accessor holds its own document, PDF source list and address link references and starts with
// no last source.
TEST_F(PackageTest, DocumentAccessorHoldsItsOwnReferences) {
    std::unique_ptr<DocumentAccessor> accessor = CreateDocumentAccessor();
    ASSERT_NE(accessor, nullptr);
    EXPECT_NE(accessor->document, nullptr);
    EXPECT_NE(accessor->pdfSources, nullptr);
    EXPECT_EQ(accessor->addressLink.get(), CurrentPackageContext()->addressLink.get());
    EXPECT_EQ(accessor->lastSource, nullptr);
    // It outlives the context it was made from.
    EXPECT_TRUE(ClosePackage(m_handle));
    LONG count = -1;
    EXPECT_EQ(accessor->pdfSources->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CreateDocumentAccessor(), nullptr);
    m_handle = EnsurePackageContext();
}

// Both CreatePackage and OpenPackage empty the open-PDF cache and delete the files behind it.
TEST_F(PackageTest, OpenAndCreateEmptyThePdfCacheAndDeleteItsFiles) {
    const std::u16string file = SaveChosen("cache.vqd");
    const std::pair<const char*, std::function<void()>> replacements[] = {
        {"CreatePackage", [] { EXPECT_NE(CreatePackage(), nullptr); }},
        {"OpenPackage", [&] { EXPECT_NE(OpenPackage(file.c_str(), nullptr), nullptr); }},
    };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        std::vector<fs::path> files;
        // Two PDFs are opened, named pdf_1 and pdf_2 and added to the cache for each replacement.
        for (const char* reference : {"pdf_1", "pdf_2"}) {
            const fs::path pdf = m_dir / (std::string(reference) + ".pdf");
            piececore_test::WriteHalvesPdf(pdf, 72, 72);
            auto wrapper = std::make_unique<PdfDocumentWrapper>();
            ASSERT_TRUE(wrapper->OpenPdfSource(SystemPath(pdf).c_str(), true));
            ASSERT_TRUE(wrapper->SetReferenceName(win32::Utf8ToUtf16(reference).c_str()));
            ASSERT_TRUE(AppendOpenPdf(std::move(wrapper)));
            files.push_back(pdf);
        }
        ASSERT_NE(FindOpenPdf(u"pdf_2"), nullptr);
        // After the replacement neither name is found and both files are gone from disk.
        replace();
        EXPECT_EQ(FindOpenPdf(u"pdf_1"), nullptr);
        EXPECT_EQ(FindOpenPdf(u"pdf_2"), nullptr);
        for (const fs::path& pdf : files) EXPECT_FALSE(fs::exists(pdf)) << pdf;
    }
}

}  // namespace
