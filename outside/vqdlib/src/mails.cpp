// The mail list, its tray entries and the mails.
#include <algorithm>

#include "comobject.h"
#include "objects.h"

namespace vqd {
namespace {

// A fixed snapshot of one tray entry: it copies the page number and tray when made and does not
// follow later changes to the document's trays.
class TrayEntryObject final : public ComObject<ITrayEntry> {
public:
    TrayEntryObject(LONG number, INPUTTRAY tray) : m_number(number), m_tray(tray) {}

    HRESULT GetNumber(LONG* number) override {
        return GetValue("TrayEntry.GetNumber", m_number, number);
    }
    HRESULT GetTray(INPUTTRAY* tray) override {
        return GetValue("TrayEntry.GetTray", m_tray, tray);
    }

private:
    LONG m_number;
    INPUTTRAY m_tray;
};

// Narrows a size or position difference to the LONG that the interfaces return.
LONG CountOf(std::size_t size) {
    return static_cast<LONG>(size);
}

class MailObject final : public ComObject<IMail> {
public:
    MailObject(DocumentPtr doc, std::shared_ptr<Mail> mail)
        : m_doc(std::move(doc)), m_mail(std::move(mail)) {}

    // mail() and doc() let MailOf check which document a wrapper belongs to.
    const std::shared_ptr<Mail>& mail() const { return m_mail; }
    const Document& doc() const { return *m_doc; }

    HRESULT GetPage(LONG index, IPageBase** page) override {
        return Guard("Mail.GetPage", [&] {
            if (!ClearOut(page)) return BadPointer();
            if (!InRange(index, pages().size())) return BadIndex();
            return Give(NewPageObject(m_doc, pages()[index]), page);
        });
    }
    HRESULT InsertPageCopy(IPageBase* page, IPageBase** copy) override {
        return Guard("Mail.InsertPageCopy", [&] {
            if (!ClearOut(copy)) return BadPointer();
            // The original may be a page of any mail of this document; the copy is appended to the
            // end of this mail, not placed next to the original.
            const auto original = PageOf(page, *m_doc);
            if (!original) return Fail(E_INVALIDARG, u"The page is not a page of this document");
            // The copy constructor shares the original's ContentRef objects. The loop below
            // replaces each with a copy of its own, so edits to the copy's references leave the
            // original alone.
            auto added = std::make_shared<Page>(*original);
            added->id = m_doc->NewId();
            // When the ids are used up, nothing has been added yet, so the mail is unchanged.
            if (added->id == 0) return NoId();
            for (auto& ref : added->contents) ref = std::make_shared<ContentRef>(*ref);
            pages().push_back(added);
            return Give(NewPageObject(m_doc, std::move(added)), copy);
        });
    }
    HRESULT AddPage(MAILPAGETYPE kind, IPageBase** page) override {
        return Guard("Mail.AddPage", [&] {
            if (!ClearOut(page)) return BadPointer();
            auto added = std::make_shared<Page>();
            added->id = m_doc->NewId();
            if (added->id == 0) return NoId();
            added->kind = kind;
            pages().push_back(added);
            return Give(NewPageObject(m_doc, std::move(added)), page);
        });
    }
    HRESULT MovePage(LONG from, LONG to) override {
        return Guard("Mail.MovePage", [&] {
            if (!InRange(from, pages().size()) || !InRange(to, pages().size())) return BadIndex();
            MoveItem(pages(), from, to);
            return S_OK;
        });
    }
    HRESULT DeletePageById(ULONG id) override {
        return Guard("Mail.DeletePageById", [&] {
            const auto it = FindId(id);
            if (it == pages().end()) return Fail(VQD_E_NOTFOUND, u"No page has this id");
            pages().erase(it);
            return S_OK;
        });
    }
    HRESULT DeletePageNumber(LONG number) override {
        return Guard("Mail.DeletePageNumber", [&] {
            // number counts from 1, so number 1 is pages()[0] and number 3 erases pages()[2].
            if (!InRange(number - 1, pages().size())) return BadIndex();
            pages().erase(pages().begin() + (number - 1));
            return S_OK;
        });
    }
    HRESULT IndexOfPage(ULONG id, LONG* index) override {
        return Guard("Mail.IndexOfPage", [&] {
            if (index == nullptr) return BadPointer();
            const auto it = FindId(id);
            if (it == pages().end()) return Fail(VQD_E_NOTFOUND, u"No page has this id");
            *index = CountOf(it - pages().begin());
            return S_OK;
        });
    }
    HRESULT GetPageCount(LONG* count) override {
        return Guard("Mail.GetPageCount", [&] {
            if (count == nullptr) return BadPointer();
            *count = CountOf(pages().size());
            return S_OK;
        });
    }
    HRESULT DeleteEnclosurePages() override {
        return Guard("Mail.DeleteEnclosurePages",
                     [&] { return DeleteKind(MAILPAGETYPE_ENCLOSURE); });
    }
    HRESULT DeleteEnvelopePages() override {
        return Guard("Mail.DeleteEnvelopePages", [&] { return DeleteKind(MAILPAGETYPE_ENVELOPE); });
    }

private:
    PageList& pages() { return m_mail->pages; }
    // The page with an id, looked for first next to where the last search
    // ended (a caller walking the pages in either direction finds each
    // there), then from the first page on; end() when none has it.
    PageList::iterator FindId(ULONG id) {
        // For example, 20 pages with searchFrom 10 give a first look over positions 2 to 18
        // (nearTo is 19). If the id is not there, index equals nearTo and the whole list is
        // searched. searchFrom is clamped because pages may have been deleted since it was stored.
        const std::size_t count = pages().size();
        const std::size_t last = std::min(m_mail->searchFrom, count);
        const std::size_t nearTo = std::min(count, last + kNearPages + 1);
        std::size_t index = FindIdIn(id, last > kNearPages ? last - kNearPages : 0, nearTo);
        if (index == nearTo) index = FindIdIn(id, 0, count);
        // With no pages, both searches cover nothing and return 0, which equals count and gives
        // end().
        if (index == count) return pages().end();
        // searchFrom is stored in the Mail, so every wrapper on the same mail shares it. It
        // changes only when a page is found.
        m_mail->searchFrom = index;
        return pages().begin() + static_cast<std::ptrdiff_t>(index);
    }
    // The first position of [from, to) whose page has an id; to when none.
    std::size_t FindIdIn(ULONG id, std::size_t from, std::size_t to) {
        const auto begin = pages().begin();
        const auto found = std::find_if(begin + static_cast<std::ptrdiff_t>(from),
                                        begin + static_cast<std::ptrdiff_t>(to),
                                        [id](const auto& page) { return page->id == id; });
        return static_cast<std::size_t>(found - begin);
    }
    // How far either side of the last page found the first look goes.
    static constexpr std::size_t kNearPages = 8;

