// The import tasks run under the progress dialog: each hands its record's
// fields to the platform's import in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docfixture.h"
#include "document/importtasks.h"

namespace doc_test {
namespace {

using fakeplatform::Value;

// Fixture over DocumentTest whose only addition is ArgsOf, which lets each test compare the single
// platform call a task made against the arguments it expects from its record.
class ImportTaskTest : public DocumentTest {
protected:
    // The platform call's arguments before its progress callback.
    static std::vector<Value> ArgsOf(const char* name) {
        // Anything other than exactly one recorded call gives an empty list, so a missing or
        // repeated call fails the comparison instead of quietly matching one of several.
        const auto calls = fakeplatform::CallsOf(name);
        if (calls.size() != 1) return {};
        std::vector<Value> args = calls[0].args;
        // The last argument is the progress callback, which no row can predict, so it is dropped
        // before comparing.
        args.pop_back();
        return args;
    }
};

// Each row pairs a task with its parameter record, the platform call it must make and that call's
// arguments in order; the import handle always comes first as a pointer value, and flags and
// counts are compared as long long.
TEST_F(ImportTaskTest, EachTaskPassesItsRecordInOrder) {
    docjobs::ImportParam import{kImport, true, 6};
    docjobs::AddEnclosureParam add{kImport, true, 3, 5, 8};
    docjobs::VmAddEnclosureParam vm{kImport, true, 2};
    DBLSIZE size{};
    docjobs::FormImageParam form{kImport, REGIONTYPE_OTHER, &size, true};
    docjobs::AddressCsvParam csv{kImport, static_cast<STRING_CODE>(2)};
    const Value doc = static_cast<const void*>(kImport);
    const struct {
        PROGRESSTASK task;
        void* param;
        const char* call;
        std::vector<Value> args;
    } rows[] = {
        {&docjobs::ImportVariableMailTask, &import, "ImportToVariableMail", {doc, 1LL}},
        {&docjobs::ImportEnclosureTask, &import, "ImportToEnclosure", {doc, 1LL, 6LL}},
        {&docjobs::ImportEnvelopeTask, &import, "ImportToEnvelop", {doc, 1LL}},
        {&docjobs::ImportAddEnclosureTask, &add, "ImportToAddEnclosure", {doc, 1LL, 3LL, 5LL, 8LL}},
        // The invoker adds the enclosure duplex setting (off here).
        {&docjobs::ImportVmAddEnclosureTask, &vm, "ImportToVmAddEnclosure", {doc, 1LL, 2LL, 0LL}},
        {&docjobs::ImportFormImageTask,
         &form,
         "ImportToFormImage",
         {doc, static_cast<long long>(REGIONTYPE_OTHER), std::vector<double>{0, 0}, 1LL}},
        {&docjobs::ImportAddressCsvTask, &csv, "ImportAddressCsv", {doc, 2LL}},
    };
    // Every row starts from a reset fake, so ArgsOf sees only this row's call; the reset also
    // clears the results, so all seven are set again. ImportToVmAddEnclosure returns a number
    // rather than a bool, and 1 is the success value here.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        fakeplatform::Reset();
        FAKE_RESULT(ImportToVariableMail, true);
        FAKE_RESULT(ImportToEnclosure, true);
        FAKE_RESULT(ImportToEnvelop, true);
        FAKE_RESULT(ImportToAddEnclosure, true);
        FAKE_RESULT(ImportToVmAddEnclosure, 1);
        FAKE_RESULT(ImportToFormImage, true);
        FAKE_RESULT(ImportAddressCsv, true);
        // A finished task makes Run return true and leaves the dialog not hung.
        EXPECT_TRUE(m_progress.Run(row.task, row.param, false, true, nullptr));
        EXPECT_FALSE(m_progress.hung);
        EXPECT_EQ(ArgsOf(row.call), row.args);
    }
}

// The page count comes back through the out pointer as an int, 7 here, and the form image size
// comes back through the DBLSIZE pointer held in the record.
TEST_F(ImportTaskTest, PageCountAndFormImageSizeComeBackToTheCaller) {
    FAKE_RESULT(GetImportPageCount, 7);
    void* data = nullptr;
    docjobs::PageCountParam count{kImport};
    ASSERT_TRUE(m_progress.Run(&docjobs::ImportPageCountTask, &count, false, true, &data));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*static_cast<int*>(data), 7);
    EXPECT_EQ(fakeplatform::CallsOf("GetImportPageCount")[0].args.at(0),
              Value(static_cast<const void*>(kImport)));

    // The fake writes 11906 by 16838 into the reference it receives, so the checks below pass only
    // if the task hands the platform the caller's own DBLSIZE.
    FAKE_ON_CALL(ImportToFormImage, [](void*, REGIONTYPE, DBLSIZE& size, bool, ProgressCallback) {
        size = DBLSIZE{11906, 16838};
        return true;
    });
    DBLSIZE size{};
    docjobs::FormImageParam form{kImport, REGIONTYPE_OTHER, &size, true};
    ASSERT_TRUE(m_progress.Run(&docjobs::ImportFormImageTask, &form, false, true, nullptr));
    EXPECT_DOUBLE_EQ(size.width, 11906);
    EXPECT_DOUBLE_EQ(size.height, 16838);
}

// A result of -1 with an error recorded makes Run return false, and the dialog still ends rather
// than hanging.
TEST_F(ImportTaskTest, AFailedImportEndsTheDialogWithFailure) {
    FAKE_RESULT(ImportToVmAddEnclosure, -1);
    fakeplatform::SetError(1, 4);
    docjobs::VmAddEnclosureParam vm{kImport, true, 2};
    EXPECT_FALSE(m_progress.Run(&docjobs::ImportVmAddEnclosureTask, &vm, false, true, nullptr));
    EXPECT_FALSE(m_progress.hung);
}

}  // namespace
}  // namespace doc_test
