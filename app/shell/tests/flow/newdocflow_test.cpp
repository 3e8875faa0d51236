// The new-document flow over the document on the invoker and the fake
// platform, with a scripted frame: the roads the dialogs' answers take, each
// pattern built end to end, the remembered choices and the enclosure import.
#include <fcntl.h>
#include <sys/file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docfixture.h"
#include "flowframe.h"
#include "win32/unique_fd.h"

namespace flow_test {
namespace {

using shell::flow::CNewDocumentFlow;
using shell::flow::FlowEntry;
using Log = std::vector<std::string>;

void* const kImport = reinterpret_cast<void*>(0x1D0C);

// Whether another program could take the file for itself now.
bool FileIsFree(const std::u16string& path) {
    // Opens the file read-only; a failed open leaves the handle empty, so a missing file counts as
    // not free.
    const win32::UniqueFd file(::open(win32::ToLinuxPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    // A non-blocking exclusive flock fails at once when another descriptor holds a lock on the
    // file. The UniqueFd closes on return, which drops any lock this call took, so the check
    // leaves the file as it found it.
    return file && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

// The package holds one mail whose pages the test lists by kind; an
// enclosure import adds the file's pages, a delete takes its kind out. A
// job that fails late has added one page before it fails.
class FlowTest : public doc_test::DocumentTest {
protected:
    // Each test, and each case of the table-driven tests, gets a fresh document, fake platform,
    // scripted frame and flow from here.
    void SetUp() override {
        DocumentTest::SetUp();
        // Millimetres become pixels at 144 DPI for display and 96 DPI otherwise. For example, 233
        // mm of envelope paper gives 233 / 25.4 × 96 ≈ 880.6, which is the value the address-list
        // test expects for the paper width.
        FAKE_ON_CALL(MMTOPIXEL96,
                     [](double mm, bool display) { return mm / 25.4 * (display ? 144.0 : 96.0); });
        FAKE_RESULT(DeleteAllMail, true);
        FAKE_RESULT(DeleteVariableMailPDF, true);
        // The two bulk deletes take their kind out of m_kinds, so the page kinds the test lists
        // stay in step with what the flow deleted.
        FAKE_ON_CALL(DeleteAllEnclosure, [this](int) { return Remove(MAILPAGETYPE_ENCLOSURE); });
        FAKE_ON_CALL(DeleteAllEnvelopeAndPDF, [this] { return Remove(MAILPAGETYPE_ENVELOPE); });
        // CreateImportDoc always hands back the same opaque non-null handle; no test here reads
        // through it.
        FAKE_RESULT(CreateImportDoc, kImport);
        doc_test::FakeMailOfKinds(m_kinds);
        // Page ids follow the pages' places.
        FAKE_ON_CALL(DeletePagesAndPDF, [this](const UINT* ids, int count) {
            // The ids are copied and sorted from highest to lowest, so each erase removes a later
            // place first and the earlier places keep their index. With ids {101, 103}, place 2
            // goes before place 0.
            std::vector<UINT> places(ids, ids + count);
            std::sort(places.rbegin(), places.rend());
            // The id minus 101 is the page's place in m_kinds, so id 101 is the first page. An id
            // below 101 or past the end would index outside the vector.
            for (const UINT id : places) m_kinds.erase(m_kinds.begin() + (id - 101));
            return true;
        });
        // Records whether the chosen file was still locked by the flow when the import read it. A
        // late failure still appends one enclosure page before returning false, so the flow must
        // clean that page up itself. A file longer than the limit fails without adding anything.
        // Otherwise m_filePages enclosure pages are appended; the default of 3 is the enclosure
        // count the pattern tests expect.
        FAKE_ON_CALL(ImportToEnclosure, [this](void*, bool, int limit, ProgressCallback) {
            m_freeAtImport = FileIsFree(m_pdf);
            if (m_failsLate) m_kinds.push_back(MAILPAGETYPE_ENCLOSURE);
            if (m_failsLate || m_filePages > limit) return false;
            m_kinds.insert(m_kinds.end(), static_cast<std::size_t>(m_filePages),
                           MAILPAGETYPE_ENCLOSURE);
            return true;
        });
        // A small file starting with "%PDF" in the fixture's temporary folder serves as the
        // enclosure file, kept in the platform's path form for the frame's file choice.
        const std::string pdf = m_temp.path().string() + "/letters.pdf";
        doc_test::WriteAll(pdf, "%PDF");
        m_pdf = win32::FromLinuxPath(pdf);
        // The frame is built before the flow because the flow keeps references to both the frame
        // and the document.
        m_ui = std::make_unique<ScriptedFrame>(*m_doc);
        m_flow = std::make_unique<CNewDocumentFlow>(*m_ui, *m_doc);
        // Every file choice picks this file unless a test clears or replaces the list.
        m_ui->chosenFiles = {m_pdf};
    }

    // Removes every entry of the kind, however many there are, and reports success as the platform
    // delete would.
    bool Remove(MAILPAGETYPE kind) {
        std::erase(m_kinds, kind);
        return true;
    }
    // Loads the answers in order, runs the flow, then checks that every answer was used. An answer
    // left over means the flow showed fewer dialogs than the script expected.
    void Run(FlowCaller caller, FlowEntry entry, std::vector<Answer> script) {
        m_ui->script.assign(script.begin(), script.end());
        m_flow->Run(caller, entry);
        EXPECT_TRUE(m_ui->script.empty()) << m_ui->script.size() << " answers left";
    }
    // Counts the pages the document itself lists, as opposed to m_kinds, which counts what the
    // fake package holds.
    std::size_t Pages(PAGELIST list) { return m_doc->PagesForTests().GetPageList(list).size(); }

    // The kinds of the single mail's pages, in page order; page ids map onto these places starting
    // at 101.
    std::vector<MAILPAGETYPE> m_kinds;
    // The number of pages a successful enclosure import adds; an import fails when this exceeds
    // the limit it is given.
    int m_filePages = 3;
    // When set, each import appends one page and then fails.
    bool m_failsLate = false;
    std::optional<bool> m_freeAtImport;  // none: no import ran
    std::u16string m_pdf;
    std::unique_ptr<ScriptedFrame> m_ui;
    std::unique_ptr<CNewDocumentFlow> m_flow;
};

const Answer kCancel{"", IDCANCEL};

// The list and the tail after it.
template <class T>
std::vector<T> Then(std::vector<T> head, const std::vector<T>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
// The default click of -1 stands for answering OK without a click, which the keyword test relies
// on when it expects that nothing is remembered.
Answer Ok(const char* dialog, int click = -1) {
    return {dialog, IDOK, click};
}
Answer Result(const char* dialog, int result) {
    return {dialog, result};
}

// Every back and cancel of the chain, from the start or from the keyword
// window's re-entries: the dialogs shown and what the frame was asked.
TEST_F(FlowTest, EveryBackAndCancelTakesItsRoad) {
    // Every abandon of the new document ends the log with these three entries; the table below
    // joins them onto each case's own dialogs.
    const Log kAbandon{"hide", "start category", "closed"};
    // Concatenates the log parts in the order given, so a case can spell out its road as its
    // dialogs plus one or more abandons.
    auto join = [](std::initializer_list<Log> parts) {
        Log all;
        for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The shared start of the variable-mail cases: the frame hidden, the mail type and detail
    // dialogs, the import, then the settings dialog.
    const Log vmToSettings{"hide", "closed", "MailType", "DetailVm", "import vm", "Settings"};
    const std::vector<Answer> vmOk{Ok("MailType", 1), Ok("DetailVm")};
    // Each case gives its caller and entry point, the answers in order, and the exact log the
    // frame must record. Re-entries from the keyword window or a split restart log no hide and no
    // abandon.
    const struct {
        const char* name;
        FlowCaller caller;
        FlowEntry entry;
        std::vector<Answer> script;
        Log log;
    } cases[] = {
        {"mail type cancelled",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Result("MailType", IDCANCEL)},
         join({{"hide", "closed", "MailType"}, kAbandon})},
        {"open instead",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Result("MailType", dialogs::IDC_OPEN_PACKAGE_AND_CLOSE)},
         {"hide", "closed", "MailType", "open"}},
        {"variable mail back",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Ok("MailType", 1), Result("DetailVm", 1120), Result("MailType", IDCANCEL)},
         join({{"hide", "closed", "MailType", "DetailVm", "MailType"}, kAbandon})},
        {"variable mail cancelled",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Ok("MailType", 1), Result("DetailVm", IDCANCEL)},
         join({{"hide", "closed", "MailType", "DetailVm"}, kAbandon})},
        {"enclosure back abandons and asks again",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Ok("MailType"), Result("ConfirmEnclosure", 370), Result("MailType", IDCANCEL)},
         join({{"hide", "closed", "MailType", "ConfirmEnclosure"},
               kAbandon,
               {"MailType"},
               kAbandon})},
        {"enclosure cancelled",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Ok("MailType"), Result("ConfirmEnclosure", IDCANCEL)},
         join({{"hide", "closed", "MailType", "ConfirmEnclosure"}, kAbandon})},
        {"form back",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Ok("MailType"), Ok("ConfirmEnclosure"), Result("MailForm", 1119),
          Result("ConfirmEnclosure", IDCANCEL)},
         join({{"hide", "closed", "MailType", "ConfirmEnclosure", "choose file", "MailForm",
                "ConfirmEnclosure"},
               kAbandon})},
        {"envelope settings cancelled",
         FlowCaller::NewDocument,
         FlowEntry::StartOver,
         {Ok("MailType"), Ok("ConfirmEnclosure"), Ok("MailForm", 1), Result("Settings", IDCANCEL),
          Result("MailForm", IDCANCEL)},
         join({{"hide", "closed", "MailType", "ConfirmEnclosure", "choose file", "MailForm",
                "import envelopes", "Settings", "MailForm"},
               kAbandon})},
        {"variable-mail settings cancelled", FlowCaller::NewDocument, FlowEntry::StartOver,
         Then(vmOk, {Result("Settings", IDCANCEL), Result("DetailVm", IDCANCEL)}),
         join({vmToSettings, kAbandon, {"DetailVm"}, kAbandon})},
        {"split back", FlowCaller::NewDocument, FlowEntry::StartOver,
         Then(vmOk, {Ok("Settings"), Result("MailSpecify", 1110), Ok("Settings"),
                     Result("MailSpecify", IDCANCEL)}),
         join({vmToSettings,
               {"created 0", "MailSpecify", "Settings", "created 0", "MailSpecify"},
               kAbandon})},
        {"keyword back from a new document", FlowCaller::NewDocument, FlowEntry::StartOver,
         Then(vmOk, {Ok("Settings"), Ok("MailSpecify", 0), Result("PageSpecify", 1114),
                     Result("MailSpecify", IDCANCEL)}),
         join(
             {vmToSettings, {"created 0", "MailSpecify", "PageSpecify", "MailSpecify"}, kAbandon})},
        {"page count cancelled in a new document", FlowCaller::NewDocument, FlowEntry::StartOver,
         Then(vmOk, {Ok("Settings"), Ok("MailSpecify", 1), Result("PageCount", IDCANCEL),
                     Result("MailSpecify", IDCANCEL)}),
         join({vmToSettings,
               {"created 0", "MailSpecify", "nav 100", "PageCount", "MailSpecify"},
               kAbandon})},
        {"keyword window's keyword step cancelled",
         FlowCaller::KeywordWindow,
         FlowEntry::KeywordPosition,
         {Result("PageSpecify", IDCANCEL)},
         {"PageSpecify"}},
        {"split restart's keyword back",
         FlowCaller::SplitRestart,
         FlowEntry::KeywordPosition,
         {Result("PageSpecify", 1114)},
         {"PageSpecify"}},
        {"split restart's page count cancelled",
         FlowCaller::SplitRestart,
         FlowEntry::Settings,
         {Ok("Settings"), Ok("MailSpecify", 1), Result("PageCount", IDCANCEL)},
         {"Settings", "created 0", "MailSpecify", "nav 100", "PageCount"}},
        {"keyword window's settings cancelled",
         FlowCaller::KeywordWindow,
         FlowEntry::Settings,
         {Result("Settings", IDCANCEL)},
         {"Settings", "nav 100", "keyword window 3"}},
    };
    // Each case runs against a fresh fixture, and the scoped trace names the failing case in any
    // message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown runs before SetUp so the previous case's document and fakes are released before
        // new ones are built. The fixture's own TearDown still runs once for the last case.
        TearDown();
        SetUp();
        m_ui->script.assign(c.script.begin(), c.script.end());
        m_flow->Run(c.caller, c.entry);
        // Every scripted answer must have been used, since a leftover answer means the road ended
        // early.
        EXPECT_TRUE(m_ui->script.empty());
        EXPECT_EQ(m_ui->log, c.log);
    }
}

