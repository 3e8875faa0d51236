// The import exports on PDF files made by the tests, on the real package
// library; package failures come through its injection points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errorstate.h"
#include "base/tempfolder.h"
#include "import/import_fixture.h"
#include "import/importdoc.h"
#include "piececore/formimages.h"
#include "piececore/import.h"
#include "piececore/mails.h"
#include "platform_env.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::ImportRecord;
using piececore_test::InjectFailure;
using piececore_test::kInvalidArgument;
using piececore_test::kInvalidIndex;
using piececore_test::kNoError;
using piececore_test::kPackageFailure;
using piececore_test::OpenImportRecord;
using piececore_test::Progress;
using piececore_test::RecordProgress;
using piececore_test::ShownPage;
using piececore_test::TakeError;

using piececore_test::ENC;
using piececore_test::ENV;
using piececore_test::NEW;

using Percents = std::vector<double>;
// Progress went from start to finish.
const Percents kWholeProgress{0.0, 100.0};
// Progress stopped after the start call.
const Percents kStartOnly{0.0};

// Each export as the invoker calls it, on a record, with RecordProgress;
// the integer result of ImportToVmAddEnclosure, 1 / 0 for the others.
using ImportCall = std::function<int(void* doc)>;

// The result is 1, and in the placement table no pages are placed and the source is given 0 pages.
int Contents(void* doc) {
    return ImportToContents(doc, 1, NUP_1, static_cast<NUP_DIRECTION>(0), true, RecordProgress);
}
int VariableMail(void* doc) {
    return ImportToVariableMail(doc, true, RecordProgress);
}
// maxPages is captured, so each case can set its own limit on imported pages.
ImportCall Enclosure(int maxPages) {
    return [maxPages](void* doc) { return ImportToEnclosure(doc, true, maxPages, RecordProgress); };
}
// The three numbers are passed through to the export in this order.
ImportCall AddEnclosure(int position, int existingPages, int maxPages) {
    return [=](void* doc) {
        return ImportToAddEnclosure(doc, true, position, existingPages, maxPages, RecordProgress);
    };
}
ImportCall VmAddEnclosure(int position, bool duplex) {
    return [=](void* doc) {
        return ImportToVmAddEnclosure(doc, true, position, duplex, RecordProgress);
    };
}
int Envelop(void* doc) {
    return ImportToEnvelop(doc, true, RecordProgress);
}
// The size the export writes is discarded here, and AFormImageShowsPageOne... checks it on its
// own.
int FormImage(void* doc) {
    DBLSIZE size{};
    return ImportToFormImage(doc, REGIONTYPE_FRONT, size, true, RecordProgress);
}

// This adds mail-building and read-back helpers to the shared fixture. Its name hides the
// fixture's name inside this file.
class ImportTest : public piececore_test::ImportTest {
protected:
    // Mail 0: an unassigned and an enclosure page; mail 1: one enclosure page.
    void MakeTwoMails() {
        MakeMail({NEW, ENC}, m_old);
        MakeMail({ENC}, m_old);
    }
    // The shown pages of each mail in the package, in mail order.
    std::vector<std::vector<ShownPage>> AllPages() {
        std::vector<std::vector<ShownPage>> mails;
        for (LONG i = 0; i < MailCount(); ++i) mails.push_back(ShownPages(i));
        return mails;
    }
    // The name of the source registered last.
    static std::u16string LastSource() { return SourceNames().back(); }
};

// Where each export puts the pages of "three.pdf" in a package of two mails:
// a place per page, an old page by its kind, an imported one by its kind
// and PDF page.
struct Slot {
    // The page kind expected at this place.
    MAILPAGETYPE kind;
    // Otherwise, the 1-based page of "three.pdf".
    int pdfPage;  // 0: an old page
};
using MailSlots = std::vector<std::vector<Slot>>;

