// The form-image exports as the invoker calls them, on the real package
// library; package failures come through its injection points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "piececore/errors.h"
#include "piececore/formimages.h"
#include "piececore/package.h"
#include "platform_env.h"
#include "testsupport/tempdir.h"

using namespace piececore;

// Found by the assertions through the record's own (global) namespace.
static bool operator==(const DBLRECT& a, const DBLRECT& b) {
    // Compares all four fields exactly, so EXPECT_EQ can take DBLRECT values; exact equality fits
    // values that go into the package and come back unchanged.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

namespace {

using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kNoError;
using piececore_test::kNotFound;
using piececore_test::kPackageFailure;
using piececore_test::SystemPath;
using piececore_test::TakeError;

// Each component (1.5, 2.5, 300.25, 400.75) is exact in binary, so a store and read that keep the
// double unchanged pass the exact comparison above.
constexpr DBLRECT kRect{1.5, 2.5, 300.25, 400.75};

// Helpers here read through the package interfaces directly, so each test can compare what an
// export wrote with what the package holds; m_dir holds the PDF files the reference tests write.
class FormImagesTest : public piececore_test::PackageTest {
protected:
    // The package library's own view of the list.
    static IGraphicsHostPtr List() {
        // EXPECT rather than ASSERT lets the helper return even when the fetch fails, so the
        // failure is recorded and the caller still gets the pointer.
        IGraphicsHostPtr list;
        EXPECT_EQ(GetCurrentDocument()->GetFormImages(&list), S_OK);
        return list;
    }
    // The index follows the list's order; in these tests it matches the order of the AddImage
    // calls, e.g. the third image added is Image(2).
    static IFormImagePtr Image(LONG index) {
        IFormImagePtr image;
        EXPECT_EQ(List()->GetImage(index, &image), S_OK);
        return image;
    }
    static LONG SourceCount() {
        // Starts at -1 so that a GetCount which fails without writing is told apart from a real
        // empty list of 0.
        LONG count = -1;
        EXPECT_EQ(GetPdfSourceList()->GetCount(&count), S_OK);
        return count;
    }

    // Gives the region's image a reference to page 1 of a new PDF source.
    void AddSourceReference(REGIONTYPE region, const char16_t* name) {
        // Each call writes the same form.pdf, so a second call in one test overwrites the file
        // before adding it as a source under a new name.
        const auto pdf = m_dir / "form.pdf";
        piececore_test::WriteHalvesPdf(pdf, 72, 72);
        IPdfSourcePtr source;
        // Fatal assertions here leave only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test too.
        ASSERT_EQ(GetPdfSourceList()->AddSource(name, SystemPath(pdf).c_str(), &source), S_OK);
        IFormImagePtr image;
        // The image is found by region, so the caller must already have added an image for that
        // region.
        ASSERT_EQ(List()->FindImage(region, &image), S_OK);
        IContentListPtr references;
        IContentReferencePtr reference;
        ASSERT_EQ(image->GetReferences(&references), S_OK);
        // Adds a reference to page 1 of the new source; the region's reference count then rises by
        // one, from 0 to 1 in the PDF deletion test.
        ASSERT_EQ(references->AddReference(source.get(), 1, 0.0, &reference), S_OK);
    }

    // Temporary directory for this test's form.pdf.
    testsupport::TempDir m_dir;
};

// Region values 2, 3 and 4 are kept as FRONT, BACK and WHOLE_SHEET, and every other value tried
// (1, 5, 7, -2) is stored as REGIONTYPE_OTHER. Each value is checked twice: in the package through
// GetRegion, and through the export GetTargetRegion.
TEST_F(FormImagesTest, RegionsAndPastingTypesAreStoredAsTheKnownValues) {
    const struct {
        int given;
        REGIONTYPE stored;
    } regions[] = {{2, REGIONTYPE_FRONT}, {3, REGIONTYPE_BACK},  {4, REGIONTYPE_WHOLE_SHEET},
                   {5, REGIONTYPE_OTHER}, {7, REGIONTYPE_OTHER}, {1, REGIONTYPE_OTHER},
                   {-2, REGIONTYPE_OTHER}};
    // Each AddImage appends, so the current case's image sits at the index that counts the cases
    // before it.
    LONG index = 0;
    for (const auto& c : regions) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(AddImage(static_cast<REGIONTYPE>(c.given)));
        REGIONTYPE stored{};
        EXPECT_EQ(Image(index)->GetRegion(&stored), S_OK);
        EXPECT_EQ(stored, c.stored);
        REGIONTYPE read{};
        EXPECT_TRUE(GetTargetRegion(read, index));
        EXPECT_EQ(read, c.stored);
        ++index;
    }
    // A value stored by another writer reads back as a known one.
    ASSERT_EQ(Image(0)->SetRegion(static_cast<REGIONTYPE>(9)), S_OK);
    REGIONTYPE read{};
    EXPECT_TRUE(GetTargetRegion(read, 0));
    EXPECT_EQ(read, REGIONTYPE_OTHER);

    // Clears the seven images so that the pasting checks work on a single BACK image at index 0.
    ASSERT_TRUE(DeleteAllImage());
    ASSERT_TRUE(AddImage(REGIONTYPE_BACK));
    // Values 0, 1 and 2 are stored as themselves; 3 and -1 fall back to PASTINGTYPE_NONE.
    const struct {
        int given;
        PASTINGTYPE stored;
    } pastings[] = {{0, PASTINGTYPE_NONE},
                    {1, PASTINGTYPE_1},
                    {2, PASTINGTYPE_2},
                    {3, PASTINGTYPE_NONE},
                    {-1, PASTINGTYPE_NONE}};
    for (const auto& c : pastings) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(SetPastingType(REGIONTYPE_BACK, static_cast<PASTINGTYPE>(c.given)));
        PASTINGTYPE stored{};
        EXPECT_EQ(Image(0)->GetPastingType(&stored), S_OK);
        EXPECT_EQ(stored, c.stored);
        // Preset to 9, which no case expects, so a getter that returned true without writing would
        // fail the next check.
        PASTINGTYPE read = static_cast<PASTINGTYPE>(9);
        EXPECT_TRUE(GetPastingType(REGIONTYPE_BACK, read));
        EXPECT_EQ(read, c.stored);
    }
    // A raw 6 written straight into the package reads back as NONE; the preset PASTINGTYPE_1 shows
    // that the export really wrote the value.
    ASSERT_EQ(Image(0)->SetPastingType(static_cast<PASTINGTYPE>(6)), S_OK);
    PASTINGTYPE pasting = PASTINGTYPE_1;
    EXPECT_TRUE(GetPastingType(REGIONTYPE_BACK, pasting));
    EXPECT_EQ(pasting, PASTINGTYPE_NONE);
    // None of the calls above recorded an error, out-of-range inputs included.
    EXPECT_EQ(TakeError(), kNoError);
}