// Open instead, then the open's file dialog cancelled: the mail type is
// asked again, the kind clicked before the open still chosen.
TEST_F(FlowTest, AnOpenTurnedBackAsksTheMailTypeAgain) {
    // The open's file dialog returns with nothing chosen, so the flow falls back to the mail type.
    m_ui->packageChosen = false;
    // Click 1 is sent with the open answer; the test then checks that the mail type is shown again
    // with that kind still selected.
    const Answer openInstead{"MailType", dialogs::IDC_OPEN_PACKAGE_AND_CLOSE, 1};
    Run(FlowCaller::NewDocument, FlowEntry::StartOver, {openInstead, Result("MailType", IDCANCEL)});
    EXPECT_EQ(m_ui->log, (Log{"hide", "closed", "MailType", "open", "MailType", "hide",
                              "start category", "closed"}));
    EXPECT_EQ(m_ui->shown.mailType, 1);
}

// For each pattern, an import that the user cancels or that takes nothing
// shows its step again, and so does an enclosure file that another program
// holds, also when the document kept enclosure pages from before.
TEST_F(FlowTest, ImportsThatTakeNothingShowTheirStepAgain) {
    // Same abandon tail as in the back-and-cancel table.
    const Log kAbandon{"hide", "start category", "closed"};
    const Log enclosureToForm{"hide",        "closed",  "MailType", "ConfirmEnclosure",
                              "choose file", "MailForm"};
    // A second file, opened for writing and locked exclusively for the rest of the test, so
    // FileIsFree reports it as held. The lock holds as long as the holder lives, which spans every
    // case in the loop.
    const std::filesystem::path held = m_temp.path() / "held.pdf";
    doc_test::WriteAll(held.string(), "%PDF");
    const win32::UniqueFd holder(::open(held.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(holder);
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    using Imports = std::deque<Import> ScriptedFrame::*;
    // The answers that lead up to the form dialog, shared by the enclosure-based cases.
    const std::vector<Answer> toForm{Ok("MailType"), Ok("ConfirmEnclosure")};
    // Imports are tried cancelled and taking nothing; the other cases run
    // once as arranged.
    const struct {
        const char* name;
        // Points at the frame's queue of import outcomes for the step under test. It is null where
        // the case has no such queue and is arranged by hand instead.
        Imports imports;
        std::function<void()> arrange;
        std::vector<Answer> script;
        Log log;
    } cases[] = {
        {"variable mail",
         &ScriptedFrame::vmImports,
         [] {},
         {Ok("MailType", 1), Ok("DetailVm"), Result("DetailVm", IDCANCEL)},
         Then({"hide", "closed", "MailType", "DetailVm", "import vm", "DetailVm"}, kAbandon)},
        {"enclosure choice cancelled",
         nullptr,
         [this] { m_ui->chosenFiles.clear(); },
         {Ok("MailType"), Ok("ConfirmEnclosure"), Result("ConfirmEnclosure", IDCANCEL)},
         Then({"hide", "closed", "MailType", "ConfirmEnclosure", "choose file", "ConfirmEnclosure"},
              kAbandon)},
        {"enclosure file held over the pages taken before", nullptr,
         [this, &held] {
             // The first choice imports normally and reaches the form dialog. After going back,
             // the replace question is answered yes and the second choice is the locked file,
             // which logs an error and shows the enclosure step again while the first pages stay.
             m_ui->chosenFiles = {m_pdf, win32::FromLinuxPath(held.string())};
         },
         Then(toForm, {Result("MailForm", 1119), Ok("ConfirmEnclosure"),
                       Result("ConfirmEnclosure", IDCANCEL)}),
         Then(Then(enclosureToForm, {"ConfirmEnclosure", "ask 40003", "choose file",
                                     "error 0,10009", "ConfirmEnclosure"}),
              kAbandon)},
        {"address list", &ScriptedFrame::addressImports, [] {},
         Then(toForm, {Ok("MailForm", 0), Result("MailForm", IDCANCEL)}),
         Then(Then(enclosureToForm, {"import addresses", "MailForm"}), kAbandon)},
        {"address-list settings cancelled", nullptr, [] {},
         Then(toForm,
              {Ok("MailForm", 0), Result("Settings", IDCANCEL), Result("MailForm", IDCANCEL)}),
         Then(Then(enclosureToForm, {"import addresses", "Settings", "MailForm"}), kAbandon)},
        {"envelopes", &ScriptedFrame::envelopeImports, [] {},
         Then(toForm, {Ok("MailForm", 1), Result("MailForm", IDCANCEL)}),
         Then(Then(enclosureToForm, {"import envelopes", "MailForm"}), kAbandon)},
    };
    for (const auto& c : cases) {
        // Cases with an import queue run twice, once for each outcome. Cases without one run only
        // once, under the Cancelled label.
        for (const Import outcome : {Import::Cancelled, Import::Nothing}) {
            if (c.imports == nullptr && outcome != Import::Cancelled) continue;
            // The outcome is cast to int so the trace message can print it.
            SCOPED_TRACE(testing::Message() << c.name << ", outcome " << static_cast<int>(outcome));
            // Each case and outcome pair starts from a fresh fixture; the locked file made before
            // the loop stays held throughout.
            TearDown();
            SetUp();
            c.arrange();
            // The queue is replaced with a single outcome, so the step's one import returns that
            // outcome.
            if (c.imports != nullptr) (*m_ui).*c.imports = {outcome};
            Run(FlowCaller::NewDocument, FlowEntry::StartOver, c.script);
            EXPECT_EQ(m_ui->log, c.log);
            // Every cancel abandons the new document.
            EXPECT_FALSE(m_doc->HasEnclosures());
        }
    }
}

TEST_F(FlowTest, AddressListDocumentDropsTheEnvelopesChosenBefore) {
    // Envelopes are imported first and their settings cancelled. The address-list form is then
    // chosen and its settings are confirmed with click 2, so the envelope pages picked earlier
    // must be dropped.
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType"), Ok("ConfirmEnclosure"), Ok("MailForm", 1), Result("Settings", IDCANCEL),
         Ok("MailForm", 0), Ok("Settings", 2)});
    EXPECT_EQ(m_ui->log,
              (Log{"hide", "closed", "MailType", "ConfirmEnclosure", "choose file", "MailForm",
                   "import envelopes", "Settings", "MailForm", "import addresses", "Settings",
                   "created 2", "Guidance", "address-list layout"}));
    // The three enclosure pages come from the fake import's default page count.
    EXPECT_EQ(Pages(PAGELIST_ENCLOSURE), 3u);
    EXPECT_EQ(Pages(PAGELIST_ENVELOPE), 0u);
    EXPECT_FALSE(m_doc->HasEnvelopes());
    EXPECT_TRUE(m_doc->HasEnclosures());
    // The settings dialog checked the enclosure pages against the limit.
    ASSERT_TRUE(m_ui->shown.settings);
    EXPECT_FALSE(m_ui->shown.settings->m_bNoPageLimit);
    EXPECT_EQ(m_ui->shown.settings->m_nEnclosurePages, 3);
    // The limit shown is the one in the printing profile, not a constant of the flow.
    EXPECT_EQ(m_ui->shown.settings->m_nMaxEnclosurePages,
              m_doc->Printing().GetAppProfile().maxEnclosurePages);
    // Finish 2: turned and perforated; papers in 96-DPI pixels.
    EXPECT_EQ(m_doc->State().m_nDocPattern, DOCPATTERNTYPE_ADDRESS_LIST);
    EXPECT_EQ(m_doc->State().m_nEnvOrientation, 1);
    // The recorded SetPerforation call's last argument carries the finish the settings were
    // confirmed with.
    const auto perforation = fakeplatform::CallsOf("SetPerforation");
    ASSERT_EQ(perforation.size(), 1u);
    EXPECT_EQ(std::get<long long>(perforation[0].args.back()), 2);
    EXPECT_EQ(m_doc->State().m_nPaperFinish, 2);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kPaperFinish], 2);
    // These are the fake conversion at 96 DPI of a 233 mm envelope width and a 297 mm enclosure
    // height.
    EXPECT_DOUBLE_EQ(m_doc->State().m_envelopePaper.width, 233.0 / 25.4 * 96);
    EXPECT_DOUBLE_EQ(m_doc->State().m_enclosurePaper.height, 297.0 / 25.4 * 96);
    // Building the address-list pattern keeps its own list, so the address CSV is not deleted.
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAddressCsv").size(), 0u);
}

