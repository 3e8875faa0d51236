// The document's flows against the invoker over the fake platform.
#include "document/fennocdoc.h"

#include <gtest/gtest.h>
#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "docfixture.h"
#include "document/appresources.h"
#include "document/marks.h"
#include "fakeplatform.h"
#include "piececore/caughterror.h"
#include "spooler/printer.h"
#include "testsupport/fakewindow.h"
#include "testsupport/printer_env.h"
#include "testsupport/spooler_listing.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"
#include "win32/unique_fd.h"

namespace doc_test {
namespace {

// A file that cannot be opened changes nothing in the document, also when
// it is chosen again.
TEST_F(DocumentTest, OpenOfAFileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    const std::string present = m_temp.path().string() + "/locked.vqd";
    WriteAll(present, "package");
    const win32::UniqueFd holder(::open(present.c_str(), O_RDONLY));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    const struct {
        std::string path;
        int error;
    } cases[] = {{m_temp.path().string() + "/missing.vqd", ERR_FILE_NOT_FOUND},
                 {present, ERR_FILE_IN_USE}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        m_doc->PagesForTests().GetPageList(PAGELIST_ALL).assign(2, PAGEINFO{});
        m_doc->SetModifiedFlag(FALSE);
        m_messages.errors.clear();
        fakeplatform::Reset();
        EXPECT_EQ(m_doc->OnOpenDocument(win32::FromLinuxPath(row.path)), FALSE);
        EXPECT_EQ(m_doc->OnOpenDocument(win32::FromLinuxPath(row.path)), FALSE);
        EXPECT_EQ(m_messages.errors,
                  (std::vector<std::pair<int, int>>{{0, row.error}, {0, row.error}}));
        EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ALL).size(), 2u);
        EXPECT_EQ(m_doc->IsModified(), FALSE);
        EXPECT_TRUE(fakeplatform::CallsOf("DeleteEnclosurePageTrayMoreThanMaxPage").empty());
        EXPECT_EQ(m_progress.runs, 0);
    }
}

// The file the package holds (saved or opened last) is locked by this
// program: it opens again by any of its names without the in-use test,
// also once the document was reset; once an empty package took the
// package's place, a lock on it is another program's.
TEST_F(DocumentTest, TheFileThePackageHoldsOpensAgainWhileLocked) {
    const std::u16string path = PackageFile();
    const std::string linuxPath = win32::ToLinuxPath(path);
    // The lock the package library takes on the file it saved.
    const win32::UniqueFd holder(::open(linuxPath.c_str(), O_RDONLY));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    m_frame.promptAnswer = path;
    FAKE_RESULT(SavePackage, true);
    ASSERT_EQ(m_doc->DoSave(u"", TRUE), TRUE);
    m_doc->ResetDocument();
    const std::string otherName = m_temp.path().string() + "/./a.vqd";
    for (const std::u16string& name : {path, win32::FromLinuxPath(otherName)}) {
        EXPECT_EQ(m_doc->OnOpenDocument(name), TRUE);
    }
    EXPECT_EQ(m_messages.errors, (std::vector<std::pair<int, int>>{}));
    EXPECT_TRUE(m_doc->GetRememberedPackagePath().empty());
    m_doc->CreateEmptyPackage();
    EXPECT_EQ(m_doc->OnOpenDocument(path), FALSE);
    EXPECT_EQ(m_messages.errors, (std::vector<std::pair<int, int>>{{0, ERR_FILE_IN_USE}}));
}

// A package just opened has nothing to save, whatever the document held.
TEST_F(DocumentTest, OpenRebuildsTheDocumentAndTellsTheViews) {
    const std::u16string path = PackageFile();
    m_doc->SetModifiedFlag();
    ASSERT_EQ(m_doc->OnOpenDocument(path), TRUE);
    EXPECT_EQ(m_doc->IsModified(), FALSE);
    EXPECT_EQ(m_views.hints,
              (std::vector<UPDATEHINT>{HINT_DESELECT_ALL, HINT_BEGIN_LAYOUT, HINT_PAPER_CHANGED,
                                       HINT_CONTENT_LOADED, HINT_DESELECT_ALL, HINT_DOCUMENT_OPENED,
                                       HINT_TITLE_CHANGED}));
    EXPECT_EQ(fakeplatform::CallsOf("OpenPackage").at(0).args.at(0), fakeplatform::Value(path));
    EXPECT_EQ(m_doc->State().m_bSetUp, TRUE);
    EXPECT_EQ(m_doc->GetPathName(), path);
    EXPECT_EQ(m_doc->GetTitle(), u"a.vqd");
    EXPECT_EQ(m_doc->GetRememberedPackagePath(), path);
    ASSERT_EQ(m_views.contents.size(), 1u);
    EXPECT_EQ(m_views.contents[0].pattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    EXPECT_FALSE(m_views.contents[0].mailsSplit);
    EXPECT_EQ(m_doc->GetWindowText().rfind(u"a.vqd - ", 0), 0u);
    EXPECT_TRUE(m_messages.errors.empty());
}

// The trays of envelopes and enclosures and the enclosures' media are the
// package's once it is open, each read for its own kind of page.
TEST_F(DocumentTest, OpenReadsTheTraysAndTheMediaOfThePackage) {
    FAKE_ON_CALL(GetMailInputTray, [](PackageHandle, MAILPAGETYPE kind, INPUTTRAY* tray) {
        *tray = static_cast<INPUTTRAY>(kind == MAILPAGETYPE_ENVELOPE ? 7 : 3);
        return true;
    });
    FAKE_ON_CALL(GetMediaType, [](PackageHandle, MAILPAGETYPE kind, MEDIATYPE* media) {
        *media = static_cast<MEDIATYPE>(kind == MAILPAGETYPE_ENCLOSURE ? 5 : 9);
        return true;
    });
    ASSERT_EQ(m_doc->OnOpenDocument(PackageFile()), TRUE);
    EXPECT_EQ(m_doc->State().m_nEnvelopeTray, 7);
    EXPECT_EQ(m_doc->State().m_nEnclosureTray, 3);
    EXPECT_EQ(m_doc->State().m_nMediaType, 5);
}

// An open starts from the new package alone: nothing of the package before
// (its mail groups, pages, address list) stays.
TEST_F(DocumentTest, OpenKeepsNothingOfThePackageBefore) {
    for (int g = 0; g < 3; ++g) m_doc->PagesForTests().AddGroup().push_back(PAGEINFO{});
    m_doc->MailRun().StateForTests().m_nMailCount = 3;
    m_doc->MailRun().StateForTests().m_nCurrentMail = 2;
    m_doc->PagesForTests().GetPageList(PAGELIST_FORMIMAGE).push_back(PAGEINFO{});
    m_doc->Addresses().ListForTests().SetHeaderCell(1, u"Name");
    m_doc->Addresses().ListForTests().AppendRow();
    ASSERT_EQ(m_doc->OnOpenDocument(PackageFile()), TRUE);
    EXPECT_EQ(m_doc->Pages().GetGroupCount(), 0u);
    EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, 0);
    EXPECT_EQ(m_doc->MailRun().State().m_nCurrentMail, 1);
    EXPECT_TRUE(m_doc->PagesForTests().GetPageList(PAGELIST_FORMIMAGE).empty());
    EXPECT_EQ(m_doc->Addresses().ListForTests().GetRowCount(), 0u);
}

