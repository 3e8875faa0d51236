/*
 * Checks string loading from the string table of a loaded module. The fixture loads the language
 * pack library by its Windows path before each test and frees it after. The tests find the library
 * again by module name, load strings into full and short buffers, and check the error each failing
 * case leaves behind. A short buffer cuts the string but still ends it with a terminator.
 */
#include "win32/resource.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/langpack.h"
#include "win32/folders.h"
#include "win32/module.h"

namespace {

class StringResource : public testing::Test {
protected:
    void SetUp() override {
        // The test library's Linux path is turned into a Windows path before loading.
        m_module = LoadLibraryW(win32::FromLinuxPath(testsupport::LangpackPath().string()).c_str());
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override { FreeLibrary(m_module); }

    HMODULE m_module = nullptr;
};

TEST_F(StringResource, TheModuleIsFoundByItsWindowsNameAndItsStringsAreCopied) {
    HMODULE byName = GetModuleHandleW(u"langpack.dll");
    ASSERT_EQ(byName, m_module);
    WCHAR buffer[100];
    const std::u16string expected = testsupport::kLangpackMainWindowClass;
    EXPECT_EQ(LoadStringW(byName, testsupport::kLangpackMainWindowClassId, buffer, 100),
              static_cast<int>(expected.size()));
    EXPECT_EQ(std::u16string(buffer), expected);

    // Cut to the buffer, always terminated.
    EXPECT_EQ(LoadStringW(byName, testsupport::kLangpackMainWindowClassId, buffer, 5), 4);
    EXPECT_EQ(std::u16string(buffer), expected.substr(0, 4));
    EXPECT_EQ(LoadStringW(byName, testsupport::kLangpackMainWindowClassId, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(StringResource, MissingStringsAndTablesAreTold) {
    struct Case {
        const char* what;
        HMODULE module;
        UINT id;
        int bufferMax;
        DWORD error;
    };
    const Case cases[] = {
        {"no such string", m_module, 9999, 100, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a module without a string table", GetModuleHandleW(u"compat_win32.dll"), 102, 100,
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"no module", nullptr, 102, 100, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"no room", m_module, 102, 0, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting with 'x' lets the check see that a failed load still writes a terminator when
        // there is room.
        WCHAR buffer[100] = {u'x'};
        SetLastError(0);
        EXPECT_EQ(LoadStringW(c.module, c.id, buffer, c.bufferMax), 0);
        EXPECT_EQ(GetLastError(), c.error);
        if (c.bufferMax > 0) {
            EXPECT_EQ(buffer[0], 0);
        }
    }
    WCHAR buffer[10] = {u'x'};
    SetLastError(0);
    // An empty string is not an error: the result is 0, yet the last error stays 0.
    EXPECT_EQ(LoadStringW(m_module, testsupport::kLangpackEmptyId, buffer, 10), 0);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(buffer[0], 0);
}

}  // namespace