TEST_F(FlowTest, EnvelopeDocumentRemovesTheAddressListLoadedBefore) {
    // An address list is loaded first and its settings cancelled; the envelope form then replaces
    // it, which must delete that list once.
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType"), Ok("ConfirmEnclosure"), Ok("MailForm", 0), Result("Settings", IDCANCEL),
         Ok("MailForm", 1), Ok("Settings")});
    EXPECT_EQ(m_ui->log, (Log{"hide", "closed", "MailType", "ConfirmEnclosure", "choose file",
                              "MailForm", "import addresses", "Settings", "MailForm",
                              "import envelopes", "Settings", "created 1", "nav 010"}));
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAddressCsv").size(), 1u);
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    EXPECT_EQ(m_doc->State().m_nDocPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kFormData], 1);
    EXPECT_EQ(m_doc->State().m_nEnvOrientation, 0);
}

TEST_F(FlowTest, VariableMailSplitByPageCountLimitsTheSheetsOfAMail) {
    // The fakes fix what the page-count step reads: a profile value of 3, duplex reported for
    // every page kind, and 12 pages in all the mails. The test then checks the limit and total
    // that the dialog was shown.
    doc_test::FakeProfileValue(APPPROFILE_MAX_ENCLOSURE_NUM, u"3");
    FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE* duplex) {
        *duplex = static_cast<DUPLEXTYPE>(1);
        return true;
    });
    FAKE_ON_CALL(GetMailsAllPageCount, [](PackageHandle, int* count) {
        *count = 12;
        return true;
    });
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType", 1),
         Ok("DetailVm"),
         Ok("Settings"),
         Ok("MailSpecify", 1),
         {"PageCount", IDOK, 3}});
    EXPECT_EQ(m_ui->log, (Log{"hide", "closed", "MailType", "DetailVm", "import vm", "Settings",
                              "created 0", "MailSpecify", "nav 100", "PageCount", "nav 010"}));
    ASSERT_TRUE(m_ui->shown.settings);
    EXPECT_TRUE(m_ui->shown.settings->m_bNoPageLimit);
    EXPECT_EQ(m_ui->shown.pageLimit, 6);
    EXPECT_EQ(m_ui->shown.totalPages, 12);
    // Four pages split after three: one mail.
    EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, 1);
    EXPECT_EQ(m_doc->State().m_nDocPattern, DOCPATTERNTYPE_VARIABLE_MAIL);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kMailKind], 1);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kMailDivide], 1);
}

