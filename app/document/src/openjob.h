// The open of a package under its progress dialog: the invoker's open job,
// then the read of every mail page on a thread of its own, so that the UI
// thread keeps handling its messages while the package's pages are read; for
// a variable-mail package the same thread builds its page list 5 and mail
// groups. The dialog closes when the pages are in (or when the open or the
// read failed); the document then takes or builds its page lists from what
// was read. The reader reaches the package only through the invoker's
// synchronous calls, each inside the run lock, so it never uses the package
// while a job of the worker or a call of the UI thread does.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "asyncbridge/messages.h"
#include "document/pagesequence.h"
#include "piececore/errors.h"
#include "win32/window.h"

namespace docjobs {

// Every page of every mail as the package reported it, answering the page
// queries from memory (form images: none; the loaders ask for one page
// object at a time, so one object is handed out at a time).
class ReadPages final : public IPageSource {
public:
    // Reads with the calls and in the order that the page loaders use.
    void Read(IPageSource& package);

    int ZT7_GetMailCount() override { return static_cast<int>(m_mails.size()); }
    int ZT7_GetMailPageCount(int mail) override;
    void* ZT7_CreatePageAttributeObj(UINT pageNumber) override;
    bool ZT7_DeletePageAttributeObj(void* object) override;
    bool ZT7_GetPageAttributeM(void* object, UINT& id, int& value, MAILPAGETYPE& type,
                               int& mail) override;
    int ZT7_GetFormImageCount() override { return 0; }
    bool ZT7_GetFormImageAttribute(void*, UINT&, int&, REGIONTYPE&, int&) override { return false; }

private:
    struct Page {
        bool read;  // the package gave the page's attributes
        UINT id;
        int value;
        MAILPAGETYPE type;
        int mail;
    };
    std::vector<std::vector<Page>> m_mails;
    UINT m_object = 0;  // the page number of the object handed out; 0 none
};

// The progress dialog's parameter of OpenAndReadTask. The job's messages
// come to a window of the UI thread, which passes them on to the dialog and,
// after an open that succeeded, starts the read of the pages. Lives until
// the dialog has returned; Finish must be called then.
class OpenJob final : public win32::WindowHandler {
public:
    // enclosureLimit: the profile's enclosure page limit, doubled in duplex
    // for the mail groups as the document doubles it.
    OpenJob(std::u16string path, IPageSource& package, int enclosureLimit);
    ~OpenJob() override;
    OpenJob(const OpenJob&) = delete;
    OpenJob& operator=(const OpenJob&) = delete;

    // On the UI thread after the dialog returned: waits for the read (it
    // has ended when the dialog closed after it) and drops the window.
    void Finish();
    // Why the read of the pages failed: (0, 0) when it did not fail (the
    // open job's own failure is in the platform's error pair).
    PLATFORMERROR ReadFailure() const { return m_failure; }
    // Where the document reads the pages from: the pages read, or the
    // package itself when they were not read here.
    IPageSource& PageSource() { return m_read ? static_cast<IPageSource&>(m_pages) : m_package; }
    // Moves the page list 5 built beside the UI thread into the document;
    // false (nothing moved) when none was built.
    bool TakeMailPages(CPageSequence& document);
    // Moves the mail groups built from that list with this limit and
    // pattern in the document's duplex; false (nothing moved) when none were.
    bool TakeMailGroups(CPageSequence& document, int limit, VARIABLEPATTERNTYPE pattern);

    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend void OpenAndReadTask(WORKER_CONTEXT context);
    void Start(HWND dialog);
    // The reader thread's body: reads the pages, prepares, posts the end.
    void ReadBesideUi();
    // On the reader thread, after the pages were read.
    void Prepare();

    std::u16string m_path;
    IPageSource& m_package;
    int m_enclosureLimit;
    ReadPages m_pages;
    // List 5 and the mail groups of a variable-mail package, and what the
    // groups were built with.
    CPageSequence m_prepared;
    bool m_hasMailPages = false;
    int m_groupsBuilt = 0;  // BuildMailGroups' result; 0 none built
    int m_groupsLimit = 0;
    VARIABLEPATTERNTYPE m_groupsPattern{};
    HWND m_dialog = nullptr;
    HWND m_window = nullptr;
    std::thread m_reader;
    bool m_read = false;        // set by the reader before it posts the end
    PLATFORMERROR m_failure{};  // set by the reader before it posts the end
};

// pParam: an OpenJob.
void OpenAndReadTask(WORKER_CONTEXT context);

}  // namespace docjobs
