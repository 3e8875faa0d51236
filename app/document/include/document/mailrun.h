// The document's mails and the page edits of its lists: the splits of a
// variable-mail document and their merge, the mails built from the page
// lists, whole kinds of pages imported, replaced or emptied, the head and
// tail parts of the variable pattern and the moves and deletions of the
// thumbnail list. It is the one writer of the mail state and of the mail
// groups' edits, in the package and the page lists together, and the one
// sender of their hints. UI thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "document/docchanges.h"
#include "document/docservices.h"
#include "document/pagesequence.h"

class CZT7Invoker;
struct DocumentState;

// Where the keyword of a split stands in each mail: on its first page, on
// the page before its envelope, on its envelope page.
enum KEYWORDPOSITION : int {
    KEYWORDPOSITION_FIRST_PAGE = 0,
    KEYWORDPOSITION_NEXT_PAGE = 1,
    KEYWORDPOSITION_LAST_PAGE = 2,
};

// The mails as the views and the frame read them (CMailRun::State).
struct MailRunState {
    // The mails are split and the frame navigates them.
    BOOL m_bMailsSplit = FALSE;
    // Every mail has a head part, a tail part.
    BOOL m_bHeadExtra = FALSE;
    BOOL m_bTailExtra = FALSE;
    int m_nMailCount = 0;
    int m_nCurrentMail = 1;  // from 1
    // The keyword of a split and where it stands.
    std::u16string m_strKeyword;
    KEYWORDPOSITION m_nKeywordPosition{};
};

// What the mails ask of the document that owns them.
class IMailRunHost {
public:
    // The document holds a change to save.
    virtual void MailsModified() = 0;
    // Enclosure pages allowed per mail.
    virtual int EnclosureLimit() = 0;
    // Rows of the address list.
    virtual std::size_t AddressRows() const = 0;

protected:
    ~IMailRunHost() = default;
};

class CMailRun {
public:
    // The page lists and mail groups it edits, the package queries they are
    // filled from, the document's settings it reads, the list it publishes
    // through and the services it uses; all outlive it.
    struct Parts {
        CPageSequence& pages;
        IPageSource& source;
        const DocumentState& settings;
        CDocChanges& changes;
        DocServices services;
        IMailRunHost& host;
    };
    explicit CMailRun(Parts parts) : m_parts(parts) {}
    CMailRun(const CMailRun&) = delete;
    CMailRun& operator=(const CMailRun&) = delete;

    const MailRunState& State() const noexcept { return m_state; }
    // Tests set the mails up in place.
    MailRunState& StateForTests() noexcept { return m_state; }

    // What the views and the frame choose: the keyword of a split and where
    // it stands, the mail shown (HINT_MAILS_CHANGED), whether the frame
    // navigates split mails.
    void SetKeyword(const std::u16string& keyword) { m_state.m_strKeyword = keyword; }
    void SetKeywordPosition(KEYWORDPOSITION position) { m_state.m_nKeywordPosition = position; }
    void ShowMail(int number);
    void SetMailsSplit(bool split) { m_state.m_bMailsSplit = split ? TRUE : FALSE; }

    // Mail splits of a variable-mail document. By page count: n enclosure
    // pages and an envelope page per mail; 1.
    int SplitMailsByPageCount(unsigned int n);
    // By the keyword in an area of each page: on each mail's first page,
    // on the page before its envelope, on its envelope page. 1, or the
    // error shown after the split was undone.
    int SplitMailsAtKeywordFirstPage(RECT area);
    int SplitMailsAtKeywordNextPage(RECT area);
    int SplitMailsAtKeywordLastPage(RECT area);
    // Every page back into mail 0, unassigned; with undo in the order of
    // before a split. TRUE.
    BOOL MergeAllMails(BOOL undo);
    // Mails for the common-enclosure patterns, the package unchanged: one
    // per envelope page (with every enclosure page when useEnclosures, else
    // as many as the first mail has).
    int BuildMailsFromEnvelopes(BOOL useEnclosures);
    // The mails built again after the enclosure or envelope pages changed:
    // one per address row when an address list is loaded, else one per
    // envelope page with every enclosure page; 0, the mails unchanged, while
    // there are no enclosure pages (or neither addresses nor envelopes).
    int RebuildMails();
    // The mail groups emptied, the mails merged back or forgotten:
    // HINT_RESET_PAGES.
    void ClearMailGroups();