TEST_F(FlowTest, KeywordOnTheLastPageOpensTheKeywordWindow) {
    // A remembered value of 1 pre-selects the keyword on the last page.
    m_ui->content.flowValues[shell::flow::kSpecifyKeyword] = 1;
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType", 1), Ok("DetailVm"), Ok("Settings"), Ok("MailSpecify", 0),
         Ok("PageSpecify")});
    // A keyword on the last page ends the flow by opening the keyword window at position 0.
    EXPECT_EQ(m_ui->log.back(), "keyword window 0");
    // Framed from the first paint; taken without a click, so nothing is
    // remembered for the next run.
    EXPECT_EQ(m_ui->shown.pageSpecify, 1);
    EXPECT_TRUE(m_ui->shown.pageSpecifyFramed);
    EXPECT_EQ(m_doc->MailRun().State().m_nKeywordPosition, KEYWORDPOSITION_LAST_PAGE);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kSpecifyKeyword], 0);
}

TEST_F(FlowTest, DeclinedMergeEndsTheFlowWithTheDocumentAsItIs) {
    // The frame declines the navigation question, so the flow stops after asking it.
    m_ui->navigationAnswer = false;
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType", 1), Ok("DetailVm"), Ok("Settings"), Ok("MailSpecify", 0),
         Ok("PageSpecify")});
    EXPECT_EQ(m_ui->log.back(), "nav 100");
    EXPECT_EQ(m_doc->State().m_bSetUp, TRUE);
}

