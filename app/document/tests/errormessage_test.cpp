// The error box's text by the error pair, and its icon.
#include "document/errormessage.h"

#include <gtest/gtest.h>

#include <string>

#include "document/appresources.h"
#include "win32/text.h"

namespace {

std::u16string NumberedString(UINT id) {
    return u"S" + win32::Utf8ToUtf16(std::to_string(id));
}

class ErrorMessage : public testing::Test {
protected:
    void SetUp() override { fennoc::SetStringLoader(&NumberedString); }
    void TearDown() override { fennoc::SetStringLoader(nullptr); }
};

TEST_F(ErrorMessage, PairsMapToTheirStrings) {
    const struct {
        int category;
        int code;
        int id;
    } rows[] = {
        {0, 10009, 10009},
        {0, 101, 101},
        {0, 10504, 10504},
        {0, 10006, 19997},
        {0, 0, 19997},
        {1, 15, 10508},
        {1, 16, 10509},
        {1, 17, 19997},
        {2, 0, 10011},
        {2, 3, 509},
        {2, 1, 19997},
        {3, 151, 10007},
        {3, 152, 10003},
        {3, 17, -1},
        {4, 151, 19997},
        {5, 57474, 10007},
        {5, 12, 10031},
        {5, 0, 19997},
        {6, 0, 19997},
        {6, 2, 10000},
        {6, 3, 10020},
        {6, 5, 10001},
        {6, 21, 10520},
        {6, 39, 10021},
        {6, 112, 10021},
        {6, 1460, 10522},
        {6, 1722, 10523},
        {6, 1801, 10524},
        {6, 1, 19997},
        {6, 29, 19997},
        {7, static_cast<int>(0x80030003u), 10000},
        {7, static_cast<int>(0x80070002u), 10000},
        {7, static_cast<int>(0x80070003u), 10000},
        {7, static_cast<int>(0x80070005u), 10001},
        {7, static_cast<int>(0x8013150Au), 10001},
        {7, static_cast<int>(0x80131537u), 10003},
        {7, 2, 19997},
        {8, 15, 19997},
        {12, 0, 19997},
        {-1, 0, 19997},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.category << ", " << row.code);
        EXPECT_EQ(GetErrorMessageId(row.category, row.code), row.id);
    }
}

TEST_F(ErrorMessage, BoxShowsTheStringAndThePairSigned) {
    const ErrorBox access = MakeErrorBox(0, 7, static_cast<int>(0x80070005u));
    EXPECT_EQ(access.caption, u"S143");
    EXPECT_EQ(access.text, u"S10001\r\n(7, -2147024891)");
    EXPECT_EQ(access.style, MB_ICONERROR);
    // A pair without a string: an empty first line.
    EXPECT_EQ(MakeErrorBox(0, 3, 17).text, u"\r\n(3, 17)");
}

TEST_F(ErrorMessage, OnlyTheWarningFlagsLowByteCounts) {
    EXPECT_EQ(MakeErrorBox(1, 0, 159).style, MB_ICONWARNING);
    EXPECT_EQ(MakeErrorBox(0x101, 0, 159).style, MB_ICONWARNING);
    EXPECT_EQ(MakeErrorBox(0x100, 0, 159).style, MB_ICONERROR);
}

}  // namespace