// The views learn of the close with the package gone: the document is no
// longer set up, so none of them asks for its pages again.
TEST_F(DocumentTest, ClosingTellsTheViewsOnceThePackageIsGone) {
    ASSERT_EQ(m_doc->OnOpenDocument(PackageFile()), TRUE);
    std::vector<BOOL> setUpAtClose;
    m_views.onHint = [this, &setUpAtClose](UPDATEHINT hint) {
        if (hint != HINT_DOCUMENT_CLOSED) return;
        setUpAtClose.push_back(m_doc->State().m_bSetUp);
        EXPECT_EQ(fakeplatform::CallsOf("ClosePackage").size(), 1u);
    };
    m_doc->OnCloseDocument();
    EXPECT_EQ(setUpAtClose, std::vector<BOOL>{FALSE});
}

// A printer chosen is written to the profile at once, so that an
// application ended without its window closed starts on it again; closing
// writes the profile back once more. Each time in key order, each value
// under its own key: the enclosure sheet limit the printer choice gave as
// key 6.
TEST_F(DocumentTest, ChoosingAPrinterAndClosingWriteTheProfile) {
    FAKE_RESULT(Set_AppProfileString, true);
    const APPPROFILEINFO before = m_doc->Printing().GetAppProfile();
    const auto written = [] {
        std::vector<std::pair<long long, fakeplatform::Value>> keys;
        for (const fakeplatform::Call& call : fakeplatform::CallsOf("Set_AppProfileString")) {
            keys.emplace_back(std::get<long long>(call.args.at(0)), call.args.at(1));
        }
        return keys;
    };
    ASSERT_TRUE(written().empty());
    m_doc->Printing().ChoosePrinter({u"printer 2", before.driverName, 1, 9}, nullptr);
    const APPPROFILEINFO& profile = m_doc->Printing().GetAppProfile();
    ASSERT_EQ(profile.maxEnclosurePages, 9);
    const auto number = [](int value) { return fakeplatform::Value(win32::Format(u"%d", value)); };
    const std::vector<std::pair<long long, fakeplatform::Value>> keys{
        {APPPROFILE_LENGTHUNIT, number(1)},
        {APPPROFILE_ENVELOP_TRAY, number(profile.envelopeTray)},
        {APPPROFILE_ENCLOSURE_TRAY, number(profile.enclosureTray)},
        {APPPROFILE_ENCLOSURE_MEDIA, number(profile.enclosureMedia)},
        {APPPROFILE_PRINTERNAME, fakeplatform::Value(std::u16string(u"printer 2"))},
        {APPPROFILE_DRIVERNAME, fakeplatform::Value(before.driverName)},
        {APPPROFILE_MAX_ENCLOSURE_NUM, fakeplatform::Value(std::u16string(u"9"))}};
    EXPECT_EQ(written(), keys);
    m_doc->OnCloseDocument();
    std::vector<std::pair<long long, fakeplatform::Value>> twice = keys;
    twice.insert(twice.end(), keys.begin(), keys.end());
    EXPECT_EQ(written(), twice);
}

// A profile file that refuses a write is not asked again: the one refusal
// is all that is reported.
TEST_F(DocumentTest, AProfileThatRefusesAWriteIsAskedOnce) {
    FAKE_RESULT(Set_AppProfileString, false);
    m_doc->Printing().ChoosePrinter({u"printer 2", u"driver 2", 0, 4}, nullptr);
    EXPECT_EQ(fakeplatform::CallsOf("Set_AppProfileString").size(), 1u);
}