// The remembered choices pre-select the dialogs; the settings dialog starts
// from the document's trays once settings were chosen.
TEST_F(FlowTest, RememberedChoicesPreselectTheDialogs) {
    // The remembered finish, mail kind and division are set before the run, to see which of them
    // the dialogs pick up.
    m_ui->content.flowValues[shell::flow::kPaperFinish] = 7;
    m_ui->content.flowValues[shell::flow::kMailKind] = 1;
    m_ui->content.flowValues[shell::flow::kMailDivide] = 1;
    // The printer has the fourth feeder.
    const std::u16string printer = u"Printer";
    const std::u16string driver = u"Driver";
    const std::map<int, int> composition{{1, 1}};
    // The faked profile printer, with the feeder composition given here, is what the settings
    // dialog reads its tray options from.
    doc_test::FakeProfilePrinter(printer, driver, composition);
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType", 1), Ok("DetailVm"), Result("Settings", IDCANCEL),
         Result("DetailVm", IDCANCEL)});
    EXPECT_EQ(m_ui->shown.mailType, 1);
    // Kept across the abandon of the settings' cancel.
    EXPECT_EQ(m_ui->shown.mailKindAtDetail, 1);
    ASSERT_TRUE(m_ui->shown.settings);
    // The first settings dialog is built from the defaults and the printer's feeders, not from the
    // document's trays.
    const dialogs::CNewDialogModel& fresh = *m_ui->shown.settings;
    EXPECT_EQ(fresh.m_nFinish, 2);
    EXPECT_TRUE(fresh.m_bLandscape);
    EXPECT_TRUE(fresh.m_bTray4Option);
    EXPECT_FALSE(fresh.m_bMediaOption);
    EXPECT_EQ(fresh.m_envelopeTray, INPUTTRAY_TRAY4);
    EXPECT_EQ(fresh.m_enclosureTray, INPUTTRAY_AUTO);
    // The final abandon forgets every choice.
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kMailKind], 0);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kPaperFinish], 0);

    // The second half re-enters at settings from the keyword window with a new flow object. The
    // document's trays and media are now set, and the enclosure tray comes from the package.
    m_ui->log.clear();
    m_ui->content.flowValues[shell::flow::kPaperFinish] = 1;
    m_doc->StateForTests().m_nEnvelopeTray = INPUTTRAY_TRAY1;
    m_doc->StateForTests().m_nMediaType = static_cast<MEDIATYPE>(3);
    // Every mail tray query answers TRAY2, which is the value expected for the enclosure tray.
    FAKE_ON_CALL(GetMailInputTray, [](PackageHandle, MAILPAGETYPE, INPUTTRAY* tray) {
        *tray = INPUTTRAY_TRAY2;
        return true;
    });
    // A separate flow over the same frame and document, so nothing from the first flow object can
    // carry over except through the document and the frame's content.
    CNewDocumentFlow reentered(*m_ui, *m_doc);
    m_ui->script = {Result("Settings", IDCANCEL)};
    reentered.Run(FlowCaller::KeywordWindow, FlowEntry::Settings);
    const dialogs::CNewDialogModel& chosen = *m_ui->shown.settings;
    EXPECT_EQ(chosen.m_nFinish, 1);
    EXPECT_EQ(chosen.m_envelopeTray, INPUTTRAY_TRAY1);
    EXPECT_EQ(chosen.m_enclosureTray, INPUTTRAY_TRAY2);
    EXPECT_EQ(chosen.m_media, 3);
}

