#include "drawing/page_fixture.h"

#include <gtest/gtest.h>

#include "package/packagecontext.h"

using namespace piececore;

namespace piececore_test {

void AppendSourcePage(LONG mail, const IPdfSourcePtr& source, MAILPAGETYPE kind, USHORT pdfPage,
                      LONG fitFlag) {
    IMailListPtr mails;
    ASSERT_EQ(GetCurrentDocument()->GetMails(&mails), S_OK);
    LONG count = 0;
    ASSERT_EQ(mails->GetCount(&count), S_OK);
    IMailPtr owner;
    for (; count <= mail; ++count) ASSERT_EQ(mails->AddMail(&owner), S_OK);
    ASSERT_EQ(mails->GetMail(mail, &owner), S_OK);
    IPageBasePtr page;
    IPageContentPtr content;
    IContentListPtr list;
    IContentReferencePtr reference;
    ASSERT_EQ(owner->AddPage(kind, &page), S_OK);
    ASSERT_EQ(page.QueryInterface(content), S_OK);
    ASSERT_EQ(content->GetContents(&list), S_OK);
    ASSERT_EQ(list->AddReference(source.get(), pdfPage, 0.0, &reference), S_OK);
    ASSERT_EQ(reference->SetFlag(fitFlag), S_OK);
}

Ink InkAt(const gditest::Dib& dib, int x, int y) {
    const COLORREF c = dib.At(x, y);
    const int r = GetRValue(c);
    const int g = GetGValue(c);
    const int b = GetBValue(c);
    if (r > 200 && g < 60 && b < 60) return Ink::Red;
    if (b > 200 && r < 60 && g < 60) return Ink::Blue;
    if (r > 200 && g > 200 && b > 200) return Ink::White;
    return Ink::Other;
}

}  // namespace piececore_test