// The failures after the package was opened reset the document: nothing
// of the document before stays, neither its layout values nor its marks,
// region frames and the view's selection of them.
TEST_F(DocumentTest, FailedOpenResetsTheDocument) {
    struct Row {
        const char* name;
        void (*arrange)();
        std::vector<std::pair<int, int>> shown;
    };
    const Row rows[] = {
        {"open job fails",
         [] {
             FAKE_RESULT(OpenPackage, nullptr);
             fakeplatform::SetError(7, 5);
         },
         {{7, 5}}},
        {"envelope paper 262",
         [] {
             FAKE_ON_CALL(GetPageSize, [](PackageHandle, MAILPAGETYPE, PAPERSIZE* size) {
                 size->code = static_cast<PAPERSIZETYPE>(262);
                 return true;
             });
         },
         {{0, ERR_UNSUPPORTED_FILE}}},
        {"five enclosure pages over a limit of four",
         [] {
             FAKE_RESULT(GetMailCount, 1);
             FAKE_RESULT(GetMailPageCount, 5);
             FAKE_ON_CALL(CreatePageAttributeObj, [](PackageHandle, UINT number) {
                 return reinterpret_cast<PageAttributeObj*>(static_cast<std::uintptr_t>(number));
             });
             FAKE_ON_CALL(GetPageAttributeM, [](PageAttributeObj* object, UINT& id, int& value,
                                                MAILPAGETYPE& kind, int&) {
                 id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(object));
                 value = 0;
                 kind = MAILPAGETYPE_ENCLOSURE;
                 return true;
             });
         },
         {{0, ERR_TOO_MANY_ENCLOSURES}}},
        {"unknown pattern",
         [] {
             FAKE_ON_CALL(GetDocPattern, [](PackageHandle, DOCPATTERNTYPE* pattern) {
                 *pattern = static_cast<DOCPATTERNTYPE>(7);
                 return true;
             });
         },
         {}},
        // A package that counts more mails than memory holds, whose pages
        // cannot be had: the read ends the open, the application goes on.
        {"the page read runs out of memory",
         [] {
             FAKE_RESULT(GetMailCount, std::numeric_limits<int>::max());
             FAKE_ON_CALL(GetMailPageCount, [](int mail) -> int {
                 if (mail == 2) throw std::bad_alloc();
                 return 0;
             });
         },
         {{ERRCAT_SYSTEM, ENOMEM}}},
        {"the page read fails otherwise",
         [] {
             FAKE_RESULT(GetMailCount, 1);
             FAKE_ON_CALL(GetMailPageCount, [](int) -> int { throw std::runtime_error("bad"); });
         },
         {{ERRCAT_INTERNAL, ERRINT_UNEXPECTED}}},
    };
    // The profile is read before a row stages the platform's error.
    m_doc->Printing().GetAppProfile();
    // While a box waits for the user, a job on another thread can take the
    // run lock (joined after the open, where a held lock has let it go).
    std::thread job;
    bool jobRanWhileShown = false;
    m_messages.whileShown = [&] {
        auto ran = std::make_shared<std::promise<void>>();
        std::future<void> done = ran->get_future();
        job = std::thread(
            [ran] { CZT7Invoker::GetInstanse()->RunAlone([&ran] { ran->set_value(); }); });
        jobRanWhileShown = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::u16string path = PackageFile();
        row.arrange();
        m_messages.errors.clear();
        m_views.hints.clear();
        m_doc->StateForTests().m_dSpineWidth = 3.5;
        m_doc->StateForTests().m_layoutBlock.paperCode = 9;
        m_doc->SetEditMode(EDITMODE_FRONT);
        FAKE_RESULT(AddGraphicsObject, true);
        CDrawObj* mark = m_doc->MarkSet().AddDrawObject(std::make_unique<CDrawAddressMark>());
        ASSERT_NE(mark, nullptr);
        m_doc->MarkSet().SelectMark(*mark);
        m_doc->MarkSet().AddRegionFrame(REGIONTYPE_FRONT, {0, 0, 10, 10}, true);
        jobRanWhileShown = false;
        EXPECT_EQ(m_doc->OnOpenDocument(path), FALSE);
        if (job.joinable()) job.join();
        EXPECT_EQ(m_messages.errors, row.shown);
        EXPECT_EQ(jobRanWhileShown, !row.shown.empty()) << "a job waited for the error box";
        EXPECT_TRUE(m_doc->MarkSet().GetMarks().empty());
        EXPECT_TRUE(m_doc->MarkSet().GetRegionObjects().empty());
        EXPECT_TRUE(m_doc->MarkSet().SelectedMarks().empty());
        EXPECT_TRUE(m_doc->MarkSet().SelectedFrames().empty());
        EXPECT_EQ(m_doc->State().m_dSpineWidth, 0);
        EXPECT_EQ(m_doc->State().m_layoutBlock.paperCode, 0);
        EXPECT_EQ(m_doc->State().m_bSetUp, FALSE);
        EXPECT_EQ(m_doc->IsModified(), FALSE);
        EXPECT_TRUE(m_doc->GetPathName().empty());
        ASSERT_FALSE(m_views.hints.empty());
        EXPECT_EQ(m_views.hints.back(), HINT_DOCUMENT_CLOSED);
        m_doc->RememberPackagePath(u"");
    }
    // Nothing of a failed read stays behind: the next open reads its pages.
    fakeplatform::Reset();
    m_messages.errors.clear();
    EXPECT_EQ(m_doc->OnOpenDocument(PackageFile()), TRUE);
    EXPECT_TRUE(m_messages.errors.empty());
}

// A variable-mail package's pattern says which extra parts its mails have;
// a value the patterns do not name (a damaged package) has none.
// Only a Japanese interface keeps packages to the Japanese envelope sheet.
TEST_F(DocumentTest, AnyEnvelopePaperOpensUnderAnInterfaceThatIsNotJapanese) {
    const std::u16string path = PackageFile();
    FAKE_ON_CALL(GetPageSize, [](PackageHandle, MAILPAGETYPE, PAPERSIZE* size) {
        size->code = static_cast<PAPERSIZETYPE>(262);
        return true;
    });
    fennoc::SetJapaneseUI(false);
    EXPECT_EQ(m_doc->OnOpenDocument(path), TRUE);
    fennoc::SetJapaneseUI(true);
    EXPECT_TRUE(m_messages.errors.empty());
    EXPECT_EQ(m_doc->State().m_envelopePaper.code, static_cast<PAPERSIZETYPE>(262));
}

TEST_F(DocumentTest, OpenReadsTheExtraPartsOfTheVariablePattern) {
    struct Row {
        int pattern;
        BOOL head;
        BOOL tail;
    };
    const Row rows[] = {{0, FALSE, FALSE}, {1, TRUE, FALSE}, {2, FALSE, TRUE}, {3, TRUE, TRUE},
                        {4, TRUE, FALSE},  {5, FALSE, TRUE}, {6, TRUE, TRUE},  {7, TRUE, TRUE},
                        {8, TRUE, TRUE},   {9, FALSE, FALSE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        const std::u16string path = PackageFile();
        FAKE_ON_CALL(GetDocPattern, [](PackageHandle, DOCPATTERNTYPE* pattern) {
            *pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
            return true;
        });
        const int stored = row.pattern;
        FAKE_ON_CALL(GetVariablePattern, [stored](PackageHandle, VARIABLEPATTERNTYPE* pattern) {
            *pattern = static_cast<VARIABLEPATTERNTYPE>(stored);
            return true;
        });
        ASSERT_EQ(m_doc->OnOpenDocument(path), TRUE);
        EXPECT_EQ(m_doc->State().m_bVariableMail, TRUE);
        EXPECT_EQ(m_doc->MailRun().State().m_bHeadExtra, row.head);
        EXPECT_EQ(m_doc->MailRun().State().m_bTailExtra, row.tail);
    }
}

// The mail pages of an opened package are read beside the UI thread, which
// keeps handling its messages meanwhile; the lists and mails built from them
// are those of the package, to its last mail.
TEST_F(DocumentTest, OpenReadsTheMailPagesWhileTheUiThreadHandlesMessages) {
    constexpr int kMails = 2000;
    const std::u16string path = PackageFile();
    FAKE_ON_CALL(GetDocPattern, [](PackageHandle, DOCPATTERNTYPE* pattern) {
        *pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
        return true;
    });
    FAKE_RESULT(GetMailCount, kMails);
    FAKE_ON_CALL(GetMailPageCount, [](int mail) { return mail == kMails - 1 ? 4 : 3; });
    FAKE_ON_CALL(CreatePageAttributeObj, [](PackageHandle, UINT number) {
        return reinterpret_cast<PageAttributeObj*>(static_cast<std::uintptr_t>(number));
    });
    testsupport::FakeWindow window;
    std::atomic<bool> asked{false};
    std::atomic<bool> uiReads{false};
    std::atomic<bool> answered{false};
    const std::thread::id ui = std::this_thread::get_id();
    FAKE_ON_CALL(GetPageAttributeM, [&](PageAttributeObj* object, UINT& id, int& value,
                                        MAILPAGETYPE& kind, int& mail) {
        if (std::this_thread::get_id() == ui) uiReads = true;
        if (!asked.exchange(true)) {
            // The UI thread answers while the pages are still being read.
            PostMessageW(window.hwnd(), WM_APP, 0, 0);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (window.Messages(WM_APP).empty() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            answered = !window.Messages(WM_APP).empty();
        }
        const auto number = static_cast<int>(reinterpret_cast<std::uintptr_t>(object));
        const int pages = mail == kMails - 1 ? 4 : 3;
        id = static_cast<UINT>(mail * 10 + number);
        value = 0;
        kind = number == pages ? MAILPAGETYPE_ENVELOPE : MAILPAGETYPE_ENCLOSURE;
        return true;
    });
    ASSERT_EQ(m_doc->OnOpenDocument(path), TRUE);
    EXPECT_FALSE(uiReads);
    EXPECT_TRUE(answered);
    EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ALL).size(), std::size_t{kMails * 3 + 1});
    ASSERT_EQ(m_doc->Pages().GetGroupCount(), std::size_t{kMails});
    EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, kMails);
    const PageList& last = m_doc->PagesForTests().GetGroup(kMails - 1);
    ASSERT_EQ(last.size(), 4U);
    EXPECT_EQ(last.back().id, static_cast<UINT>((kMails - 1) * 10 + 4));
    EXPECT_EQ(last.back().type, MAILPAGETYPE_ENVELOPE);
    EXPECT_EQ(last.back().mail, kMails - 1);
    EXPECT_EQ(m_doc->PagesForTests().GetGroup(0).front().id, 1U);
}