// A second run of the same flow starts over from the defaults, not from the
// settings and clicks of the first.
TEST_F(FlowTest, NextRunStartsFromFreshDialogs) {
    // The first run confirms the settings and the keyword step with click 1, so there are choices
    // a second run could wrongly reuse.
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType", 1),
         Ok("DetailVm"),
         {"Settings", IDOK, 1},
         Ok("MailSpecify", 0),
         Ok("PageSpecify", 1)});
    // The document's envelope tray is changed and every remembered value is zeroed, so any
    // carry-over in the second run has to come from the flow itself.
    m_doc->StateForTests().m_nEnvelopeTray = INPUTTRAY_TRAY1;
    for (int& value : m_ui->content.flowValues) value = 0;
    m_ui->log.clear();
    Run(FlowCaller::NewDocument, FlowEntry::StartOver,
        {Ok("MailType", 1), Ok("DetailVm"), Ok("Settings"), Ok("MailSpecify"), Ok("PageSpecify")});
    ASSERT_TRUE(m_ui->shown.settings);
    // The second run shows the default tray and finish even though the document now holds TRAY1.
    EXPECT_EQ(m_ui->shown.settings->m_envelopeTray, INPUTTRAY_TRAY4);
    EXPECT_EQ(m_ui->shown.settings->m_nFinish, 0);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kPaperFinish], 0);
    EXPECT_EQ(m_ui->content.flowValues[shell::flow::kSpecifyKeyword], 0);
    EXPECT_EQ(m_doc->MailRun().State().m_nKeywordPosition, KEYWORDPOSITION_FIRST_PAGE);
}