// One export with its expected return value, the pages every mail must show afterwards, and the
// page count its new source must have.
struct PlacementCase {
    const char* name;
    ImportCall call;
    int result;
    MailSlots mails;
    LONG sourcePages;  // the page count given to the source
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class ImportPlacementTest : public ImportTest, public testing::WithParamInterface<PlacementCase> {};

// Each export runs on "three.pdf" in a package of two mails: mail 0 has an unassigned page and an
// enclosure page, and mail 1 has one enclosure page. Every page of every mail must then show the
// expected kind, source, PDF page, angle and size.
TEST_P(ImportPlacementTest, PagesGoToTheirPlacesShowingTheirPdfPages) {
    const PlacementCase& c = GetParam();
    MakeTwoMails();
    const ImportRecord record = OpenImportRecord(m_dir / "three.pdf");
    ASSERT_NE(record, nullptr);

    EXPECT_EQ(c.call(record.get()), c.result);
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(Progress().percents, kWholeProgress);
    // Exactly one source is added on top of "old", so the export registered the file only once.
    ASSERT_EQ(SourceNames().size(), 2u);
    const std::u16string source = LastSource();
    EXPECT_EQ(source.substr(0, 4), u"pdf_");
    EXPECT_EQ(SourcePageCount(source), c.sourcePages);

    // The expected pages are built from the slots: 0 stands for an old page, and any other number
    // for that page of "three.pdf" under the new source.
    std::vector<std::vector<ShownPage>> expected;
    for (const std::vector<Slot>& mail : c.mails) {
        expected.emplace_back();
        for (const Slot& slot : mail) {
            expected.back().push_back(slot.pdfPage == 0
                                          ? OldPage(slot.kind)
                                          : ImportedPage(slot.kind, source, slot.pdfPage));
        }
    }
    EXPECT_EQ(AllPages(), expected);
    // The file is the package's: the record's PDF is left as it was.
    EXPECT_TRUE(std::filesystem::exists(m_dir / "three.pdf"));
}

// As the table shows, VariableMail and Enclosure put all three pages at the front of mail 0.
// AddEnclosure(2, 2, 5) inserts them at place 2. VmAddEnclosure duplex at place 2 returns 2 and
// gives every mail PDF pages 1 and 2, which land after mail 1's single page. Simplex at place 1
// returns 1 and gives every mail page 1. Envelop gives mail 0 page 1 and mail 1 page 2, then
// appends a third mail for page 3.
INSTANTIATE_TEST_SUITE_P(
    EachExport, ImportPlacementTest,
    testing::Values(
        PlacementCase{"Contents", Contents, 1, {{{NEW, 0}, {ENC, 0}}, {{ENC, 0}}}, 0},
        PlacementCase{"VariableMail",
                      VariableMail,
                      1,
                      {{{NEW, 1}, {NEW, 2}, {NEW, 3}, {NEW, 0}, {ENC, 0}}, {{ENC, 0}}},
                      3},
        PlacementCase{"Enclosure",
                      Enclosure(3),
                      1,
                      {{{ENC, 1}, {ENC, 2}, {ENC, 3}, {NEW, 0}, {ENC, 0}}, {{ENC, 0}}},
                      3},
        PlacementCase{"AddEnclosureAtPlace2",
                      AddEnclosure(2, 2, 5),
                      1,
                      {{{NEW, 0}, {ENC, 1}, {ENC, 2}, {ENC, 3}, {ENC, 0}}, {{ENC, 0}}},
                      3},
        PlacementCase{"VmAddEnclosureDuplex",
                      VmAddEnclosure(2, true),
                      2,
                      {{{NEW, 0}, {ENC, 1}, {ENC, 2}, {ENC, 0}}, {{ENC, 0}, {ENC, 1}, {ENC, 2}}},
                      3},
        PlacementCase{"VmAddEnclosureSimplex",
                      VmAddEnclosure(1, false),
                      1,
                      {{{ENC, 1}, {NEW, 0}, {ENC, 0}}, {{ENC, 1}, {ENC, 0}}},
                      3},
        PlacementCase{"EnvelopAppendsMails",
                      Envelop,
                      1,
                      {{{NEW, 0}, {ENC, 0}, {ENV, 1}}, {{ENC, 0}, {ENV, 2}}, {{ENV, 3}}},
                      3}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// Each import into a form image shows page 1 only, adds a reference to that region's image, and
// returns the page size in twips.
TEST_F(ImportTest, AFormImageShowsPageOneAndGivesItsSizeInTwips) {
    const ImportRecord record = OpenImportRecord(m_dir / "three.pdf");
    ASSERT_NE(record, nullptr);
    // The back region gets an image first, so the image count starts at 1 before the imports.
    ASSERT_TRUE(AddImage(REGIONTYPE_BACK));
    // The second region value is not one of the named regions, and it is read back under
    // REGIONTYPE_OTHER.
    for (const REGIONTYPE region : {REGIONTYPE_FRONT, static_cast<REGIONTYPE>(7)}) {
        SCOPED_TRACE(region);
        DBLSIZE size{};
        EXPECT_TRUE(ImportToFormImage(record.get(), region, size, false, nullptr));
        EXPECT_EQ(TakeError(), kNoError);
        // Page 1 is 595 x 842 points, so the size is 11900 x 16840 twips, not turned.
        EXPECT_EQ(size.width, 595 * 20);
        EXPECT_EQ(size.height, 842 * 20);
        const REGIONTYPE stored = region == REGIONTYPE_FRONT ? region : REGIONTYPE_OTHER;
        int references = 0;
        EXPECT_TRUE(GetFormImageReferenceCount(stored, references));
        EXPECT_EQ(references, 1);
        // Only page 1 is used, so the new source gets a page count of 1.
        EXPECT_EQ(SourcePageCount(LastSource()), 1);
    }
    // One image per region: the back panel's and the two made.
    EXPECT_EQ(GetFormImageCount(), 3);
    // A second import into a region adds to its image.
    DBLSIZE size{};
    // A second import into the same region gives that image a second reference instead of making a
    // new image.
    EXPECT_TRUE(ImportToFormImage(record.get(), REGIONTYPE_FRONT, size, false, nullptr));
    int references = 0;
    EXPECT_TRUE(GetFormImageReferenceCount(REGIONTYPE_FRONT, references));
    EXPECT_EQ(references, 2);
    EXPECT_EQ(GetFormImageCount(), 3);
}

// The exports' own page checks, and the package library's failures part way.
struct CheckCase {
    // The test name that PrintTo and the suite name show.
    const char* name;
    // The PDF file in m_dir to import.
    const char* pdf;
    ImportCall call;
    const char* failPoint;  // null: no failure injected
    // How many calls at the failure point succeed before it fails. For example, 1 on Mail.AddPage
    // lets the first page in and fails the second.
    int failAfter;
    int result;
    ErrorPair error;
    Percents progress;
    // The sources added on top of "old".
    std::size_t sourcesAdded;
    std::vector<MAILPAGETYPE> mail0;  // the kinds of mail 0 afterwards
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class ImportCheckTest : public ImportTest, public testing::WithParamInterface<CheckCase> {};

// Mail 0 starts with two enclosure pages and is the only mail. Each case checks the return value,
// the error pair, the progress, the sources added, and the kinds left in mail 0.
TEST_P(ImportCheckTest, RefusalsAndFailuresLeaveWhatTheyLeave) {
    const CheckCase& c = GetParam();
    MakeMail({ENC, ENC}, m_old);
    const ImportRecord record = OpenImportRecord(m_dir / c.pdf);
    ASSERT_NE(record, nullptr);
    if (c.failPoint != nullptr) InjectFailure(c.failPoint, piececore_test::kInjected, c.failAfter);

    EXPECT_EQ(c.call(record.get()), c.result);
    EXPECT_EQ(TakeError(), c.error);
    EXPECT_EQ(Progress().percents, c.progress);
    // The sources include "old" from SetUp, hence the 1 +.
    EXPECT_EQ(SourceNames().size(), 1 + c.sourcesAdded);
    EXPECT_EQ(Kinds(0), c.mail0);
}

constexpr ErrorPair kTooFewPages{ERRCAT_INTERNAL, ERRINT_TOO_FEW_PAGES};
constexpr ErrorPair kTooManyPages{ERRCAT_INTERNAL, ERRINT_TOO_MANY_PAGES};
constexpr ErrorPair kTooManyEnclosures{ERRCAT_APPLICATION, 1202};

// The maxima are inclusive: Enclosure(2) refuses three pages and Enclosure(3) takes them.
// AddEnclosure counts the existing pages, so 2 + 3 = 5 is refused under 4 and accepted at 5.
// Page-count refusals stop after the start call only, while the enclosure limit is refused after
// full progress. Neither adds a source.
INSTANTIATE_TEST_SUITE_P(PageChecks, ImportCheckTest,
                         testing::Values(CheckCase{"VariableMailOfOnePage",
                                                   "one.pdf",
                                                   VariableMail,
                                                   nullptr,
                                                   0,
                                                   0,
                                                   kTooFewPages,
                                                   kStartOnly,
                                                   0,
                                                   {ENC, ENC}},
                                         CheckCase{"EnclosureOverItsMaximum",
                                                   "three.pdf",
                                                   Enclosure(2),
                                                   nullptr,
                                                   0,
                                                   0,
                                                   kTooManyPages,
                                                   kStartOnly,
                                                   0,
                                                   {ENC, ENC}},
                                         CheckCase{"EnclosureAtItsMaximum",
                                                   "three.pdf",
                                                   Enclosure(3),
                                                   nullptr,
                                                   0,
                                                   1,
                                                   kNoError,
                                                   kWholeProgress,
                                                   1,
                                                   {ENC, ENC, ENC, ENC, ENC}},
                                         CheckCase{"AddedEnclosuresBeyondTheLimit",
                                                   "three.pdf",
                                                   AddEnclosure(1, 2, 4),
                                                   nullptr,
                                                   0,
                                                   0,
                                                   kTooManyEnclosures,
                                                   kWholeProgress,
                                                   0,
                                                   {ENC, ENC}},
                                         CheckCase{"AddedEnclosuresAtTheLimit",
                                                   "three.pdf",
                                                   AddEnclosure(3, 2, 5),
                                                   nullptr,
                                                   0,
                                                   1,
                                                   kNoError,
                                                   kWholeProgress,
                                                   1,
                                                   {ENC, ENC, ENC, ENC, ENC}}),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                             return info.param.name;
                         });

// SourceNotAdded leaves no source. Every later failure leaves the new source registered. Which
// pages stay in mail 0 depends on the point: a first added page, all three pages when a reference
// fails, one page when a flag fails, and the envelope page when the next mail cannot be appended.
// A failed form image leaves mail 0 unchanged.
INSTANTIATE_TEST_SUITE_P(PackageFailures, ImportCheckTest,
                         testing::Values(CheckCase{"SourceNotAdded",
                                                   "three.pdf",
                                                   Enclosure(3),
                                                   "PdfSourceList.AddSource",
                                                   0,
                                                   0,
                                                   kPackageFailure,
                                                   kWholeProgress,
                                                   0,
                                                   {ENC, ENC}},
                                         CheckCase{"SourcePageCountNotSet",
                                                   "three.pdf",
                                                   Enclosure(3),
                                                   "PdfSource.SetPageCount",
                                                   0,
                                                   0,
                                                   kPackageFailure,
                                                   kWholeProgress,
                                                   1,
                                                   {ENC, ENC}},
                                         // The pages added before the failure stay.
                                         CheckCase{"SecondPageNotAdded",
                                                   "three.pdf",
                                                   VariableMail,
                                                   "Mail.AddPage",
                                                   1,
                                                   0,
                                                   kPackageFailure,
                                                   kWholeProgress,
                                                   1,
                                                   {NEW, ENC, ENC}},
                                         CheckCase{"ThirdReferenceNotMade",
                                                   "three.pdf",
                                                   Enclosure(3),
                                                   "ContentList.AddReference",
                                                   2,
                                                   0,
                                                   kPackageFailure,
                                                   kWholeProgress,
                                                   1,
                                                   {ENC, ENC, ENC, ENC, ENC}},
                                         CheckCase{"FlagNotSet",
                                                   "three.pdf",
                                                   Enclosure(3),
                                                   "ContentReference.SetFlag",
                                                   0,
                                                   0,
                                                   kPackageFailure,
                                                   kWholeProgress,
                                                   1,
                                                   {ENC, ENC, ENC}},
                                         CheckCase{"MailNotAppended",
                                                   "three.pdf",
                                                   Envelop,
                                                   "MailList.AddMail",
                                                   0,
                                                   0,
                                                   kPackageFailure,
                                                   kWholeProgress,
                                                   1,
                                                   {ENC, ENC, ENV}},
                                         CheckCase{"FormImageNotMade",
                                                   "three.pdf",
                                                   FormImage,
                                                   "GraphicsHost.AddImage",
                                                   0,
                                                   0,
                                                   kPackageFailure,
                                                   kWholeProgress,
                                                   1,
                                                   {ENC, ENC}}),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                             return info.param.name;
                         });

// A failure part way through the mails takes back every page added.
TEST_F(ImportTest, AddingToEveryMailFailsWholeOrNotAtAll) {
    const ImportRecord record = OpenImportRecord(m_dir / "three.pdf");
    ASSERT_NE(record, nullptr);
    const struct {
        const char* name;
        std::vector<std::size_t> mailPages;
        int position;
        const char* failPoint;
        int failAfter;
        ErrorPair error;
    } cases[] = {
        // Place 3 and 4 lie beyond the last mail's single page.
        {"a mail too short for the place", {3, 3, 1}, 3, nullptr, 0, kInvalidIndex},
        {"the second page of the second mail", {3, 3, 3}, 1, "Mail.MovePage", 4, kPackageFailure},
        {"a reference of the last mail",
         {2, 2, 2},
         1,
         "ContentList.AddReference",
         5,
         kPackageFailure},
    };
    // Each case starts from a new package with "old" registered again and mails of the given page
    // counts, so no earlier case's pages are carried in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ClosePackage(m_handle));
        m_handle = CreatePackage();
        m_old = AddSource(u"old");
        for (const std::size_t pages : c.mailPages) {
            // The mail is made without pages. Its enclosure pages are then added one at a time up
            // to the count.
            MakeMail({}, m_old);
            for (std::size_t i = 0; i < pages; ++i) MakePage(MailCount() - 1, ENC, m_old);
        }
        // The page ids of every mail before the import, which the failed import must leave in
        // place.
        std::vector<std::vector<ULONG>> before;
        for (LONG i = 0; i < MailCount(); ++i) before.push_back(PageIds(i));
        Progress() = {};
        if (c.failPoint != nullptr)
            InjectFailure(c.failPoint, piececore_test::kInjected, c.failAfter);

        // Both the index refusal and the package failures return -1 from this export, after full
        // progress.
        EXPECT_EQ(ImportToVmAddEnclosure(record.get(), true, c.position, true, RecordProgress), -1);
        EXPECT_EQ(TakeError(), c.error);
        EXPECT_EQ(Progress().percents, kWholeProgress);
        // Every mail must keep exactly its old page ids, including mails handled before the
        // failure, so their added pages were taken back.
        for (LONG i = 0; i < MailCount(); ++i) EXPECT_EQ(PageIds(i), before.at(i)) << "mail " << i;
        // The injection is cleared before the next case rebuilds the package.
        InjectFailure(nullptr, 0);
    }
}

// Both exports, run on a package with no mails, make one mail holding all three pages.
TEST_F(ImportTest, WithoutMailsTheFirstMailIsMadeForTheImportedPages) {
    for (const auto& [name, call] :
         {std::pair<const char*, ImportCall>{"variable mail", VariableMail},
          {"enclosure", Enclosure(5)}}) {
        SCOPED_TRACE(name);
        // The mails are deleted on every pass, so the second export also starts from none.
        ASSERT_TRUE(DeleteAllMail());
        const ImportRecord record = OpenImportRecord(m_dir / "three.pdf");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(call(record.get()), 1);
        ASSERT_EQ(MailCount(), 1);
        EXPECT_EQ(ShownPages(0).size(), 3u);
    }
}

// With no mails the export succeeds and adds no mail, yet its source is still registered, which
// gives two names.
TEST_F(ImportTest, WithoutMailsAddingToEveryMailAddsNothing) {
    const ImportRecord record = OpenImportRecord(m_dir / "three.pdf");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ImportToVmAddEnclosure(record.get(), true, 1, false, RecordProgress), 1);
    EXPECT_EQ(MailCount(), 0);
    EXPECT_EQ(SourceNames().size(), 2u);
}