// A Save As that fails leaves the file the user chose to replace intact.
TEST_F(DocumentTest, FailedSaveAsKeepsTheFileItWouldReplace) {
    const std::string target = m_temp.path().string() + "/keep.vqd";
    WriteAll(target, "the user's package");
    m_frame.promptAnswer = win32::FromLinuxPath(target);
    m_doc->SetModifiedFlag();
    FAKE_RESULT(SavePackage, false);
    fakeplatform::SetError(7, 5);
    EXPECT_EQ(m_doc->DoSave(u"", FALSE), FALSE);
    EXPECT_EQ(m_progress.hung, false);
    EXPECT_EQ(ReadAll(target), "the user's package");
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{7, 5}}));
}

TEST_F(DocumentTest, SaveAsNamesTheDocumentOnlyWhenReplacing) {
    m_frame.promptAnswer = u"/x/new.vqd";
    FAKE_RESULT(SavePackage, true);
    m_doc->SetModifiedFlag();
    EXPECT_EQ(m_doc->DoSave(u"", FALSE), TRUE);
    EXPECT_TRUE(m_doc->GetPathName().empty());
    EXPECT_EQ(m_doc->IsModified(), FALSE);
    EXPECT_EQ(m_doc->DoSave(u"", TRUE), TRUE);
    EXPECT_EQ(m_doc->GetPathName(), u"/x/new.vqd");
    EXPECT_EQ(m_doc->GetTitle(), u"new.vqd");
}

// The name a save proposes: the document's path, else, when replacing, the
// title up to its first character out of "#%;/\\" with the package extension.
TEST_F(DocumentTest, SaveProposesANameFromThePathOrTheTitle) {
    m_doc->SetTitle(u"Spring;mailing#2");
    EXPECT_EQ(m_doc->DoSave(u"", TRUE), FALSE);
    EXPECT_EQ(m_doc->DoSave(u"", FALSE), FALSE);
    EXPECT_EQ(m_doc->DoSave(u"/x/given.vqd", FALSE), FALSE);
    EXPECT_EQ(m_frame.proposedNames,
              (std::vector<std::u16string>{u"Spring.vqd", u"", u"/x/given.vqd"}));
    EXPECT_TRUE(fakeplatform::CallsOf("SavePackage").empty());
}

TEST_F(DocumentTest, SavePromptAnswers) {
    const struct {
        IMessageBox::Answer answer;
        BOOL result;
        std::size_t saves;
    } rows[] = {{IMessageBox::Answer::Cancel, FALSE, 0},
                {IMessageBox::Answer::No, TRUE, 0},
                {IMessageBox::Answer::Yes, TRUE, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        fakeplatform::Reset();
        FAKE_RESULT(SavePackage, true);
        m_frame.promptAnswer = u"/x/a.vqd";
        m_messages.answer = row.answer;
        m_doc->SetModifiedFlag();
        EXPECT_EQ(m_doc->SaveModified(), row.result);
        EXPECT_EQ(fakeplatform::CallsOf("SavePackage").size(), row.saves);
    }
}

// Yes saves a document that has a file to that file, asking no name.
TEST_F(DocumentTest, SavePromptYesSavesANamedDocumentToItsFile) {
    FAKE_RESULT(SavePackage, true);
    m_frame.promptAnswer = u"/x/named.vqd";
    ASSERT_EQ(m_doc->DoSave(u"", TRUE), TRUE);
    m_frame.proposedNames.clear();
    m_frame.promptAnswer.clear();  // a name dialog would be cancelled
    m_messages.answer = IMessageBox::Answer::Yes;
    m_doc->SetModifiedFlag();
    EXPECT_EQ(m_doc->SaveModified(), TRUE);
    EXPECT_TRUE(m_frame.proposedNames.empty());
    const std::vector<fakeplatform::Call> saves = fakeplatform::CallsOf("SavePackage");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].args.at(1), fakeplatform::Value(std::u16string(u"/x/named.vqd")));
    EXPECT_EQ(m_doc->IsModified(), FALSE);
}

// The platform writes the address CSV into this process's private folder.
TEST_F(DocumentTest, AddressesComeThroughAPrivateExchangeFile) {
    std::string written;
    FAKE_ON_CALL(GetCsvData, [&](WCHAR*& path) {
        written = win32::ToLinuxPath(path);
        WriteAll(written, "\xEF\xBB\xBFname,town\r\nA,B\r\nC,D\r\n");
        return true;
    });
    FAKE_ON_CALL(GetCsvEncode, [](STRING_CODE& code) {
        code = STRING_CODE_UTF8;
        return true;
    });
    BOOL loaded = FALSE;
    int rows = 0;
    m_doc->Addresses().LoadFromPackage(loaded, rows);
    EXPECT_EQ(loaded, TRUE) << testing::PrintToString(m_messages.errors);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(written.rfind(win32::LocationPath(win32::Location::Temp) + "/", 0), 0u) << written;
    EXPECT_NE(::access(written.c_str(), F_OK), 0) << "the exchange file stays behind";
}