// The open package is offered for saving when it has changes; Cancel
// leaves it exactly as it was, an answer that goes on (or no question, for
// a package without changes) empties it in place.
TEST_F(FlowTest, StartingOverAsksToSaveOnlyAChangedPackage) {
    // Each row gives whether the package has changes, the answer to the save question, whether the
    // question must be asked, and whether the package ends up emptied.
    const struct {
        BOOL modified;
        bool saved;
        bool asked;
        bool emptied;
    } rows[] = {{FALSE, false, false, true}, {TRUE, true, true, true}, {TRUE, false, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "modified " << row.modified << ", saved " << row.saved);
        TearDown();
        SetUp();
        // The document is set up with a package path and one enclosure group, so both emptying and
        // keeping it can be observed.
        m_doc->StateForTests().m_bSetUp = TRUE;
        m_doc->SetModifiedFlag(row.modified);
        m_doc->StateForTests().m_strPackagePath = u"C:\\mail\\before.vqd";
        m_doc->PagesForTests().AddGroup().push_back(
            PAGEINFO{101, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0});
        m_ui->packagePath = u"C:\\mail\\old.vqd";
        m_ui->saveAnswer = row.saved;
        // The count of CreatePackage calls before the run shows later that the existing package
        // was emptied in place and not replaced.
        const std::size_t packages = fakeplatform::CallsOf("CreatePackage").size();
        // When the package is kept, the flow shows no dialog, so the script is empty. Otherwise
        // the mail type is cancelled right away.
        Run(FlowCaller::NewDocument, FlowEntry::StartOver,
            row.emptied ? std::vector<Answer>{Result("MailType", IDCANCEL)}
                        : std::vector<Answer>{});
        EXPECT_EQ(!m_ui->log.empty() && m_ui->log.front() == "save?", row.asked);
        // The deletion through DeleteEnclosurePageTrayMoreThanMaxPage happens exactly once, and
        // only when the package is emptied.
        EXPECT_EQ(fakeplatform::CallsOf("DeleteEnclosurePageTrayMoreThanMaxPage").size(),
                  row.emptied ? 1u : 0u);
        EXPECT_EQ(fakeplatform::CallsOf("CreatePackage").size(), packages);
        if (row.emptied) {
            EXPECT_EQ(m_doc->Pages().GetGroupCount(), 0u);
            EXPECT_EQ(m_doc->State().m_bSetUp, FALSE);
            EXPECT_EQ(m_doc->IsModified(), FALSE);
            continue;
        }
        // A kept package logs nothing beyond the save question.
        EXPECT_EQ(m_ui->log, (Log{"save?"}));
        EXPECT_EQ(m_doc->IsModified(), TRUE);
        EXPECT_EQ(m_doc->State().m_strPackagePath, u"C:\\mail\\before.vqd");
        EXPECT_EQ(m_doc->Pages().GetGroupCount(), 1u);
        EXPECT_EQ(m_doc->State().m_bSetUp, TRUE);
    }
}

TEST_F(FlowTest, StartingOverAnAddressListDocumentEmptiesIt) {
    m_doc->StateForTests().m_bSetUp = TRUE;
    m_doc->StateForTests().m_nDocPattern = DOCPATTERNTYPE_ADDRESS_LIST;
    for (const PAGELIST list : {PAGELIST_ENCLOSURE, PAGELIST_ENVELOPE, PAGELIST_ALL}) {
        // Every page list gets one page, so each delete path of the emptying has work to do.
        m_doc->PagesForTests().GetPageList(list).assign(1, PAGEINFO{90, 0, {0}, {0}, 0});
    }
    m_doc->Addresses().ListForTests().SetHeaderCell(1, u"name");
    m_doc->Addresses().SetFromCsvForTests(true);
    // Only the back region reports no reference, so the form images should be deleted for the
    // front and the whole sheet and not for the back.
    FAKE_ON_CALL(GetFormImageReferenceCount, [](REGIONTYPE region, int& count) {
        count = region == REGIONTYPE_BACK ? 0 : 1;
        return true;
    });
    Run(FlowCaller::NewDocument, FlowEntry::StartOver, {Result("MailType", IDCANCEL)});
    std::vector<int> deleted;
    for (const auto& call : fakeplatform::CallsOf("DeleteFormImagePDF")) {
        // The fake records integer arguments as long long, so the region is read back that way.
        deleted.push_back(static_cast<int>(std::get<long long>(call.args.at(0))));
    }
    EXPECT_EQ(deleted, (std::vector<int>{REGIONTYPE_FRONT, REGIONTYPE_WHOLE_SHEET}));
    EXPECT_EQ(fakeplatform::CallsOf("DeleteImage_2").size(), 2u);
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAllEnvelopeAndPDF").size(), 1u);
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAllEnclosure").size(), 1u);
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAllMail").size(), 1u);
    EXPECT_TRUE(m_doc->Addresses().ListForTests().GetHeader().empty());
    EXPECT_FALSE(m_doc->Addresses().IsFromCsv());
    EXPECT_FALSE(m_doc->HasVariableMail() || m_doc->HasEnclosures() || m_doc->HasEnvelopes());
    // Emptying returns the frame to page edit mode without using the package dialog.
    EXPECT_EQ(m_ui->editMode, EDITMODE_PAGE);
    EXPECT_FALSE(m_ui->packageDialogUsed);
}

