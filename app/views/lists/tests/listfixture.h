// A set-up document of one mail for the list tests: simplex, enclosure
// pages 1 to 4 and envelope page 20; or duplex, enclosure pages 1 to 3, a
// blank back side and envelope page 20 (rows: 1|2, 3|blank, 20|empty).
#pragma once

#include <initializer_list>
#include <vector>

#include "docfixture.h"
#include "views/navlist.h"

namespace doc_test {

constexpr UINT kEnvelopeId = 20;
constexpr int kDuplexHeader = 24;

inline PAGEINFO Page(UINT id, int type, int mail = 0) {
    return PAGEINFO{id, 0, {mail}, {type}, 0};
}

class ListDocumentTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        m_doc->m_bSetUp = TRUE;
        m_doc->m_bMailsSplit = TRUE;
        m_doc->m_nMailCount = 1;
        m_doc->m_nCurrentMail = 1;
    }

    // Mails of these enclosure pages and an envelope page each (20 + mail);
    // the enclosure page list holds the first mail's.
    void Simplex(std::initializer_list<UINT> enclosures = {1, 2, 3, 4}, int mails = 1) {
        m_doc->m_bDuplex = FALSE;
        m_doc->ClearGroups();
        m_doc->GetPageList(PAGELIST_ENCLOSURE).clear();
        for (int mail = 0; mail < mails; ++mail) {
            PageList& group = m_doc->AddGroup();
            for (UINT id : enclosures) {
                group.push_back(Page(id, MAILPAGETYPE_ENCLOSURE, mail));
                if (mail == 0) m_doc->GetPageList(PAGELIST_ENCLOSURE).push_back(group.back());
            }
            group.push_back(
                Page(kEnvelopeId + static_cast<UINT>(mail), MAILPAGETYPE_ENVELOPE, mail));
        }
        m_doc->m_nMailCount = mails;
    }

    void Duplex() {
        Simplex({1, 2, 3});
        m_doc->m_bDuplex = TRUE;
        PageList& group = m_doc->GetGroup(0);
        group.insert(std::prev(group.end()), Page(3, MAILPAGETYPE_BLANKSIDE));
    }

    // The centre of displayed page n's cell, moved by dx and dy.
    POINT At(int n, int dx = 0, int dy = 0) const {
        if (m_doc->m_bDuplex == FALSE) return {90 + dx, (n - 1) * 150 + 75 + dy};
        const int row = (n - 1) / 2;
        return {(n % 2 == 1 ? 92 : 197) + dx, kDuplexHeader + row * 150 + 75 + dy};
    }
};

// Records the list's notifications.
class RecordingParent final : public INavigationParent {
public:
    void OnNavigationNotify(const NMNAVIGATION& note) override {
        codes.push_back(note.code);
        if (note.drop != nullptr) drop = *note.drop;
    }
    void OnRightPress() override { ++rightPresses; }
    int rightPresses = 0;
    std::vector<UINT> codes;
    NAVDROPINFO drop;
};

}  // namespace doc_test