// Setters and getters choose the image by region. The image added with the raw value 7 is stored
// as OTHER, which is why GetCutRect(REGIONTYPE_OTHER) later returns otherRect.
TEST_F(FormImagesTest, AttributesBelongToTheImageOfTheirRegion) {
    ASSERT_TRUE(AddImage(REGIONTYPE_FRONT));
    ASSERT_TRUE(AddImage(static_cast<REGIONTYPE>(7)));
    const DBLRECT otherRect{9, 8, 7, 6};
    EXPECT_TRUE(SetCutRect(REGIONTYPE_FRONT, kRect));
    EXPECT_TRUE(SetPasteRect(REGIONTYPE_FRONT, otherRect));
    EXPECT_TRUE(SetOffset(REGIONTYPE_FRONT, POINT_2D{-3.25, 4.5}));
    // Any unknown region names the image of REGIONTYPE_OTHER.
    EXPECT_TRUE(SetCutRect(static_cast<REGIONTYPE>(11), otherRect));

    DBLRECT rect{};
    EXPECT_TRUE(GetCutRect(REGIONTYPE_FRONT, rect));
    // Cut and paste rectangles are kept apart: the front image gives kRect for the cut and
    // otherRect for the paste.
    EXPECT_EQ(rect, kRect);
    EXPECT_TRUE(GetPasteRect(REGIONTYPE_FRONT, rect));
    EXPECT_EQ(rect, otherRect);
    POINT_2D offset{};
    EXPECT_TRUE(GetOffset(REGIONTYPE_FRONT, offset));
    EXPECT_EQ(offset.x, -3.25);
    EXPECT_EQ(offset.y, 4.5);
    EXPECT_TRUE(GetCutRect(REGIONTYPE_OTHER, rect));
    EXPECT_EQ(rect, otherRect);
    EXPECT_EQ(TakeError(), kNoError);

    // A region without an image: the look-up's failure, nothing written.
    const DBLRECT untouched{-1, -1, -1, -1};
    // The sentinel of -1s lets the next checks prove that the failing getter leaves the caller's
    // rectangle as it was.
    rect = untouched;
    EXPECT_FALSE(GetCutRect(REGIONTYPE_BACK, rect));
    EXPECT_EQ(TakeError(), kNotFound);
    EXPECT_EQ(rect, untouched);
    // Setters fail the same way: WHOLE_SHEET has no image, so SetOffset returns false with
    // kNotFound.
    EXPECT_FALSE(SetOffset(REGIONTYPE_WHOLE_SHEET, offset));
    EXPECT_EQ(TakeError(), kNotFound);
}