TEST_F(FlowTest, AbandonRestoresAMinimisedRibbonOnlyForItsWork) {
    // The ribbon starts minimised; the abandon must minimise it again after its own work, which
    // shows as the last log entry.
    m_ui->ribbonMinimised = true;
    m_doc->PagesForTests()
        .GetPageList(PAGELIST_ENCLOSURE)
        .assign(1, PAGEINFO{91, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0});
    // With only one enclosure page, the abandon deletes enclosures once and leaves the mail delete
    // uncalled.
    m_flow->AbandonNewDocument();
    EXPECT_EQ(m_ui->log, (Log{"hide", "start category", "closed", "minimise"}));
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAllEnclosure").size(), 1u);
    EXPECT_EQ(fakeplatform::CallsOf("DeleteAllMail").size(), 0u);
    EXPECT_FALSE(m_doc->HasEnclosures());
}

// The enclosure import: the replace question, the file choice, the file
// test and the mails rebuilt over the envelopes.
// A replaced enclosure goes only once the new pages are in: an import that
// fails keeps the old pages and the mails and shows the step again.
TEST_F(FlowTest, EnclosureImportAsksBeforeReplacingAndRebuildsTheMails) {
    // How the file choice goes: the fixture's file, no file, a path that does not exist, or a file
    // whose import adds one page and then fails.
    enum File { Chosen, NotChosen, Gone, FailsLate };
    const struct {
        const char* name;
        bool held;     // enclosure pages before
        bool replace;  // the answer to the question
        File file;
        int addressRows;  // 0: no address list
        bool taken;       // the step goes on
        bool cancelled;
        std::size_t enclosures;
        int mails;
        Log log;
    } cases[] = {
        {"declined", true, false, Chosen, 0, true, false, 1, 1, {"ask 40003"}},
        {"no file", false, true, NotChosen, 0, false, true, 0, 1, {"choose file"}},
        {"file gone",
         true,
         true,
         Gone,
         0,
         false,
         false,
         1,
         1,
         {"ask 40003", "choose file", "error 0,10009"}},
        {"replacing import fails late",
         true,
         true,
         FailsLate,
         0,
         false,
         false,
         1,
         1,
         {"ask 40003", "choose file"}},
        {"first import fails late", false, true, FailsLate, 0, false, false, 0, 1, {"choose file"}},
        {"one mail per envelope",
         false,
         true,
         Chosen,
         0,
         true,
         false,
         3,
         2,
         {"choose file", "nav 010"}},
        {"one mail per address",
         true,
         true,
         Chosen,
         4,
         true,
         false,
         3,
         4,
         {"ask 40003", "choose file", "nav 010"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Each case starts with two envelope pages in both the fake package and the document, and
        // with a mail count of 1.
        m_kinds = {MAILPAGETYPE_ENVELOPE, MAILPAGETYPE_ENVELOPE};
        m_doc->PagesForTests()
            .GetPageList(PAGELIST_ENVELOPE)
            .assign(2, PAGEINFO{90, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0});
        // Held cases add one enclosure page to both lists, which a successful replace must remove.
        if (c.held) {
            m_kinds.push_back(MAILPAGETYPE_ENCLOSURE);
            m_doc->PagesForTests()
                .GetPageList(PAGELIST_ENCLOSURE)
                .assign(1, PAGEINFO{91, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0});
        }
        m_doc->MailRun().StateForTests().m_nMailCount = 1;
        m_ui->replaceAnswer = c.replace;
        if (c.file == NotChosen) m_ui->chosenFiles.clear();
        // A path that does not exist, so the file test fails before any import.
        if (c.file == Gone) m_ui->chosenFiles = {m_pdf + u".gone"};
        m_failsLate = c.file == FailsLate;
        // The appended rows make an address list whose row count sets the mail count, as in the
        // four-row case.
        for (int row = 0; row < c.addressRows; ++row) m_doc->Addresses().ListForTests().AppendRow();
        EXPECT_EQ(m_flow->ImportEnclosureForNewDocument(), c.taken);
        EXPECT_EQ(m_ui->log, c.log);
        EXPECT_EQ(m_ui->importCancelled, c.cancelled);
        // Both the document's list and the fake package must agree. In the late-failure cases the
        // fake appended a page before failing, so the expected counts of 1 and 0 mean that page
        // was taken back out and any earlier page was kept.
        EXPECT_EQ(Pages(PAGELIST_ENCLOSURE), c.enclosures);
        EXPECT_EQ(static_cast<std::size_t>(
                      std::count(m_kinds.begin(), m_kinds.end(), MAILPAGETYPE_ENCLOSURE)),
                  c.enclosures);
        EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, c.mails);
        // The in-use test has let the file go when the import reads it.
        EXPECT_NE(m_freeAtImport, std::optional<bool>(false));
    }
}

}  // namespace
}  // namespace flow_test