    // A kind of page emptied in the package and the page lists; FALSE, the
    // mails unchanged, when the package refuses.
    BOOL DeleteAllMails();
    BOOL DeleteAllEnclosures();
    BOOL DeleteAllEnvelopes();
    // A document imported as the variable mails' pages, the enclosure pages
    // (at most limit) or the envelope pages; TRUE when the job succeeded.
    BOOL ImportVariableMail(const std::u16string& path);
    BOOL ImportEnclosure(const std::u16string& path, int limit);
    BOOL ImportEnvelope(const std::u16string& path);
    // Replacing imports: the new pages join the package beside the old ones,
    // which go with their PDF (every page for the variable mails) only once
    // the job succeeded; a failed job's pages are taken back, leaving the
    // package and the page lists as they were. TRUE when the job succeeded.
    BOOL ReplaceVariableMails(const std::u16string& path);
    BOOL ReplaceEnclosures(const std::u16string& path, int limit);
    BOOL ReplaceEnvelopes(const std::u16string& path);
    // The pages of a file added as enclosure pages at position (from 1) of
    // the first mail, which holds current of at most limit, the mails built
    // again; the document modified whether or not they were added. TRUE
    // when they were.
    BOOL AddEnclosurePages(const std::u16string& path, int position, int current, int limit);

    // Page edits of the thumbnail list: enclosure pages deleted, or moved
    // before a target page (-1: to the end) or to a position (from 1) of the
    // first mail, in the package and in every mail group; HINT_MAILS_CHANGED.
    void DeletePages(const UINT* ids, int count);
    void MovePages(const UINT* ids, int count, int target);
    void MovePagesTo(const UINT* ids, int count, int position);

    // The package's variable pattern.
    VARIABLEPATTERNTYPE GetVariablePattern() const;
    // The variable pattern after a head or tail part of count pages was
    // added; stored in the package.
    VARIABLEPATTERNTYPE UpdateVariablePattern(BOOL head, int count);
    // The head part (head above 0) or the tail part (tail above 0: the index
    // after the tail's last entry in a group) taken out of the package and
    // every mail group; the pattern of what remains stored.
    void DeleteVmPages(int head, int tail);
    // The pages an import added as the head or tail part of every mail (1
    // or 2) read into the mail groups; the pattern updated.
    void ReloadVariableMailPages(BOOL head, int count);
    // The pages of a file added as the head part (head) or the tail part of
    // every mail, at position of each; the document modified whether or not
    // they were added, then HINT_MAILS_CHANGED. TRUE when they were.
    BOOL AddVariableMailPages(const std::u16string& path, BOOL head, int position);
    // The pages of a mail, as the package counts them.
    int GetMailPageCount(int mail) const;

    // The package's life cycle, which the document runs. No mails, parts or
    // split, the first mail shown; then the parts of a pattern read; the
    // mail groups built from the package are the mails; a new document's
    // mails, not split, the first shown.
    void Forget();
    void TakeParts(VARIABLEPATTERNTYPE pattern);
    void TakeGroups();
    void Restart();

private:
    class Split;
    static CZT7Invoker& Package();
    int SplitMailsAtKeyword(RECT area, int mode);
    // The mail members as a package without mails of one kind has them; for
    // the variable mails also their pages, parts and groups.
    void ResetMails();
    void ResetVariableMails();
    // Runs an import task over an import record of path; reload runs after
    // a successful import.
    BOOL Import(const std::u16string& path, PROGRESSTASK task, int limit,
                void (CMailRun::*reload)());
    // Runs import, which adds pages to the package. Its success drops the
    // pages of kind (none: of every kind) that were there before, its failure
    // the pages it added; the job's result.
    BOOL ReplacePages(std::optional<MAILPAGETYPE> kind, const std::function<BOOL()>& import);
    // Count mails of every enclosure page, with the first envelope page.
    int BuildMailsByCount(unsigned int count);
    // The enclosure pages read again from the package: list 2, and in a
    // variable-mail document list 5, whose pages the keyword split walks.
    void ReloadEnclosurePages();
    void ReloadEnvelopePages();
    void ReloadMailPages();
    // The entry of id moved before the entry of target (the last one when
    // target is -1 or not in the group) in every mail group.
    void MoveInGroups(UINT id, int target);
    void EndPageEdit();
    void Hint(UPDATEHINT hint) const { m_parts.changes.Publish(hint); }
    [[nodiscard]] ScopedWaitCursor WaitCursor() const {
        return ScopedWaitCursor(m_parts.services.waitCursor);
    }

    Parts m_parts;
    MailRunState m_state;
};