// One list is taken through add, count, id, delete by index, delete by region, relabelling and
// delete-all; each step depends on the images the step before left.
TEST_F(FormImagesTest, ImagesAreAddedCountedAndDeleted) {
    EXPECT_EQ(GetFormImageCount(), 0);
    EXPECT_FALSE(IsExistImage(REGIONTYPE_FRONT));
    for (REGIONTYPE region : {REGIONTYPE_FRONT, REGIONTYPE_BACK, REGIONTYPE_WHOLE_SHEET}) {
        ASSERT_TRUE(AddImage(region));
    }
    EXPECT_EQ(GetFormImageCount(), 3);
    EXPECT_TRUE(IsExistImage(REGIONTYPE_BACK));

    UINT front = 0;
    UINT back = 0;
    // Ids come from the package's GetId: FRONT's id matches Image(0), is nonzero and differs from
    // BACK's.
    EXPECT_TRUE(GetFormImageId(REGIONTYPE_FRONT, front));
    EXPECT_TRUE(GetFormImageId(REGIONTYPE_BACK, back));
    ULONG stored = 0;
    ASSERT_EQ(Image(0)->GetId(&stored), S_OK);
    EXPECT_EQ(front, stored);
    EXPECT_NE(front, 0u);
    EXPECT_NE(front, back);

    // Index 1 is the BACK image, because the images were added as FRONT, BACK, WHOLE_SHEET.
    EXPECT_TRUE(DeleteImage(1));
    EXPECT_FALSE(IsExistImage(REGIONTYPE_BACK));
    EXPECT_TRUE(DeleteImage_2(REGIONTYPE_WHOLE_SHEET));
    EXPECT_EQ(GetFormImageCount(), 1);
    REGIONTYPE left{};
    EXPECT_TRUE(GetTargetRegion(left, 0));
    EXPECT_EQ(left, REGIONTYPE_FRONT);

    // A region without an image: id 0 and true; deleting it fails.
    UINT id = 77;
    // id starts at 77 so that the check can see the export wrote 0 rather than leaving the value
    // alone.
    EXPECT_TRUE(GetFormImageId(REGIONTYPE_BACK, id));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_FALSE(DeleteImage_2(REGIONTYPE_BACK));
    EXPECT_EQ(TakeError(), kNotFound);
    // Only one image is left, so index 5 is out of range; only the error category is checked, not
    // the code within ERRCAT_PACKAGE.
    EXPECT_FALSE(DeleteImage(5));
    EXPECT_EQ(TakeError().first, ERRCAT_PACKAGE);

    // Relabels the only image, at index 0, from FRONT to BACK.
    EXPECT_TRUE(SetTargetRegion(REGIONTYPE_BACK, 0));
    EXPECT_TRUE(IsExistImage(REGIONTYPE_BACK));
    // The two index exports treat a missing index differently: SetTargetRegion returns false
    // quietly, while GetTargetRegion records a package error.
    EXPECT_FALSE(SetTargetRegion(REGIONTYPE_FRONT, 3));  // no image at 3: no error
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_FALSE(GetTargetRegion(left, 3));
    EXPECT_EQ(TakeError().first, ERRCAT_PACKAGE);

    EXPECT_TRUE(DeleteAllImage());
    EXPECT_EQ(GetFormImageCount(), 0);
}