// An address list the package holds that the reader refuses shows the
// reader's own message as the package opens, and no list is loaded.
TEST_F(DocumentTest, AnAddressListErrorAsThePackageOpensShowsItsOwnMessage) {
    const struct {
        const char* csv;
        int message;
    } rows[] = {
        {"\xEF\xBB\xBF\"na\r\nme\",town\r\nA,B\r\n", 153},
        {"\xEF\xBB\xBFname,town\r\nA,B,C\r\n", 154},
        {"\xEF\xBB\xBFname,town\r\n , \r\n", 155},
        {"\xEF\xBB\xBFname,town\r\n", 156},
        {"\xEF\xBB\xBFname,town\r\n\"A,B\r\n", 157},
        {"name,town\r\n\xFF\xFE,B\r\n", 158},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const std::u16string path = PackageFile();
        FAKE_ON_CALL(GetDocPattern, [](PackageHandle, DOCPATTERNTYPE* pattern) {
            *pattern = DOCPATTERNTYPE_ADDRESS_LIST;
            return true;
        });
        const std::string csv = row.csv;
        FAKE_ON_CALL(GetCsvData, [csv](WCHAR*& target) {
            WriteAll(win32::ToLinuxPath(target), csv);
            return true;
        });
        FAKE_ON_CALL(GetCsvEncode, [](STRING_CODE& code) {
            code = STRING_CODE_UTF8;
            return true;
        });
        m_messages.errors.clear();
        m_doc->OnOpenDocument(path);
        ASSERT_FALSE(m_messages.errors.empty());
        EXPECT_EQ(m_messages.errors.front(), std::make_pair(0, row.message));
        EXPECT_FALSE(m_doc->Addresses().IsFromCsv());
        EXPECT_EQ(m_doc->Addresses().GetList().GetRowCount(), 0u);
    }
}

// What the document answers the frame it holds: an address list read from
// a CSV (one made of area texts does not count), variable-mail pages (mail
// pages in no enclosure or envelope list), enclosure and envelope pages; an
// empty package leaves none of them.
TEST_F(DocumentTest, TheDocumentSaysWhatItHolds) {
    FAKE_ON_CALL(GetCsvData, [](WCHAR*& path) {
        WriteAll(win32::ToLinuxPath(path), "\xEF\xBB\xBFname,town\r\nA,B\r\n");
        return true;
    });
    FAKE_ON_CALL(GetCsvEncode, [](STRING_CODE& code) {
        code = STRING_CODE_UTF8;
        return true;
    });
    EXPECT_FALSE(m_doc->Addresses().IsFromCsv());
    BOOL loaded = FALSE;
    int rows = 0;
    m_doc->Addresses().LoadFromPackage(loaded, rows);
    ASSERT_EQ(loaded, TRUE);
    EXPECT_TRUE(m_doc->Addresses().IsFromCsv());
    m_doc->Addresses().LoadFromArea(RECT{1, 2, 3, 4});
    EXPECT_FALSE(m_doc->Addresses().IsFromCsv());
    m_doc->Addresses().LoadFromPackage(loaded, rows);
    ASSERT_TRUE(m_doc->Addresses().IsFromCsv());

    const PAGEINFO page{7, 0, {0}, {MAILPAGETYPE_UNASSIGNED}, 0};
    m_doc->PagesForTests().GetPageList(PAGELIST_ALL).assign(2, page);
    EXPECT_TRUE(m_doc->HasVariableMail());
    EXPECT_FALSE(m_doc->HasEnclosures() || m_doc->HasEnvelopes());
    m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).assign(1, page);
    EXPECT_FALSE(m_doc->HasVariableMail());
    EXPECT_TRUE(m_doc->HasEnvelopes());
    m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).clear();
    m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).assign(1, page);
    EXPECT_FALSE(m_doc->HasVariableMail());
    EXPECT_TRUE(m_doc->HasEnclosures());

    m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).assign(1, page);
    m_doc->CreateEmptyPackage();
    EXPECT_FALSE(m_doc->HasVariableMail() || m_doc->HasEnclosures() || m_doc->HasEnvelopes() ||
                 m_doc->Addresses().IsFromCsv());
    EXPECT_EQ(m_doc->Addresses().GetList().GetRowCount(), 0u);
}

// Without a printer list the task ends the dialog itself, as a failure.
TEST_F(DocumentTest, EnvelopeImageEndsWhenPrintersCannotBeListed) {
    m_doc->Printing().SetPrinterEnumerator([](PrinterList&) {
        SetLastError(5);
        return false;
    });
    EXPECT_FALSE(m_doc->Printing().PrintEnvelopeImage(ORIENTATION_PORTRAIT, u"/x", PERFORATION{}));
    EXPECT_FALSE(m_progress.hung);
    EXPECT_TRUE(fakeplatform::CallsOf("PrintEnvImage").empty());
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{ERRCAT_SYSTEM, 5}}));
}

TEST_F(DocumentTest, EnvelopeImagePrintsThroughThePdfDriversPrinter) {
    m_doc->Printing().SetPrinterEnumerator([](PrinterList& printers) {
        printers = {{u"other", u"some driver"}, {u"pdf", PDF_DRIVER_PRINTER_NAME}};
        return true;
    });
    FAKE_RESULT(PrintEnvImage, true);
    EXPECT_TRUE(m_doc->Printing().PrintEnvelopeImage(ORIENTATION_PORTRAIT, u"/x", PERFORATION{}));
    ASSERT_EQ(fakeplatform::CallsOf("PrintEnvImage").size(), 1u);
    EXPECT_EQ(fakeplatform::CallsOf("PrintEnvImage")[0].args.at(1),
              fakeplatform::Value(std::u16string(u"pdf")));
}

// The task's own list of the spooler's printers: a printer added while it is
// read leaves the list whole.
TEST_F(DocumentTest, EnvelopeImageListsThePrintersWhileOneIsAdded) {
    const testsupport::TempDir cups;
    printertest::UseNoCups(cups.path());
    printertest::WritePrintersConfig("[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\n");
    const printertest::ListingWatch watch([] {
        printertest::WritePrintersConfig(
            "[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\n"
            "[printer Added QS]\ndriver = ORVEX VELTRIM QS5250\n");
    });
    FAKE_RESULT(PrintEnvImage, true);
    EXPECT_TRUE(m_doc->Printing().PrintEnvelopeImage(ORIENTATION_PORTRAIT, u"/x", PERFORATION{}));
    printertest::RemovePrintersConfig();
    EXPECT_EQ(watch.Asks(), 1);
    EXPECT_TRUE(PostedErrors().empty());
    ASSERT_EQ(fakeplatform::CallsOf("PrintEnvImage").size(), 1u);
    EXPECT_EQ(fakeplatform::CallsOf("PrintEnvImage")[0].args.at(1),
              fakeplatform::Value(std::u16string(PDF_DRIVER_PRINTER_NAME)));
}

