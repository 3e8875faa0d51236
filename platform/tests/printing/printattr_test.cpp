// The print context's record and the printing-data exports, driven as the
// invoker drives them.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "piececore/errors.h"
#include "piececore/package.h"
#include "piececore/printing.h"
#include "platform_env.h"
#include "printing/print_record.h"
#include "printing/printcontext.h"
#include "testsupport/freshprocess.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::CopyName;
using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kPackageFailure;
using piececore_test::Progress;
using piececore_test::RecordProgress;
using piececore_test::TakeError;

// Every field is fixed and nonzero, so a byte comparison can tell a copied mark from a zeroed one;
// text points at the caller's array and is not copied.
GRAPHICSOBJECTATTRIBUTE Mark(UINT column, const WCHAR* text) {
    GRAPHICSOBJECTATTRIBUTE mark{};
    mark.auxiliary = column;
    mark.type = GRAPHICSOBJECTTYPE_ADDRESS;
    mark.x = 12.5;
    mark.width = 300;
    mark.font.size = 14;
    mark.penColor = {0xFF, 1, 2, 3, 0};
    mark.text = const_cast<WCHAR*>(text);
    return mark;
}

// These arrays live for the whole run, so the pointers kept in marks and markTexts stay valid
// while the context holds a record.
const WCHAR kMarkText[] = u"mark";
const WCHAR kRowOne[] = u"Ada";
const WCHAR kRowTwo[] = u"Grace";

// A record of three jobs over two mails, with marks and every map filled.
PrintAttribute FullRecord() {
    PrintAttribute attr{};
    CopyName(attr.documentName, u"Run of May");
    CopyName(attr.printerName, u"Desk printer");
    CopyName(attr.driverName, u"PDF writer");
    attr.copies = 2;
    attr.controllerOption1604 = 6;
    attr.duplex = DUPLEXTYPE_2;
    attr.paper = {PAPERSIZETYPE_A4, 793.7, 1122.5};
    attr.envelopePaper = {PAPERSIZETYPE_ENVELOPE_233X391, 880.6, 1477.8};
    attr.marks = {Mark(0, kMarkText), Mark(1, kMarkText)};
    attr.markTexts = {{{1, kRowOne}, {2, kRowTwo}}, {{1, kRowTwo}}};
    attr.pageTrays = {{1, 2}, {2, 5}};
    attr.jobCount = 3;
    // The three job maps agree with one another: totals are the sums of the page counts (3 + 2 =
    // 5, 4, 1), and the mails are numbered 1 to 4 across the jobs.
    attr.jobMailPageCounts = {{1, {3, 2}}, {2, {4}}, {3, {1}}};
    attr.jobPageTotals = {{1, 5}, {2, 4}, {3, 1}};
    attr.jobMailNumbers = {{1, {1, 2}}, {2, {3}}, {3, {4}}};
    attr.controllerOption1788 = 7;
    return attr;
}

using MarkBytes = std::array<BYTE, sizeof(GRAPHICSOBJECTATTRIBUTE)>;
MarkBytes Bytes(const GRAPHICSOBJECTATTRIBUTE& mark) {
    // Comparing raw bytes checks every field at once, the text pointer included, without needing
    // an equality operator for the mark type.
    return std::bit_cast<MarkBytes>(mark);
}

const PrintAttribute& Current() {
    // The record is read through the current context on each call, so it reflects the latest
    // SetPrintingAttribute.
    const PrintContext* context = CurrentPrintContext();
    EXPECT_NE(context, nullptr);
    return context->attribute;
}

TEST(SetPrintingAttribute, TheSecondRecordReplacesTheFirstCompletely) {
    ASSERT_NO_FATAL_FAILURE(piececore_test::StartPlatform());
    SetPrintingAttribute(FullRecord());
    const PrintAttribute& first = Current();
    EXPECT_EQ(win32::WideView(first.printerName), u"Desk printer");
    EXPECT_EQ(first.paper.height, 1122.5);
    ASSERT_EQ(first.marks.size(), 2u);
    // Mark records byte for byte; the strings stay the application's.
    const GRAPHICSOBJECTATTRIBUTE expected = Mark(1, kMarkText);
    EXPECT_EQ(Bytes(first.marks[1]), Bytes(expected));
    EXPECT_EQ(first.marks[1].text, kMarkText);
    ASSERT_EQ(first.markTexts.size(), 2u);
    EXPECT_EQ(first.markTexts[0].at(2), kRowTwo);
    EXPECT_EQ(first.jobMailNumbers.at(1), (std::vector<int>{1, 2}));

    // Only a few fields are set here: every other field must come back zero or empty, which shows
    // the set replaces the whole record rather than merging into it.
    PrintAttribute second{};
    CopyName(second.documentName, u"Reprint");
    second.copies = 1;
    second.jobCount = 1;
    second.jobPageTotals = {{1, 9}};
    SetPrintingAttribute(second);
    const PrintAttribute& now = Current();
    EXPECT_EQ(win32::WideView(now.documentName), u"Reprint");
    EXPECT_EQ(win32::WideView(now.printerName), u"");
    EXPECT_EQ(now.copies, 1);
    EXPECT_EQ(now.controllerOption1604, 0);
    EXPECT_EQ(now.paper.code, 0);
    EXPECT_EQ(now.controllerOption1788, 0);
    EXPECT_TRUE(now.marks.empty());
    EXPECT_TRUE(now.markTexts.empty());
    EXPECT_TRUE(now.pageTrays.empty());
    EXPECT_TRUE(now.jobMailPageCounts.empty());
    EXPECT_TRUE(now.jobMailNumbers.empty());
    EXPECT_EQ(now.jobPageTotals, (std::map<int, int>{{1, 9}}));
    // An empty record clears this test's marks, whose texts point at this file's arrays, before
    // later tests run.
    SetPrintingAttribute(PrintAttribute{});
}