    HRESULT DeleteKind(MAILPAGETYPE kind) {
        PageList& list = pages();
        // Removes every page of the kind and succeeds even when none match.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [kind](const auto& page) { return page->kind == kind; }),
                   list.end());
        return S_OK;
    }
    static HRESULT NoId() { return Fail(E_FAIL, u"The document has used up its ids"); }

    DocumentPtr m_doc;
    std::shared_ptr<Mail> m_mail;
};

class MailListObject final : public ComObject<IMailList> {
public:
    explicit MailListObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT GetMail(LONG index, IMail** mail) override {
        return Guard("MailList.GetMail", [&] {
            if (!ClearOut(mail)) return BadPointer();
            if (!InRange(index, mails().size())) return BadIndex();
            return Give(NewMailObject(m_doc, mails()[index]), mail);
        });
    }
    HRESULT AddMail(IMail** mail) override {
        return Guard("MailList.AddMail", [&] {
            if (!ClearOut(mail)) return BadPointer();
            // The number of mails is capped at kMaxMails, and reaching the cap is reported as
            // E_OUTOFMEMORY.
            if (mails().size() >= static_cast<std::size_t>(kMaxMails)) {
                return Fail(E_OUTOFMEMORY, u"The document holds the most mails it can");
            }
            // A new mail starts with no pages.
            auto added = std::make_shared<Mail>();
            mails().push_back(added);
            return Give(NewMailObject(m_doc, std::move(added)), mail);
        });
    }
    HRESULT DeleteMail(LONG index) override {
        return Guard("MailList.DeleteMail", [&] {
            if (!InRange(index, mails().size())) return BadIndex();
            mails().erase(mails().begin() + index);
            return S_OK;
        });
    }
    HRESULT DeleteAllMails() override {
        return Guard("MailList.DeleteAllMails", [&] {
            mails().clear();
            return S_OK;
        });
    }
    HRESULT MoveMail(LONG from, LONG to) override {
        return Guard("MailList.MoveMail", [&] {
            if (!InRange(from, mails().size()) || !InRange(to, mails().size())) return BadIndex();
            MoveItem(mails(), from, to);
            return S_OK;
        });
    }
    HRESULT IndexOfMail(IMail* mail, LONG* index) override {
        return Guard("MailList.IndexOfMail", [&] {
            if (index == nullptr) return BadPointer();
            // MailOf rejects null, foreign implementations and mails of other documents. A mail of
            // this document that was already deleted from the list is still alive in its wrapper,
            // so it gets VQD_E_NOTFOUND instead.
            const auto node = MailOf(mail, *m_doc);
            if (!node) return Fail(E_INVALIDARG, u"The mail is not a mail of this document");
            // Mails are compared by shared_ptr identity, not by content.
            const auto it = std::find(mails().begin(), mails().end(), node);
            if (it == mails().end()) return Fail(VQD_E_NOTFOUND, u"The mail is not in the list");
            *index = CountOf(it - mails().begin());
            return S_OK;
        });
    }
    HRESULT GetCount(LONG* count) override {
        return Guard("MailList.GetCount", [&] {
            if (count == nullptr) return BadPointer();
            *count = CountOf(mails().size());
            return S_OK;
        });
    }
    HRESULT GetEnclosureTray(LONG pageNumber, ITrayEntry** entry) override {
        return Guard("MailList.GetEnclosureTray", [&] {
            if (!ClearOut(entry)) return BadPointer();
            const auto it = m_doc->trays.find(pageNumber);
            // A page with no entry reads as number 0 with INPUTTRAY_AUTO, so number 0 marks the
            // default rather than a stored entry.
            if (it == m_doc->trays.end())
                return Give(new TrayEntryObject(0, INPUTTRAY_AUTO), entry);
            return Give(new TrayEntryObject(it->first, it->second), entry);
        });
    }
    HRESULT SetEnclosureTray(LONG pageNumber, INPUTTRAY tray) override {
        return Guard("MailList.SetEnclosureTray", [&] {
            if (pageNumber < 1) return Fail(E_INVALIDARG, u"Enclosure page numbers start at 1");
            // An existing entry for the page is overwritten.
            m_doc->trays[pageNumber] = tray;
            return S_OK;
        });
    }
    HRESULT DeleteTraysAbove(LONG maxPage) override {
        return Guard("MailList.DeleteTraysAbove", [&] {
            // Removes every key above maxPage. With entries for pages 1, 3 and 5, maxPage 3
            // removes only page 5; maxPage 0 removes them all.
            m_doc->trays.erase(m_doc->trays.upper_bound(maxPage), m_doc->trays.end());
            return S_OK;
        });
    }
    HRESULT GetTotalPageCount(VARIANT_BOOL duplex, LONG* count) override {
        return Guard("MailList.GetTotalPageCount", [&] {
            if (count == nullptr) return BadPointer();
            // The sum is kept in long long so that an overflow can be caught before narrowing to
            // LONG.
            long long total = 0;
            for (const auto& mail : mails()) {
                const auto pages = static_cast<long long>(mail->pages.size());
                // Any value other than VARIANT_FALSE counts as duplex, which rounds each mail up
                // to an even page count. Mails of 3, 2 and 0 pages give 6 in duplex and 5 in
                // simplex.
                total += duplex != VARIANT_FALSE ? pages + pages % 2 : pages;
            }
            if (total > 0x7FFFFFFF) return Fail(E_FAIL, u"The page count does not fit");
            *count = static_cast<LONG>(total);
            return S_OK;
        });
    }

private:
    Devector<std::shared_ptr<Mail>>& mails() { return m_doc->mails; }
    DocumentPtr m_doc;
};

}  // namespace

IMail* NewMailObject(DocumentPtr doc, std::shared_ptr<Mail> mail) {
    return new MailObject(std::move(doc), std::move(mail));
}
IMailList* NewMailListObject(DocumentPtr doc) {
    return new MailListObject(std::move(doc));
}

// Gives null for a null pointer, an object this library did not make, or a mail wrapper of another
// document, where documents are compared by address.
std::shared_ptr<Mail> MailOf(IMail* mail, const Document& doc) {
    const auto* object = dynamic_cast<MailObject*>(mail);
    if (object == nullptr || &object->doc() != &doc) return nullptr;
    return object->mail();
}

}  // namespace vqd