class DocumentMarksTest : public DocumentTest {
protected:
    // The platform gives each added mark the next id from 41.
    void StoreMarks() {
        FAKE_ON_CALL(AddGraphicsObject, [this](REGIONTYPE, GRAPHICSOBJECTATTRIBUTE* record) {
            record->id = m_nextId++;
            return true;
        });
    }
    UINT m_nextId = 41;
};

// A mark placed while the whole sheet is edited could not be kept; a placed
// mark leaves the document changed.
TEST_F(DocumentMarksTest, MarksArePlacedOnlyInRegionsThePackageKeeps) {
    StoreMarks();
    // On the whole sheet a mark is kept in the panel the tool placed it in,
    // and not placed when it has none.
    const struct {
        EDITMODE mode;
        int markRegion;
        int stored;  // 0: not placed
    } rows[] = {{EDITMODE_FRONT, 0, 2},       {EDITMODE_BACK, 0, 3},
                {EDITMODE_WHOLE_SHEET, 0, 0}, {EDITMODE_WHOLE_SHEET, 3, 3},
                {EDITMODE_WHOLE_SHEET, 4, 0}, {EDITMODE_PAGE, 2, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.mode) << " " << row.markRegion);
        fakeplatform::Reset();
        StoreMarks();
        m_doc->SetEditMode(row.mode);
        auto block = std::make_unique<CDrawAddressMark>();
        block->SetRegion(row.markRegion);
        m_doc->SetModifiedFlag(FALSE);
        CDrawObj* mark = m_doc->MarkSet().AddDrawObject(std::move(block));
        const bool placed = row.stored != 0;
        EXPECT_EQ(mark != nullptr, placed);
        // A placed mark leaves the document changed; one not placed does not.
        EXPECT_EQ(m_doc->IsModified(), placed ? TRUE : FALSE);
        const auto adds = fakeplatform::CallsOf("AddGraphicsObject");
        ASSERT_EQ(adds.size(), placed ? 1u : 0u);
        if (placed) {
            EXPECT_EQ(adds[0].args.at(0), fakeplatform::Value(row.stored));
            EXPECT_EQ(mark->GetRegion(), row.stored);
            EXPECT_NE(mark->GetObjectId(), 0u);
        }
    }
    EXPECT_EQ(m_doc->MarkSet().GetMarks().size(), 3u);
}

// A copy of a stored mark, or a mark the package refused, must not reach the
// stored one through its id.
TEST_F(DocumentMarksTest, MarksWithoutAPackageObjectSendNothing) {
    StoreMarks();
    CDrawObj* stored = m_doc->MarkSet().AddDrawObject(std::make_unique<CDrawAddressMark>());
    ASSERT_EQ(stored->GetObjectId(), 41u);
    FAKE_ON_CALL(AddGraphicsObject, [](REGIONTYPE, GRAPHICSOBJECTATTRIBUTE* record) {
        record->id = 42;  // what a failing add may leave behind
        return false;
    });
    auto copy = stored->Clone();
    copy->SetObjectId(stored->GetObjectId());  // as a record read back would carry it
    CDrawObj* refused = m_doc->MarkSet().AddDrawObject(std::move(copy));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetObjectId(), 0u);
    fakeplatform::Reset();
    m_doc->MarkSet().WriteRecord(*refused, CMarkSet::Record::Set);
    EXPECT_NE(m_doc->MarkSet().Remove(refused), nullptr);
    EXPECT_TRUE(fakeplatform::CallsOf("SetGraphicsObjectAttribute").empty());
    EXPECT_TRUE(fakeplatform::CallsOf("DeleteGraphicsObject").empty());
    m_doc->MarkSet().WriteRecord(*stored, CMarkSet::Record::Set);
    EXPECT_EQ(fakeplatform::CallsOf("SetGraphicsObjectAttribute").size(), 1u);
}

// The add operation stores a mark in its own panel and gives it the new id;
// a mark of a region the package keeps no marks of is not stored and keeps
// no id.
TEST_F(DocumentMarksTest, TheAddOperationStoresAMarkInItsPanelOnly) {
    const struct {
        int region;
        UINT id;  // 0: not stored
    } rows[] = {{REGIONTYPE_BACK, 41}, {REGIONTYPE_WHOLE_SHEET, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.region);
        fakeplatform::Reset();
        StoreMarks();
        m_nextId = 41;
        CDrawAddressMark mark;
        mark.SetRegion(row.region);
        mark.SetObjectId(7);
        m_doc->MarkSet().WriteRecord(mark, CMarkSet::Record::Add);
        EXPECT_EQ(mark.GetObjectId(), row.id);
        const auto adds = fakeplatform::CallsOf("AddGraphicsObject");
        ASSERT_EQ(adds.size(), row.id != 0 ? 1u : 0u);
        if (row.id != 0) {
            EXPECT_EQ(adds[0].args.at(0), fakeplatform::Value(row.region));
        }
    }
}

// A mark a view changed reaches the package, and leaves the document
// modified, only when it is one of the document's marks; the views are
// told either way, once.
TEST_F(DocumentMarksTest, AChangedMarkIsStoredOnlyWhenTheDocumentHasIt) {
    StoreMarks();
    CDrawObj* stored = m_doc->MarkSet().AddDrawObject(std::make_unique<CDrawAddressMark>());
    CDrawAddressMark loose;
    loose.SetObjectId(stored->GetObjectId());
    const struct {
        const char* name;
        CDrawObj* mark;
        std::size_t stores;
        BOOL modified;
    } rows[] = {{"the document's mark", stored, 1, TRUE}, {"a mark of no list", &loose, 0, FALSE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fakeplatform::Reset();
        m_doc->SetModifiedFlag(FALSE);
        m_views.hints.clear();
        m_doc->MarkSet().MarkChanged(row.mark);
        EXPECT_EQ(fakeplatform::CallsOf("SetGraphicsObjectAttribute").size(), row.stores);
        EXPECT_EQ(m_doc->IsModified(), row.modified);
        EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_OBJECT_CHANGED});
    }
}

TEST_F(DocumentMarksTest, RemovingASelectedMarkDeselectsItBeforeTheHint) {
    StoreMarks();
    CDrawObj* mark = m_doc->MarkSet().AddDrawObject(std::make_unique<CDrawAddressMark>());
    CDrawObj* other = m_doc->MarkSet().AddDrawObject(std::make_unique<CDrawAddressMark>());
    m_doc->MarkSet().SelectMark(*mark);
    m_doc->MarkSet().SelectMark(*other);
    m_views.hints.clear();
    const std::unique_ptr<CDrawObj> removed = m_doc->MarkSet().Remove(mark);
    EXPECT_EQ(removed.get(), mark);
    EXPECT_EQ(removed->IsSelected(), FALSE);
    EXPECT_EQ(m_doc->MarkSet().SelectedMarks(), std::vector<CDrawObj*>{other});
    EXPECT_EQ(m_views.hints,
              (std::vector<UPDATEHINT>{HINT_SELECTION_CHANGED, HINT_OBJECT_CHANGED}));
    EXPECT_EQ(fakeplatform::CallsOf("DeleteGraphicsObject").size(), 1u);
    EXPECT_EQ(m_doc->MarkSet().GetMarks().size(), 1u);
}