// Removes the PDF source behind the region's image reference: the source and the reference both
// go, and the image stays. A region without an image counts as done, and a failing DeleteSource
// keeps the reference.
TEST_F(FormImagesTest, DeleteFormImagePdfRemovesTheSourceAndItsReference) {
    ASSERT_TRUE(AddImage(REGIONTYPE_FRONT));
    ASSERT_NO_FATAL_FAILURE(AddSourceReference(REGIONTYPE_FRONT, u"pdf_front"));
    int count = 0;
    EXPECT_TRUE(GetFormImageReferenceCount(REGIONTYPE_FRONT, count));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(SourceCount(), 1);

    // A region without an image: true, and nothing changes.
    EXPECT_TRUE(DeleteFormImagePDF(REGIONTYPE_BACK));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(SourceCount(), 1);
    // A region without an image reads as success with a count of -1, unlike the 0 of an image that
    // has no references.
    EXPECT_TRUE(GetFormImageReferenceCount(REGIONTYPE_BACK, count));
    EXPECT_EQ(count, -1);

    EXPECT_TRUE(DeleteFormImagePDF(REGIONTYPE_FRONT));
    EXPECT_EQ(SourceCount(), 0);
    EXPECT_TRUE(GetFormImageReferenceCount(REGIONTYPE_FRONT, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(IsExistImage(REGIONTYPE_FRONT));  // the image itself stays
    EXPECT_EQ(TakeError(), kNoError);

    // A failing removal keeps the reference.
    ASSERT_NO_FATAL_FAILURE(AddSourceReference(REGIONTYPE_FRONT, u"pdf_again"));
    // PdfSourceList.DeleteSource fails with kInjected; the export reports this as kPackageFailure.
    InjectFailure("PdfSourceList.DeleteSource", kInjected);
    EXPECT_FALSE(DeleteFormImagePDF(REGIONTYPE_FRONT));
    EXPECT_EQ(TakeError(), kPackageFailure);
    EXPECT_TRUE(GetFormImageReferenceCount(REGIONTYPE_FRONT, count));
    EXPECT_EQ(count, 1);
}

// One export, called with an injected failure, and what it must give.
struct FailureCase {
    // Name of the injection point passed to InjectFailure.
    const char* point;
    // Name of the export, used only in the trace message.
    const char* call;
    // Calls the export; some rows fold a check of an out value into the result, e.g.
    // GetFormImageCount() == 0.
    std::function<bool()> run;
    // Expected return value of run.
    bool result;
    // Expected error from TakeError after run.
    ErrorPair error;
};

// Each row injects one failure point, runs one export and checks both its result and the recorded
// error, which fixes for each export whether a failure is reported or swallowed. The lambdas
// capture the locals above by reference. Example: with GetFormImages failing, the
// GetFormImageReferenceCount row is the first to touch count, which starts at 0, and its
// expression is false only if the call returns false and sets count to -1.
TEST_F(FormImagesTest, PackageFailuresAreReportedAsEachExportDefines) {
    DBLRECT rect{};
    POINT_2D offset{};
    PASTINGTYPE pasting{};
    REGIONTYPE region{};
    UINT id = 0;
    int count = 0;
    const auto front = REGIONTYPE_FRONT;
    const std::vector<FailureCase> cases = {
        // The list is missing: reported by the editing and look-up exports...
        {"Document.GetFormImages", "AddImage", [&] { return AddImage(front); }, false,
         kPackageFailure},
        {"Document.GetFormImages", "DeleteImage", [&] { return DeleteImage(0); }, false,
         kPackageFailure},
        {"Document.GetFormImages", "DeleteImage_2", [&] { return DeleteImage_2(front); }, false,
         kPackageFailure},
        {"Document.GetFormImages", "DeleteAllImage", [&] { return DeleteAllImage(); }, false,
         kPackageFailure},
        {"Document.GetFormImages", "DeleteFormImagePDF", [&] { return DeleteFormImagePDF(front); },
         false, kPackageFailure},
        {"Document.GetFormImages", "GetFormImageId", [&] { return GetFormImageId(front, id); },
         false, kPackageFailure},
        {"Document.GetFormImages", "IsExistImage", [&] { return IsExistImage(front); }, false,
         kPackageFailure},
        // ...and quietly by the others.
        {"Document.GetFormImages", "GetFormImageCount", [&] { return GetFormImageCount() == 0; },
         true, kNoError},
        {"Document.GetFormImages", "GetFormImageReferenceCount",
         [&] { return GetFormImageReferenceCount(front, count) || count != -1; }, false, kNoError},
        {"Document.GetFormImages", "SetTargetRegion", [&] { return SetTargetRegion(front, 0); },
         false, kNoError},
        {"Document.GetFormImages", "GetTargetRegion", [&] { return GetTargetRegion(region, 0); },
         false, kNoError},
        {"Document.GetFormImages", "SetCutRect", [&] { return SetCutRect(front, rect); }, false,
         kNoError},
        {"Document.GetFormImages", "GetOffset", [&] { return GetOffset(front, offset); }, false,
         kNoError},
        // The look-up by region fails.
        {"GraphicsHost.FindImage", "GetPastingType", [&] { return GetPastingType(front, pasting); },
         false, kPackageFailure},
        {"GraphicsHost.FindImage", "SetPasteRect", [&] { return SetPasteRect(front, rect); }, false,
         kPackageFailure},
        {"GraphicsHost.FindImage", "DeleteFormImagePDF", [&] { return DeleteFormImagePDF(front); },
         false, kPackageFailure},
        {"GraphicsHost.FindImage", "GetFormImageId",
         [&] { return GetFormImageId(front, id) && id == 0; }, true, kNoError},
        {"GraphicsHost.FindImage", "IsExistImage", [&] { return IsExistImage(front); }, false,
         kNoError},
        {"GraphicsHost.FindImage", "GetFormImageReferenceCount",
         [&] { return GetFormImageReferenceCount(front, count) && count == -1; }, true, kNoError},
        // Calls on the image fail.
        {"FormImage.SetRegion", "AddImage", [&] { return AddImage(front); }, false,
         kPackageFailure},
        {"FormImage.GetId", "GetFormImageId", [&] { return GetFormImageId(front, id); }, false,
         kNoError},
        {"FormImage.GetReferences", "GetFormImageReferenceCount",
         [&] { return GetFormImageReferenceCount(front, count) && count == 0; }, true, kNoError},
        {"FormImage.GetRegion", "GetTargetRegion", [&] { return GetTargetRegion(region, 0); },
         false, kPackageFailure},
        {"FormImage.SetRegion", "SetTargetRegion", [&] { return SetTargetRegion(front, 0); }, false,
         kPackageFailure},
        {"FormImage.GetCutRect", "GetCutRect", [&] { return GetCutRect(front, rect); }, false,
         kPackageFailure},
        {"FormImage.SetOffset", "SetOffset", [&] { return SetOffset(front, offset); }, false,
         kPackageFailure},
        {"FormImage.GetPasteRect", "GetPasteRect", [&] { return GetPasteRect(front, rect); }, false,
         kNoError},
        {"GraphicsHost.GetCount", "GetFormImageCount", [&] { return GetFormImageCount() == 0; },
         true, kNoError},
        {"ContentReference.GetSource", "DeleteFormImagePDF",
         [&] { return DeleteFormImagePDF(front); }, false, kPackageFailure},
    };
    // One image with one reference is set up before the loop so that the look-up and reference
    // rows find something.
    ASSERT_TRUE(AddImage(front));
    ASSERT_NO_FATAL_FAILURE(AddSourceReference(front, u"pdf_kept"));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.point) + " in " + c.call);
        InjectFailure(c.point, kInjected);
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(TakeError(), c.error);
        // Clears the injection after each row so that the next row and the final checks run
        // without it.
        InjectFailure(nullptr, S_OK);
    }
    // Nothing was lost on the way.
    EXPECT_EQ(GetFormImageCount(), 1);
    EXPECT_TRUE(GetFormImageReferenceCount(front, count));
    EXPECT_EQ(count, 1);
}

// When fetching the document fails, GetFormImageCount returns -1 and records kPackageFailure,
// unlike the quiet 0 it gives when only GetFormImages fails; GetFormImageReferenceCount returns
// false and leaves count alone.
TEST_F(FormImagesTest, WithoutADocumentTheDocumentLookupsErrorStays) {
    ASSERT_TRUE(AddImage(REGIONTYPE_FRONT));
    // Comes before each injection at Package.GetCurrentDocument; the next export is expected to
    // reach that point again.
    ReleaseCachedInterfaces();
    InjectFailure("Package.GetCurrentDocument", kInjected);
    EXPECT_EQ(GetFormImageCount(), -1);
    EXPECT_EQ(TakeError(), kPackageFailure);

    ReleaseCachedInterfaces();
    InjectFailure("Package.GetCurrentDocument", kInjected);
    // count starts at 5 to show that the failing call leaves it, unlike the -1 written when
    // GetFormImages fails.
    int count = 5;
    EXPECT_FALSE(GetFormImageReferenceCount(REGIONTYPE_FRONT, count));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(TakeError(), kPackageFailure);
    // Runs with no InjectFailure reset after the last injection and still counts the one image.
    EXPECT_EQ(GetFormImageCount(), 1);
}

}  // namespace
