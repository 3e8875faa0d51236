/*
 * Tests the holders that carry job results to the UI. Both message holders keep their own copy of
 * a set message and hand out a fresh heap copy on each read. A reader racing a writer never sees a
 * mix of two messages. The end data takes over each block it is given. The helpers at the top free
 * the read copies with std::free and build blocks with std::malloc, so the sanitizer build fails
 * the tests if ownership goes wrong.
 */
#include "asyncbridge/messagedata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// Lets unique_ptr release the message copies with std::free, so each copy the getter returns must
// come from a malloc-compatible allocation.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
using HeldCopy = std::unique_ptr<WCHAR, FreeDeleter>;

// Wraps the returned copy so it is freed when the holder goes out of scope; a null result stays a
// null holder.
HeldCopy MessageOf(auto& data) {
    return HeldCopy(data.GetMessageW());
}

// Gives a malloc'd copy of text that includes its terminator, since the end data frees what it
// holds; "first" takes 6 bytes.
void* BlockOf(const char* text) {
    void* block = std::malloc(std::strlen(text) + 1);
    std::memcpy(block, text, std::strlen(text) + 1);
    return block;
}

template <typename Data>
class HeldMessage : public ::testing::Test {};
using MessageHolders = ::testing::Types<CZT7ProgressData, CZT7ErrorData>;
// Runs each typed test once for the progress data and once for the error data, because both hold a
// message the same way.
TYPED_TEST_SUITE(HeldMessage, MessageHolders);

}  // namespace

TYPED_TEST(HeldMessage, CopiesInAndOutWholeAndIgnoresNull) {
    TypeParam data;
    EXPECT_EQ(MessageOf(data), nullptr);
    data.SetMessage(nullptr);
    EXPECT_EQ(MessageOf(data), nullptr);

    std::u16string text = u"メッセージ";
    data.SetMessage(text.c_str());
    text[0] = u'X';  // the object keeps its own copy
    HeldCopy first = MessageOf(data);
    HeldCopy second = MessageOf(data);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::u16string(first.get()), u"メッセージ");
    EXPECT_NE(first.get(), second.get()) << "each caller gets its own copy";

    // Setting null keeps the last message rather than clearing it, while an empty string replaces
    // it with an empty but non-null copy.
    data.SetMessage(nullptr);
    EXPECT_EQ(std::u16string(MessageOf(data).get()), u"メッセージ");
    data.SetMessage(u"");
    HeldCopy empty = MessageOf(data);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty.get()[0], u'\0');
}

TYPED_TEST(HeldMessage, ReaderSeesOnlyWholeMessagesWhileAWriterReplacesThem) {
    TypeParam data;
    const std::u16string shortText = u"a";
    const std::u16string longText(300, u'b');
    // Alternating a 1-character and a 300-character message means a torn read shows up as a wrong
    // length or as mixed characters.
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) data.SetMessage((i % 2 ? shortText : longText).c_str());
    });
    for (int i = 0; i < 2000; ++i) {
        HeldCopy copy = MessageOf(data);
        // Null is possible only before the writer's first set, so it is skipped rather than
        // failed.
        if (copy == nullptr) continue;
        const std::u16string seen(copy.get());
        ASSERT_TRUE(seen == shortText || seen == longText) << "torn message of " << seen.size();
    }
    writer.join();
}

TEST(ProgressData, PercentageAndInheritedCancelFlag) {
    CZT7ProgressData progress;
    EXPECT_EQ(progress.GetPersentage(), 0.0);
    EXPECT_EQ(progress.GetIsCancel(), 0);
    progress.SetPersentage(42.5);
    progress.SetIsCancel(1);
    EXPECT_EQ(progress.GetPersentage(), 42.5);
    EXPECT_EQ(progress.GetIsCancel(), 1);
}

TEST(ErrorData, KeepsTheCodeWhole) {
    CZT7ErrorData error;
    EXPECT_EQ(error.GetErrorCode(), 0);
    // 7 << 16 is 0x70000, so the stored code is 0x70000 + 9029 and must come back with both halves
    // intact.
    error.SetErrorCode((7 << 16) | 9029);
    EXPECT_EQ(error.GetErrorCode(), 0x70000 + 9029);
    error.SetErrorCode(-1);
    EXPECT_EQ(error.GetErrorCode(), -1);
}

// The blocks replaced here are freed by the object: the sanitizer build
// reports a leak or a double free otherwise.
TEST(ProgressEndData, OwnsOneBlockAtATime) {
    CZT7ProgressEndData end;
    EXPECT_EQ(end.GetData(), nullptr);
    EXPECT_EQ(end.GetIsSuccess(), 0);

    void* first = BlockOf("first");
    end.SetData(first);
    EXPECT_EQ(end.GetData(), first);
    void* second = BlockOf("second");
    // From here the object owns second, and first is no longer the test's to free.
    end.SetData(second);
    EXPECT_EQ(end.GetData(), second);
    EXPECT_STREQ(static_cast<const char*>(end.GetData()), "second");
    end.SetData(nullptr);
    EXPECT_EQ(end.GetData(), nullptr);

    end.SetData(BlockOf("third"));
    end.ReleaseData();
    EXPECT_EQ(end.GetData(), nullptr);
    // A second release with nothing held must be a no-op.
    end.ReleaseData();  // nothing held: nothing freed twice

    end.SetIsSuccess(1);
    EXPECT_EQ(end.GetIsSuccess(), 1);
    // Left held on purpose, so the destructor's free is what the leak check sees.
    end.SetData(BlockOf("kept until destruction"));
}