// Each object that joins or leaves the selection is marked and sent once;
// clearing ends with HINT_DESELECT_ALL. A frame counts as selected only
// while no mark is.
TEST_F(DocumentMarksTest, TheSelectionMarksAndSendsEachObjectItTakesOrLetsGo) {
    StoreMarks();
    CMarkSet& marks = m_doc->MarkSet();
    CDrawObj* mark = marks.AddDrawObject(std::make_unique<CDrawAddressMark>());
    ASSERT_NE(mark, nullptr);
    CDrawObj* frame = marks.AddRegionFrame(REGIONTYPE_FRONT, {10, 20, 30, 40}, true);
    EXPECT_EQ(frame->GetObjectId(), static_cast<UINT>(REGIONTYPE_FRONT));
    EXPECT_TRUE(marks.IsSelected(frame));
    m_views.hints.clear();
    marks.SelectMark(*mark);
    marks.SelectMark(*mark);
    EXPECT_EQ(mark->IsSelected(), TRUE);
    EXPECT_FALSE(marks.IsSelected(frame));
    EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_SELECTION_CHANGED});

    m_views.hints.clear();
    marks.ClearSelection();
    EXPECT_EQ(mark->IsSelected(), FALSE);
    EXPECT_EQ(frame->IsSelected(), FALSE);
    EXPECT_TRUE(marks.SelectedMarks().empty());
    EXPECT_TRUE(marks.SelectedFrames().empty());
    EXPECT_EQ(m_views.hints, (std::vector<UPDATEHINT>{HINT_SELECTION_CHANGED,
                                                      HINT_SELECTION_CHANGED, HINT_DESELECT_ALL}));
}

// Pages set up anew start with nothing selected.
TEST_F(DocumentMarksTest, ResetPagesLeaveNothingSelected) {
    StoreMarks();
    CMarkSet& marks = m_doc->MarkSet();
    CDrawObj* mark = marks.AddDrawObject(std::make_unique<CDrawAddressMark>());
    marks.SelectMark(*mark);
    m_doc->MailRun().ClearMailGroups();
    EXPECT_TRUE(marks.SelectedMarks().empty());
    EXPECT_EQ(mark->IsSelected(), FALSE);
    EXPECT_EQ(marks.GetMarks().size(), 1u);
}

// The ribbon's attributes reach the selected marks only; each is written
// and sent once, whatever the number of attributes. A mark sized while off
// its page is brought back onto it.
TEST_F(DocumentMarksTest, AttributesAreWrittenAndSentOncePerSelectedMark) {
    StoreMarks();
    CMarkSet& marks = m_doc->MarkSet();
    auto* chosen =
        dynamic_cast<CDrawTextBlock*>(marks.AddDrawObject(std::make_unique<CDrawAddressMark>()));
    auto* other =
        dynamic_cast<CDrawTextBlock*>(marks.AddDrawObject(std::make_unique<CDrawAddressMark>()));
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(other, nullptr);
    chosen->SetRect({100, 400, 300, 50}, FALSE);
    marks.SelectMark(*chosen);
    const auto page = [](int) { return DBLRECT{0, 0, 1000, 280}; };
    const struct {
        const char* name;
        std::vector<MarkAttribute> attributes;
        bool moved;
    } rows[] = {
        {"higher, off the page", {{MARKATTRIBUTE_HEIGHT, 150.0}}, true},
        {"bold and turned", {{MARKATTRIBUTE_BOLD, true}, {MARKATTRIBUTE_ANGLE, 90}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fakeplatform::Reset();
        // Sizes snap to 0.1 mm.
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * 96 / 25.4; });
        FAKE_ON_CALL(PIXEL96TOMM, [](double px, bool) { return px * 25.4 / 96; });
        m_views.hints.clear();
        m_doc->SetModifiedFlag(FALSE);
        EXPECT_EQ(marks.ApplyToSelection(row.attributes, page), row.moved);
        EXPECT_EQ(fakeplatform::CallsOf("SetGraphicsObjectAttribute").size(), 1u);
        EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_OBJECT_CHANGED});
        EXPECT_EQ(m_doc->IsModified(), TRUE);
        if (row.moved) {
            const DBLRECT bound = chosen->GetBoundRect();
            EXPECT_NEAR(bound.y + bound.height, 280, 1e-6);
        }
    }
    EXPECT_EQ(chosen->GetFontBlock().bold, 1);
    EXPECT_EQ(other->GetFontBlock().bold, 0);
}

// The package library's answer for an area without an image.
constexpr int kElementNotFound = static_cast<int>(0x8002802B);

// Loading reads each record into a zero-filled record of the longest kind,
// so a page number's numbering values are read from the record itself.
TEST_F(DocumentMarksTest, LoadReadsMarksAndRegionFrames) {
    FAKE_ON_CALL(GetGraphicsObjectCount,
                 [](REGIONTYPE region) { return region == REGIONTYPE_FRONT ? 1 : 0; });
    FAKE_ON_CALL(GetGraphicsObjectAttribute,
                 [](REGIONTYPE region, UINT, GRAPHICSOBJECTATTRIBUTE* record) {
                     record->id = 9;
                     record->type = GRAPHICSOBJECTTYPE_PAGENUMBER;
                     record->region = region;
                     record->width = 50;
                     record->height = 20;
                     record->text = static_cast<WCHAR*>(std::calloc(4, sizeof(WCHAR)));
                     return true;
                 });
    // Form images in the panels; the back one has no paste rectangle, and
    // the whole sheet none to ask for.
    FAKE_ON_CALL(GetFormImageId, [](REGIONTYPE region, UINT& id) {
        id = region == REGIONTYPE_WHOLE_SHEET ? 0 : 5;
        return true;
    });
    FAKE_ON_CALL(GetPasteRect, [](REGIONTYPE region, DBLRECT& rect) {
        rect = region == REGIONTYPE_FRONT ? DBLRECT{10, 20, 30, 40} : DBLRECT{5, 5, 0, 40};
        return region != REGIONTYPE_WHOLE_SHEET;
    });
    m_doc->MarkSet().Load();
    EXPECT_EQ(fakeplatform::CallsOf("GetPasteRect").size(), 2u);
    ASSERT_EQ(m_doc->MarkSet().GetMarks().size(), 1u);
    const auto* number = dynamic_cast<const CDrawPageNumber*>(m_doc->MarkSet().GetMarks()[0].get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetObjectId(), 9u);
    EXPECT_EQ(number->GetFirstNumber(), 0);
    EXPECT_EQ(number->GetThirdNumber(), 0);
    const MarkList& frames = m_doc->MarkSet().GetRegionObjects();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetRegion(), REGIONTYPE_FRONT);
    EXPECT_EQ(frames[0]->GetBoundRect().width, 30);
    EXPECT_EQ(frames[0]->IsSelected(), FALSE);
}