TEST(SetPrintingAttribute, KeepsItsOwnCopyOfTheCallersContainers) {
    ASSERT_NO_FATAL_FAILURE(piececore_test::StartPlatform());
    PrintAttribute attr = FullRecord();
    SetPrintingAttribute(attr);
    // Changes to the caller's record after the set must not reach the context, because the maps,
    // vectors and marks were copied.
    attr.jobMailPageCounts[1].push_back(8);
    attr.markTexts.clear();
    attr.marks[0].x = -1;
    EXPECT_EQ(Current().jobMailPageCounts.at(1), (std::vector<int>{3, 2}));
    EXPECT_EQ(Current().markTexts.size(), 2u);
    EXPECT_EQ(Current().marks[0].x, 12.5);
    SetPrintingAttribute(PrintAttribute{});
}

class PrintingDataTest : public piececore_test::PackageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PackageTest::SetUp());
        Progress() = {};
        Progress().answer = 1;  // a stop request, which comes too late to matter
        // Nothing in the platform fills the area: the test does, to see it
        // cleared.
        CurrentPrintContext()->printingData.assign(4096, 0xAB);
    }

    static bool AreaReleased() {
        const std::vector<BYTE>& data = CurrentPrintContext()->printingData;
        // Zero capacity is required, not only emptiness: clear() alone would not pass, so the
        // memory has to be freed.
        return data.empty() && data.capacity() == 0;
    }
};

TEST_F(PrintingDataTest, CreateReportsOneHundredOnceAndClearsTheArea) {
    // With a document, creation reports exactly one progress value of 100 and frees the area; a
    // second call with a null callback must also succeed.
    EXPECT_TRUE(CreatePrintingData(&RecordProgress));
    EXPECT_EQ(Progress().percents, std::vector<double>{100.0});
    EXPECT_TRUE(AreaReleased());
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
    EXPECT_TRUE(CreatePrintingData(nullptr));
}

TEST_F(PrintingDataTest, AFailingDocumentLookUpFailsWithoutProgress) {
    // The cached document would answer without asking the package.
    ReleaseCachedInterfaces();
    // The document lookup fails before any progress is reported or the area is touched, and the
    // package failure is left as the error.
    InjectFailure("Package.GetCurrentDocument", kInjected);
    EXPECT_FALSE(CreatePrintingData(&RecordProgress));
    EXPECT_TRUE(Progress().percents.empty());
    EXPECT_FALSE(AreaReleased());
    EXPECT_EQ(TakeError(), kPackageFailure);
}

TEST_F(PrintingDataTest, DeleteClearsTheAreaEveryTime) {
    EXPECT_TRUE(DeletePrintingData());
    EXPECT_TRUE(AreaReleased());
    // A second delete on an already freed area still succeeds.
    EXPECT_TRUE(DeletePrintingData());
}

// A process whose package library has never held a document.
void NoDocumentFailsWithoutProgress() {
    // The record can be set before the platform starts; the start keeps it.
    PrintAttribute attr{};
    // The job count 4 is only a marker to show that the record survives StartPlatform.
    attr.jobCount = 4;
    SetPrintingAttribute(attr);
    piececore_test::StartPlatform();
    EXPECT_EQ(Current().jobCount, 4);
    Progress() = {};
    Progress().answer = 1;
    EXPECT_FALSE(CreatePrintingData(&RecordProgress));
    EXPECT_TRUE(Progress().percents.empty());
    // A missing document fails without setting an error, unlike the injected lookup failure.
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

// Cases registered here run in a child process through RunFreshCase, so no document loaded by an
// earlier test reaches them; the bool exists so the registration runs during static
// initialisation.
const testsupport::FreshCase kPrintAttrFreshCases[] = {
    {"PrintingDataWithoutDocument", &NoDocumentFailsWithoutProgress},
};
[[maybe_unused]] const bool kPrintAttrInChild =
    testsupport::RegisterFreshCase(kPrintAttrFreshCases, std::size(kPrintAttrFreshCases));

TEST(CreatePrintingData, WithoutADocumentFailsWithoutProgress) {
    std::string output;
    // The child's output is attached to the failure message.
    EXPECT_TRUE(testsupport::RunFreshCase("PrintingDataWithoutDocument", output)) << output;
}

}  // namespace
