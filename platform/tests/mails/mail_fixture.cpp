/*
 * Builds mails, pages and PDF sources for the mail tests through the current document's package
 * interfaces, then reads them back the same way. SetUp writes source.pdf into the temporary
 * folder. AddSource registers that one file under any name, so sources differ only by name.
 * MakeMail and MakePage append content, and stop at the first failed assertion. The readers fetch
 * the mail or source list from the current document anew on every call. Because of this they keep
 * no state and always show what the exports under test left behind.
 */
#include "mails/mail_fixture.h"

#include "base/tasktext.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "platform_env.h"

using namespace piececore;

namespace piececore_test {

void MailPackageTest::SetUp() {
    // Stops SetUp when the package setup failed fatally, so no PDF is written for a package that
    // does not exist.
    ASSERT_NO_FATAL_FAILURE(PackageTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(WriteHalvesPdf(m_dir / "source.pdf", 72, 72));
}

IPdfSourcePtr MailPackageTest::AddSource(const char16_t* name) {
    IPdfSourceListPtr sources;
    IPdfSourcePtr source;
    EXPECT_EQ(GetCurrentDocument()->GetPdfSources(&sources), S_OK);
    // Each source points at the same file, source.pdf; only the name given here tells them apart.
    EXPECT_EQ(sources->AddSource(name, SystemPath(m_dir / "source.pdf").c_str(), &source), S_OK);
    // The source is given one page, which is the page MakePage refers to.
    EXPECT_EQ(source->SetPageCount(1), S_OK);
    return source;
}

void MailPackageTest::MakeMail(std::initializer_list<MAILPAGETYPE> kinds,
                               const IPdfSourcePtr& source) {
    IMailPtr mail;
    // An ASSERT in a void function returns at once, so a failed AddMail adds no pages.
    ASSERT_EQ(Mails()->AddMail(&mail), S_OK);
    // The new mail is the last one, so its index is the count minus one. With two mails already
    // present, pages go to mail 2.
    for (const MAILPAGETYPE kind : kinds) MakePage(MailCount() - 1, kind, source);
}

void MailPackageTest::MakePage(LONG mail, MAILPAGETYPE kind, const IPdfSourcePtr& source) {
    IPageBasePtr page;
    ASSERT_EQ(Mail(mail)->AddPage(kind, &page), S_OK);
    // With a null source the page is added but references no content.
    if (!source) return;
    IPageContentPtr content;
    IContentListPtr contents;
    IContentReferencePtr reference;
    ASSERT_EQ(page.QueryInterface(content), S_OK);
    ASSERT_EQ(content->GetContents(&contents), S_OK);
    ASSERT_EQ(contents->AddReference(source.get(), 1, 0.0, &reference), S_OK);
}

IMailListPtr MailPackageTest::Mails() {
    IMailListPtr mails;
    EXPECT_EQ(GetCurrentDocument()->GetMails(&mails), S_OK);
    return mails;
}

IMailPtr MailPackageTest::Mail(LONG index) {
    IMailPtr mail;
    EXPECT_EQ(Mails()->GetMail(index, &mail), S_OK);
    return mail;
}

IPageBasePtr MailPackageTest::Page(LONG mail, LONG index) {
    IPageBasePtr page;
    EXPECT_EQ(Mail(mail)->GetPage(index, &page), S_OK);
    return page;
}

LONG MailPackageTest::MailCount() {
    // Starts at -1, so a failed GetCount gives -1 instead of an unset value.
    LONG count = -1;
    EXPECT_EQ(Mails()->GetCount(&count), S_OK);
    return count;
}

// Reads the page ids in page order. If GetPageCount fails, the count stays 0 and the result is
// empty.
std::vector<ULONG> MailPackageTest::PageIds(LONG mail) {
    const IMailPtr found = Mail(mail);
    LONG count = 0;
    EXPECT_EQ(found->GetPageCount(&count), S_OK);
    std::vector<ULONG> ids;
    for (LONG i = 0; i < count; ++i) {
        IPageBasePtr page;
        ULONG id = 0;
        EXPECT_EQ(found->GetPage(i, &page), S_OK);
        EXPECT_EQ(page->GetId(&id), S_OK);
        ids.push_back(id);
    }
    return ids;
}

std::vector<MAILPAGETYPE> MailPackageTest::Kinds(LONG mail) {
    std::vector<MAILPAGETYPE> kinds;
    // The bound calls PageIds again on each pass, so the page count is re-read every time.
    for (LONG i = 0; i < static_cast<LONG>(PageIds(mail).size()); ++i) {
        MAILPAGETYPE kind{};
        EXPECT_EQ(Page(mail, i)->GetKind(&kind), S_OK);
        kinds.push_back(kind);
    }
    return kinds;
}

std::vector<std::u16string> MailPackageTest::SourceNames() {
    IPdfSourceListPtr sources;
    LONG count = 0;
    EXPECT_EQ(GetCurrentDocument()->GetPdfSources(&sources), S_OK);
    EXPECT_EQ(sources->GetCount(&count), S_OK);
    std::vector<std::u16string> names;
    for (LONG i = 0; i < count; ++i) {
        IPdfSourcePtr source;
        TaskText name;
        EXPECT_EQ(sources->GetSource(i, &source), S_OK);
        EXPECT_EQ(ReadTaskText([&](WCHAR** out) { return source->GetName(out); }, name), S_OK);
        // A source whose name reads back as null is listed as an empty string.
        names.emplace_back(name ? name.get() : u"");
    }
    return names;
}

}  // namespace piececore_test
