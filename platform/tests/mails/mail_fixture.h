// A package of mails and pages for the mail and page tests, built and read
// through the package library itself.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "package/package_fixture.h"
#include "testsupport/tempdir.h"
#include "vqdlib/vqdlib.h"

namespace piececore_test {

class MailPackageTest : public PackageTest {
protected:
    void SetUp() override;

    // A new PDF source of that name.
    IPdfSourcePtr AddSource(const char16_t* name);
    // Appends a mail with pages of these kinds, each showing page 1 of source
    // (null: no content).
    void MakeMail(std::initializer_list<MAILPAGETYPE> kinds, const IPdfSourcePtr& source);
    // Appends a page of that kind to a mail, showing page 1 of source.
    static void MakePage(LONG mail, MAILPAGETYPE kind, const IPdfSourcePtr& source);

    static IMailListPtr Mails();
    static IMailPtr Mail(LONG index);
    static IPageBasePtr Page(LONG mail, LONG index);
    static LONG MailCount();
    static std::vector<ULONG> PageIds(LONG mail);
    static std::vector<MAILPAGETYPE> Kinds(LONG mail);
    // The names of the package's PDF sources, in order.
    static std::vector<std::u16string> SourceNames();

    testsupport::TempDir m_dir;
};

}  // namespace piececore_test