// Every export: a null record is refused before progress starts; stopping at
// the first progress call imports nothing and succeeds.
TEST_F(ImportTest, NullRecordsAndStopsAtTheStart) {
    MakeMail({ENC}, m_old);
    const ImportRecord record = OpenImportRecord(m_dir / "three.pdf");
    ASSERT_NE(record, nullptr);
    const struct {
        const char* name;
        ImportCall call;
        // The value returned for a null record: -1 for VmAddEnclosure and 0 for the others.
        int refused;
    } cases[] = {
        {"Contents", Contents, 0},
        {"VariableMail", VariableMail, 0},
        {"Enclosure", Enclosure(9), 0},
        {"AddEnclosure", AddEnclosure(1, 0, 9), 0},
        {"VmAddEnclosure", VmAddEnclosure(1, true), -1},
        {"Envelop", Envelop, 0},
        {"FormImage", FormImage, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Progress() = {};
        EXPECT_EQ(c.call(nullptr), c.refused);
        EXPECT_EQ(TakeError(), kInvalidArgument);
        EXPECT_TRUE(Progress().percents.empty());

        Progress().answer = 1;
        // When stopped at the start, VmAddEnclosure returns 0 and every other export returns 1.
        EXPECT_EQ(c.call(record.get()), c.refused == -1 ? 0 : 1);
        EXPECT_EQ(TakeError(), kNoError);
        EXPECT_EQ(Progress().percents, kStartOnly);
        // A stopped import registers no source, adds no page and makes no form image.
        EXPECT_EQ(SourceNames().size(), 1u);
        EXPECT_EQ(Kinds(0), std::vector<MAILPAGETYPE>{ENC});
        EXPECT_EQ(GetFormImageCount(), 0);
    }
}

// Reference names come from one counter that moves on past every name in use,
// in the package or as an exported file in the temporary folder.
TEST_F(ImportTest, EachSourceTakesAFreeName) {
    const ImportRecord record = OpenImportRecord(m_dir / "one.pdf");
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(Contents(record.get()));
    const std::u16string first = LastSource();
    // The number after the four-character "pdf_" prefix.
    const unsigned long number = std::stoul(win32::Utf16ToUtf8(first.substr(4)));
    const auto name = [number](unsigned long step) {
        return u"pdf_" + win32::Utf8ToUtf16(std::to_string(number + step));
    };

    // With nothing else in use, the next import takes number + 1.
    ASSERT_TRUE(Contents(record.get()));
    EXPECT_EQ(LastSource(), name(1));

    std::u16string temp;
    ASSERT_TRUE(TempFolderPath(temp));
    // name(2) is taken by a file in the temporary folder and name(3) by a package source, so the
    // import must skip both and take name(4).
    const std::filesystem::path exported = win32::ToLinuxPath(temp + name(2) + u".pdf");
    testsupport::WriteFile(exported, "taken");
    AddSource(name(3).c_str());
    ASSERT_TRUE(Contents(record.get()));
    // The file is removed so it does not outlast the test in the shared temporary folder.
    std::filesystem::remove(exported);
    EXPECT_EQ(LastSource(), name(4));
    EXPECT_EQ(TakeError(), kNoError);
}

// A name that cannot be read is not taken for a free one.
TEST_F(ImportTest, ANameThatCannotBeReadFailsTheImport) {
    const ImportRecord record = OpenImportRecord(m_dir / "one.pdf");
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(Contents(record.get()));
    const std::vector<std::u16string> before = SourceNames();
    // The counter stays at the name just given: the next import reads it.
    InjectFailure("PdfSource.GetName", piececore_test::kInjected, 1);
    EXPECT_FALSE(Contents(record.get()));
    EXPECT_EQ(TakeError(), kPackageFailure);
    EXPECT_EQ(SourceNames(), before);

    // Nor is one whose exported file cannot be looked for.
    testsupport::WriteFile(m_dir / "plain", "");
    {
        // While this is in scope, the import's look for the exported file fails with
        // ERROR_PATH_NOT_FOUND, and no source is added.
        const piececore_test::MovedRoot moved(m_dir / "plain" / "root");
        EXPECT_FALSE(Contents(record.get()));
        EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, ERROR_PATH_NOT_FOUND));
    }
    EXPECT_EQ(SourceNames(), before);
}

