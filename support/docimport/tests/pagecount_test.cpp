// The output page count of both converters.
#include <vector>

#include "fixture.h"

namespace docimporttest {
namespace {

// mails of the same page count
IDocumentPtr MakeUniform(int mails, int pagesEach) {
    return MakeDocument(std::vector<MailPages>(mails, MailPages(pagesEach, N)));
}

template <class Converter>
int CountOf(const IDocumentPtr& doc, bool twoSided, bool duplexCount) {
    Converter converter;
    converter.SetOutputPage({}, duplexCount);
    typename Converter::Context context{};
    context.duplex = twoSided;
    const int count = converter.GetOutputFisicalPageCount(doc, context);
    EXPECT_EQ(context.outputPageCount, count);
    EXPECT_EQ(context.info.pageCount, count);
    return count;
}

TEST(OutputPageCount, IsCappedAndTheApplicationsLeavesRoomForTwoPages) {
    struct Case {
        const char* name;
        int mails, pagesEach;
        bool twoSided;     // the context
        bool duplexCount;  // the output information's flag for the package
        int base, fennoc;
    };
    const Case cases[] = {
        {"one-sided, 80 pages", 20, 4, false, false, 80, 82},
        {"two-sided, 1200 pages", 400, 3, true, false, 1000, 1002},
        {"one-sided, 1200 pages", 400, 3, false, false, 500, 502},
        // Odd mails counted even: by the flag in the base, by the side in the application's.
        {"one-sided, duplex count", 3, 3, false, true, 12, 11},
        {"two-sided, odd mails", 3, 3, true, false, 9, 14},
        {"empty", 0, 0, false, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IDocumentPtr doc = MakeUniform(c.mails, c.pagesEach);
        EXPECT_EQ(CountOf<RecordingBase>(doc, c.twoSided, c.duplexCount), c.base);
        EXPECT_EQ(CountOf<RecordingFennoc>(doc, c.twoSided, c.duplexCount), c.fennoc);
    }
}

}  // namespace
}  // namespace docimporttest
