/*
 * Opens a package under a progress dialog, then reads every mail page on a reader thread so the UI
 * thread keeps handling messages. Start creates a message window to receive the invoker's job
 * messages. OnMessage passes progress on to the dialog, but on the first successful end it starts
 * the reader instead, which keeps the dialog open. The reader copies the pages into a ReadPages
 * that later answers page queries from memory, prepares list 5 and the mail groups for a
 * variable-mail package, and then sends the end itself. Finish must join the reader before the
 * window is destroyed.
 */
#include "openjob.h"

#include <algorithm>
#include <utility>

#include "asyncbridge/invoker.h"
#include "piececore/caughterror.h"

namespace docjobs {

namespace {

// What is set aside ahead for mails or for the pages of one mail: a count the
// package states is not trusted further; the lists grow with what is read.
constexpr int kSetAside = 4096;

// Clamps a stated count to 0..4096 before reserving: -1 reserves nothing and 100000 reserves 4096.
// The loops still run to the stated count.
std::size_t SetAside(int count) {
    return static_cast<std::size_t>(std::clamp(count, 0, kSetAside));
}

}  // namespace

void ReadPages::Read(IPageSource& package) {
    const int mails = package.ZT7_GetMailCount();
    m_mails.clear();
    m_mails.reserve(SetAside(mails));
    for (int mail = 0; mail < mails; ++mail) {
        const int count = package.ZT7_GetMailPageCount(mail);
        std::vector<Page>& pages = m_mails.emplace_back();
        pages.reserve(SetAside(count));
        for (int number = 1; number <= count; ++number) {
            void* object = package.ZT7_CreatePageAttributeObj(static_cast<UINT>(number));
            // mail is seeded with the mail index because the attribute call also takes it as
            // input; ReadPages' own lookup uses it to choose the mail.
            Page page{false, 0, 0, MAILPAGETYPE_UNASSIGNED, mail};
            page.read = object != nullptr && package.ZT7_GetPageAttributeM(
                                                 object, page.id, page.value, page.type, page.mail);
            package.ZT7_DeletePageAttributeObj(object);
            // Unreadable pages are kept and marked unread so page numbers stay in step; ReadPages
            // answers false for them.
            pages.push_back(page);
        }
    }
}

int ReadPages::ZT7_GetMailPageCount(int mail) {
    if (mail < 0 || static_cast<std::size_t>(mail) >= m_mails.size()) return 0;
    return static_cast<int>(m_mails[static_cast<std::size_t>(mail)].size());
}

// Hands out the address of m_object, which holds the 1-based page number. A second object is
// refused until the first is deleted, and page 0 is refused because 0 means none.
void* ReadPages::ZT7_CreatePageAttributeObj(UINT pageNumber) {
    if (m_object != 0 || pageNumber == 0) return nullptr;
    m_object = pageNumber;
    return &m_object;
}

bool ReadPages::ZT7_DeletePageAttributeObj(void* object) {
    if (object != &m_object || m_object == 0) return false;
    m_object = 0;
    return true;
}

bool ReadPages::ZT7_GetPageAttributeM(void* object, UINT& id, int& value, MAILPAGETYPE& type,
                                      int& mail) {
    // mail chooses the list, and page number 3 reads index 2; a number past that mail's pages
    // fails.
    if (object != &m_object || m_object == 0) return false;
    if (mail < 0 || static_cast<std::size_t>(mail) >= m_mails.size()) return false;
    const std::vector<Page>& pages = m_mails[static_cast<std::size_t>(mail)];
    if (m_object > pages.size()) return false;
    const Page& page = pages[m_object - 1];
    if (!page.read) return false;
    id = page.id;
    value = page.value;
    type = page.type;
    mail = page.mail;
    return true;
}

OpenJob::OpenJob(std::u16string path, IPageSource& package, int enclosureLimit)
    : m_path(std::move(path)), m_package(package), m_enclosureLimit(enclosureLimit) {}

OpenJob::~OpenJob() {
    Finish();
}

void OpenJob::Finish() {
    // Joins first so the reader's last send has finished before the window goes; the destructor
    // runs this too.
    if (m_reader.joinable()) m_reader.join();
    if (m_window != nullptr) DestroyWindow(m_window);
    m_window = nullptr;
}

void OpenJob::Start(HWND dialog) {
    m_dialog = dialog;
    m_window = win32::CreateMessageWindow(u"FennocOpenJob", u"", nullptr, this);
    // If the message window was not created, the dialog gets the job's messages directly, so no
    // read starts and PageSource stays the package.
    WORKER_CONTEXT context{m_window != nullptr ? m_window : dialog, this};
    CZT7Invoker::GetInstanse()->ZT7_OpenPackageAsync(m_path.c_str(), context);
}

LRESULT OpenJob::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* end = reinterpret_cast<CZT7ProgressEndData*>(lParam);
    // Only the first successful end starts the reader. That end is kept from the dialog, which
    // stays open until the reader sends its own end.
    if (message == WM_ZT7_ENDPROCESS && end != nullptr && end->GetIsSuccess() != 0 &&
        !m_reader.joinable()) {
        // The pages are read beside the UI thread; the dialog ends when
        // they are in.
        m_reader = std::thread([this] { ReadBesideUi(); });
        return 1;
    }
    if (message == WM_ZT7_PROGRESS || message == WM_ZT7_ENDPROCESS) {
        return PostMessageW(m_dialog, message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void OpenJob::ReadBesideUi() {
    try {
        m_pages.Read(m_package);
        Prepare();
        m_read = true;
    } catch (...) {
        // The open fails with the cause; the application goes on.
        m_failure = CaughtZT7Error();
    }
    WORKER_CONTEXT dialog{m_dialog, this};
    CZT7Invoker::OnSendEndProcesMessage(dialog, ZT7_INVOKE_OPEN_PACKAGE, m_read ? 1 : 0, nullptr);
}

void OpenJob::Prepare() {
    CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
    if (invoker.ZT7_GetDocPattern() != DOCPATTERNTYPE_VARIABLE_MAIL) return;
    // Set before building because BuildMailGroups inserts blank sides only in duplex.
    m_prepared.m_bDuplex = invoker.ZT7_GetDuplex(MAILPAGETYPE_ENCLOSURE) != 0 ? TRUE : FALSE;
    m_prepared.LoadMailPages(m_pages);
    m_hasMailPages = true;
    // A limit of 3 becomes 6 in duplex; TakeMailGroups compares the document's limit against this
    // value.
    m_groupsLimit = m_enclosureLimit * (m_prepared.m_bDuplex == TRUE ? 2 : 1);
    m_groupsPattern = invoker.ZT7_GetVariablePattern();
    m_groupsBuilt = m_prepared.BuildMailGroups(m_groupsLimit, m_groupsPattern);
}

bool OpenJob::TakeMailPages(CPageSequence& document) {
    if (!m_hasMailPages) return false;
    document.GetPageList(PAGELIST_ALL).swap(m_prepared.GetPageList(PAGELIST_ALL));
    m_hasMailPages = false;
    return true;
}

bool OpenJob::TakeMailGroups(CPageSequence& document, int limit, VARIABLEPATTERNTYPE pattern) {
    // Groups are handed over only when they were built successfully with the limit, pattern and
    // duplex the document would use; otherwise the document builds its own.
    if (m_groupsBuilt != 1 || limit != m_groupsLimit || pattern != m_groupsPattern ||
        document.m_bDuplex != m_prepared.m_bDuplex) {
        return false;
    }
    document.SwapGroups(m_prepared);
    m_groupsBuilt = 0;
    return true;
}

void OpenAndReadTask(WORKER_CONTEXT context) {
    static_cast<OpenJob*>(context.pParam)->Start(context.hWnd);
}

}  // namespace docjobs