// Content references number PDF pages in 16 bits.
TEST_F(ImportTest, MorePagesThanSixteenBitsNumberAreRefusedBeforeRegistering) {
    // 0x10001 is 65537 pages, one more than a 16-bit number can hold.
    ASSERT_NO_FATAL_FAILURE(piececore_test::WriteBlankPagesPdf(m_dir / "many.pdf", 0x10001));
    const ImportRecord record = OpenImportRecord(m_dir / "many.pdf");
    ASSERT_NE(record, nullptr);
    // The page count itself can still be read through the record.
    EXPECT_EQ(GetImportPageCount(record.get()), 0x10001);
    // A mail with no pages and no source, which the refused imports must leave empty.
    MakeMail({}, nullptr);
    // The limit 0x20000 is above the page count, so the refusal comes from page numbering and not
    // from the enclosure maximum.
    for (const ImportCall& call : {Enclosure(0x20000), ImportCall(Envelop)}) {
        Progress() = {};
        EXPECT_FALSE(call(record.get()));
        EXPECT_EQ(TakeError(), kInvalidArgument);
        // The refusal comes after full progress but before any source is registered or any page is
        // added.
        EXPECT_EQ(Progress().percents, kWholeProgress);
        EXPECT_EQ(SourceNames().size(), 1u);
        EXPECT_EQ(MailCount(), 1);
        EXPECT_TRUE(PageIds(0).empty());
    }
    // Page 1 alone is numbered.
    EXPECT_TRUE(FormImage(record.get()));
}

}  // namespace
