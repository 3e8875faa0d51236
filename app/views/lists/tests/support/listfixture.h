// A set-up document of one mail for the list tests: simplex, enclosure
// pages 1 to 4 and envelope page 20; or duplex, enclosure pages 1 to 3, a
// blank back side and envelope page 20 (rows: 1|2, 3|blank, 20|empty).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docfixture.h"
#include "views/navlist.h"
#include "views/thumbnail.h"
#include "win32/msgbox.h"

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
        m_doc->StateForTests().m_bSetUp = TRUE;
        m_doc->MailRun().StateForTests().m_bMailsSplit = TRUE;
        m_doc->MailRun().StateForTests().m_nMailCount = 1;
        m_doc->MailRun().StateForTests().m_nCurrentMail = 1;
    }

    // Mails of these enclosure pages and an envelope page each (20 + mail);
    // the enclosure page list holds the first mail's.
    void Simplex(std::initializer_list<UINT> enclosures = {1, 2, 3, 4}, int mails = 1) {
        m_doc->PagesForTests().m_bDuplex = FALSE;
        m_doc->PagesForTests().ClearGroups();
        m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).clear();
        for (int mail = 0; mail < mails; ++mail) {
            PageList& group = m_doc->PagesForTests().AddGroup();
            for (UINT id : enclosures) {
                group.push_back(Page(id, MAILPAGETYPE_ENCLOSURE, mail));
                if (mail == 0)
                    m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).push_back(group.back());
            }
            group.push_back(
                Page(kEnvelopeId + static_cast<UINT>(mail), MAILPAGETYPE_ENVELOPE, mail));
        }
        m_doc->MailRun().StateForTests().m_nMailCount = mails;
    }

    void Duplex() {
        Simplex({1, 2, 3});
        m_doc->PagesForTests().m_bDuplex = TRUE;
        PageList& group = m_doc->PagesForTests().GetGroup(0);
        group.insert(std::prev(group.end()), Page(3, MAILPAGETYPE_BLANKSIDE));
    }

    // The centre of displayed page n's cell, moved by dx and dy.
    POINT At(int n, int dx = 0, int dy = 0) const {
        if (m_doc->Pages().m_bDuplex == FALSE) return {90 + dx, (n - 1) * 150 + 75 + dy};
        const int row = (n - 1) / 2;
        return {(n % 2 == 1 ? 92 : 197) + dx, kDuplexHeader + row * 150 + 75 + dy};
    }
};

// Answers the thumbnail view's dialogs as scripted and records what the
// commands showed.
class FakeThumbnailUi final : public IThumbnailUi {
public:
    IMessageBox& Messages() override { return m_messages; }
    bool AskOkCancel(UINT textId, bool) override {
        questions.push_back(textId);
        return answerOk;
    }
    bool AskMoveTo(int limit, int& number) override { return Answer(limit, number); }
    bool AskAddTo(int limit, int& number) override { return Answer(limit, number); }
    bool AskVmAdd(int& choice) override { return Choose(choice); }
    bool AskVmDelete(int& choice) override { return Choose(choice); }
    bool ChooseImportFile(std::u16string& path) override {
        path = file;
        return !file.empty();
    }
    void ShowPage(bool envelopePage, int number) override {
        shown.emplace_back(envelopePage, number);
    }
    void ResetRibbon() override { ++ribbonResets; }

    std::vector<std::pair<int, bool>> errors;
    std::vector<UINT> questions;
    bool answerOk = true;
    std::optional<int> number;  // none: the dialog is cancelled
    int limitAsked = 0;
    std::optional<int> choice;
    int presetChoice = -1;
    std::u16string file;  // empty: the dialog is cancelled
    std::vector<std::pair<bool, int>> shown;
    int ribbonResets = 0;

private:
    // The error boxes: (code, warning icon) in order.
    class ErrorBoxes final : public IMessageBox {
    public:
        explicit ErrorBoxes(std::vector<std::pair<int, bool>>& errors) : m_errors(errors) {}
        int ShowErrorMessage(int /*category*/, int code) override {
            m_errors.emplace_back(code, false);
            return IDOK;
        }
        int ShowWarningMessage(int /*category*/, int code) override {
            m_errors.emplace_back(code, true);
            return IDOK;
        }
        IMessageBox::Answer AskYesNoCancel(UINT /*textId*/) override {
            return IMessageBox::Answer::Cancel;
        }
        int ShowText(const std::u16string& /*text*/, UINT /*style*/) override { return IDCANCEL; }

    private:
        std::vector<std::pair<int, bool>>& m_errors;
    };

    ErrorBoxes m_messages{errors};

    bool Answer(int limit, int& value) {
        limitAsked = limit;
        if (number) value = *number;
        return number.has_value();
    }
    bool Choose(int& value) {
        presetChoice = value;
        if (choice) value = *choice;
        return choice.has_value();
    }
};

}  // namespace doc_test