// A package whose envelope holds an image in the front panel alone: the
// other areas have no paste rectangle to read, and opening it says nothing
// about them.
TEST_F(DocumentMarksTest, RegionFramesAreReadOnlyForAreasWithAnImage) {
    FAKE_ON_CALL(GetFormImageId, [](REGIONTYPE region, UINT& id) {
        id = region == REGIONTYPE_FRONT ? 7 : 0;
        return true;
    });
    FAKE_ON_CALL(GetPasteRect, [](REGIONTYPE region, DBLRECT& rect) {
        if (region != REGIONTYPE_FRONT) {
            fakeplatform::SetError(ERRCAT_PACKAGE, kElementNotFound);
            return false;
        }
        rect = DBLRECT{10, 20, 30, 40};
        return true;
    });
    m_doc->MarkSet().Load();
    ASSERT_EQ(m_doc->MarkSet().GetRegionObjects().size(), 1u);
    EXPECT_EQ(m_doc->MarkSet().GetRegionObjects()[0]->GetRegion(), REGIONTYPE_FRONT);
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{}));
}

// The form image ids are read once and kept until the form images or the
// package change, so that a paint asks the platform nothing; a read that
// fails is asked again.
TEST_F(DocumentTest, FormImageIdsAreReadOnceUntilTheImagesOrThePackageChange) {
    FAKE_RESULT(GetFormImageCount, 1);
    UINT front = 7;
    bool fails = false;
    FAKE_ON_CALL(GetFormImageId, [&](REGIONTYPE region, UINT& id) {
        id = region == REGIONTYPE_FRONT ? front : 0;
        return !fails;
    });
    FAKE_ON_CALL(GetFormImageReferenceCount, [](REGIONTYPE, int& count) {
        count = 1;
        return true;
    });
    const auto reads = [] { return fakeplatform::CallsOf("GetFormImageId").size(); };
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(m_doc->GetFormImageId(REGIONTYPE_FRONT), 7u);
        EXPECT_EQ(m_doc->GetFormImageId(REGIONTYPE_BACK), 0u);
    }
    EXPECT_EQ(reads(), 2u);

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"placed",
         [&] {
             m_doc->PlaceFormImage({REGIONTYPE_FRONT, {}, {}, {}, {}});
         }},
        {"cleared", [&] { EXPECT_TRUE(m_doc->ClearFormImageArea(REGIONTYPE_FRONT)); }},
        {"new package", [&] { m_doc->CreateEmptyPackage(); }},
        {"created", [&] { m_doc->PublishForTests(HINT_DOCUMENT_CREATED); }},
        {"opened", [&] { m_doc->PublishForTests(HINT_DOCUMENT_OPENED); }},
        {"closed", [&] { m_doc->PublishForTests(HINT_DOCUMENT_CLOSED); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        ++front;
        c.change();
        const std::size_t before = reads();
        EXPECT_EQ(m_doc->GetFormImageId(REGIONTYPE_FRONT), front);
        EXPECT_EQ(m_doc->GetFormImageId(REGIONTYPE_FRONT), front);
        EXPECT_EQ(reads(), before + 1);
    }

    fails = true;
    m_doc->PublishForTests(HINT_DOCUMENT_OPENED);
    EXPECT_EQ(m_doc->GetFormImageId(REGIONTYPE_FRONT), 0u);
    fails = false;
    EXPECT_EQ(m_doc->GetFormImageId(REGIONTYPE_FRONT), front) << "a failed read was kept";
}

// One address per mail from the text of an area of its last page; a page
// without text there gives an empty address.
TEST_F(DocumentTest, AddressesFromAnAreaOfEachMailsLastPage) {
    std::vector<std::pair<long long, long long>> read;  // (page, mail)
    FAKE_ON_CALL(GetPDFTextSpecifyArea,
                 [&read](PackageHandle, UINT, UINT page, RECT, WCHAR** text, PAPERSIZETYPE,
                         int mail) -> long {
                     read.emplace_back(page, mail);
                     if (mail == 1) return -2;
                     const std::u16string value = u" Ms Example\n 1 Main Street ";
                     *text = static_cast<WCHAR*>(std::calloc(value.size() + 1, sizeof(WCHAR)));
                     std::memcpy(*text, value.data(), value.size() * sizeof(WCHAR));
                     return 1;
                 });
    FAKE_ON_CALL(GetMailPageCount, [](int mail) { return 10 + mail; });
    const struct {
        DOCPATTERNTYPE pattern;
        std::vector<std::pair<long long, long long>> read;
    } rows[] = {{DOCPATTERNTYPE_ADDRESS_LIST, {{3, 0}, {4, 1}, {2, 2}}},
                {DOCPATTERNTYPE_ENVELOPE_PAGES, {{3, 0}, {1, 1}, {1, 2}}},
                {DOCPATTERNTYPE_VARIABLE_MAIL, {{10, 0}, {11, 1}, {12, 2}}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        read.clear();
        m_doc->PagesForTests().ClearGroups();
        for (const std::size_t size : {3u, 4u, 2u}) m_doc->PagesForTests().AddGroup().resize(size);
        m_doc->StateForTests().m_nDocPattern = row.pattern;
        m_doc->Addresses().ListForTests().SetHeaderCell(2, u"left over");
        EXPECT_EQ(m_doc->Addresses().LoadFromArea(RECT{1, 2, 3, 4}), 1);
        EXPECT_EQ(read, row.read);
        const CsvLoad& list = m_doc->Addresses().ListForTests();
        EXPECT_EQ(list.GetHeader(), (std::map<int, std::u16string>{{1, u"Address 1"}}));
        ASSERT_EQ(list.GetRowCount(), 3u);
        const std::u16string cells[] = {u"Ms Example 1 Main Street", u"",
                                        u"Ms Example 1 Main Street"};
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list.GetCell(i, 1), cells[i]);
    }
    m_doc->Addresses().Clear();
    EXPECT_TRUE(m_doc->Addresses().ListForTests().GetRowCount() == 0);
    EXPECT_TRUE(m_doc->Addresses().ListForTests().GetHeader().empty());
}

}  // namespace
}  // namespace doc_test
