// The two area windows: the address area of the envelope pages and the
// keyword's area on a page of the imported document, with their openers.
#include <wx/app.h>

#include <iterator>
#include <string>

#include "asyncbridge/invoker.h"
#include "document/fennocdoc.h"
#include "langres/langres.h"
#include "views/areawindow.h"
#include "views/pagecache.h"
#include "win32/text.h"

namespace views {

namespace {

constexpr UINT IDS_ADDRESS_AREA_CONFIRM = 140;
constexpr UINT IDS_ADDRESS_AREA_INSTRUCTION = 137;
constexpr UINT IDS_KEYWORD_CONFIRM = 124;

// The flow's entries the keyword window returns to.
constexpr int kFlowCallerKeywordWindow = 3;
constexpr int kFlowEntrySettings = 4;
constexpr int kFlowEntryKeywordPosition = 6;

// The confirmation string of a window with the text.
std::u16string Confirmation(UINT id, const std::u16string& text) {
    // Fills the text into the resource string through win32::Format.
    return win32::Format(langres::String(id).c_str(), text.c_str());
}

// The last page of the first mail, when it is its envelope.
class CSpecifyAddressAreaView final : public CSpecifyAreaView {
public:
    CSpecifyAddressAreaView(CSpecifyAddressAreaFrame& frame, const AreaServices& services)
        : CSpecifyAreaView(frame, services), m_frame(frame) {}

private:
    void DrawPage(HDC target, const RECT& client, POINT origin) override {
        const CFennocDoc& document = Document();
        // Draws nothing without a first group; otherwise it draws only that group's last page, and
        // only when that page is an envelope.
        if (document.Pages().GetGroupCount() == 0 || document.Pages().GetGroup(0).empty()) return;
        const PAGEINFO& page = document.Pages().GetGroup(0).back();
        if (page.type == MAILPAGETYPE_ENVELOPE)
            DrawingManager()->DrawAreaPage(target, client, origin, page.id);
    }

    long ReadAreaText(RECT area, WCHAR** text) override {
        const auto lastPage = static_cast<unsigned int>(Document().MailRun().GetMailPageCount(0));
        // Passes 0 and the first mail's page count as the page range.
        return Document().ReadPageText(0, lastPage, area, text);
    }

    void TakeText(const std::u16string& text, RECT area) override {
        // A refused confirmation keeps the window open for another drag.
        if (!Messages().Confirm(this, Confirmation(IDS_ADDRESS_AREA_CONFIRM, text))) return;
        Document().Addresses().LoadFromArea(area);
        // Read by CAddressAreaWindow::Open after the frame closes, to open the mail selection
        // again.
        m_frame.m_bReopen = true;
        CloseSoon();
    }

    void AfterPaint() override {
        // Set before queuing, so later paints never queue the instruction twice; CallAfter keeps
        // the message box out of the paint handler.
        if (m_bInstructionShown) return;
        m_bInstructionShown = true;
        CallAfter([this] {
            if (!Messages().Confirm(this, langres::String(IDS_ADDRESS_AREA_INSTRUCTION)))
                CloseSoon();
        });
    }

    CSpecifyAddressAreaFrame& m_frame;
    bool m_bInstructionShown = false;
};

// A page of the whole imported document by the keyword's position: the
// first page, or the last.
class CSpecifyKeywordView final : public CSpecifyAreaView {
public:
    CSpecifyKeywordView(CSpecifyKeywordFrame& frame, const AreaServices& services)
        : CSpecifyAreaView(frame, services), m_frame(frame) {
        // Page numbers start at 1, and the last-page position shows the last page of the whole
        // list.
        if (Document().MailRun().State().m_nKeywordPosition == KEYWORDPOSITION_LAST_PAGE)
            m_nPageNumber = static_cast<int>(Document().Pages().GetPageList(PAGELIST_ALL).size());
    }
    // The keyword is cleared when the view is destroyed.
    ~CSpecifyKeywordView() override { Document().MailRun().SetKeyword({}); }
    CSpecifyKeywordView(const CSpecifyKeywordView&) = delete;
    CSpecifyKeywordView& operator=(const CSpecifyKeywordView&) = delete;

private:
    void DrawPage(HDC target, const RECT& client, POINT origin) override {
        const PageList& pages = Document().Pages().GetPageList(PAGELIST_ALL);
        // An out-of-range page number draws nothing.
        if (m_nPageNumber < 1 || m_nPageNumber > static_cast<int>(pages.size())) return;
        const PAGEINFO& page = *std::next(pages.begin(), m_nPageNumber - 1);
        DrawingManager()->DrawEnclosurePage(target, client, origin, page.id, 0, page.mail);
    }

    long ReadAreaText(RECT area, WCHAR** text) override {
        const auto page = static_cast<unsigned int>(m_nPageNumber);
        return Document().ReadPageText(page, page, area, text);
    }

    // Text is read only while no keyword is stored. TakeText stores it before asking, so after a
    // refusal nothing is read again until OnPress clears it for the next drag.
    bool ReadsText() const override { return Document().MailRun().State().m_strKeyword.empty(); }
    void OnPress() override { Document().MailRun().SetKeyword({}); }

    void TakeText(const std::u16string& text, RECT area) override {
        CFennocDoc& document = Document();
        document.MailRun().SetKeyword(text);
        if (!Messages().Confirm(this, Confirmation(IDS_KEYWORD_CONFIRM, text))) return;
        // A result of 1 means the split worked and ERR_TOO_MANY_ENCLOSURES closes the window too;
        // any other result leaves it open for another try.
        const int result = Split(area);
        m_frame.m_bSuccess = result == 1;
        m_frame.m_bLimit = result == ERR_TOO_MANY_ENCLOSURES;
        if (m_frame.m_bSuccess || m_frame.m_bLimit) CloseSoon();
    }

    int Split(RECT area) {
        CFennocDoc& document = Document();
        // The first-page position and any other value split at the first page.
        switch (document.MailRun().State().m_nKeywordPosition) {
            case KEYWORDPOSITION_LAST_PAGE:
                return document.MailRun().SplitMailsAtKeywordLastPage(area);
            case KEYWORDPOSITION_NEXT_PAGE:
                return document.MailRun().SplitMailsAtKeywordNextPage(area);
            case KEYWORDPOSITION_FIRST_PAGE:
                break;
        }
        return document.MailRun().SplitMailsAtKeywordFirstPage(area);
    }

    CSpecifyKeywordFrame& m_frame;
    int m_nPageNumber = 1;
};

}  // namespace

CSpecifyAddressAreaFrame::CSpecifyAddressAreaFrame(wxWindow* owner, const AreaServices& services)
    : CSpecifyAreaFrame(owner, kTitle) {
    // The view is created as a child of this frame, so wx destroys it with the frame.
    AttachView(new CSpecifyAddressAreaView(*this, services));
}

CSpecifyKeywordFrame::CSpecifyKeywordFrame(wxWindow* owner, const AreaServices& services,
                                           int callerKind)
    : CSpecifyAreaFrame(owner, kTitle), m_nCallerKind(callerKind) {
    AttachView(new CSpecifyKeywordView(*this, services));
    // The region strip gets no window, so it is never seen.
    m_regionTab.m_pTarget = this;
}

void CAddressAreaWindow::Open(dialogs::CPrintSetDialog& dialog) {
    bool reopen = false;
    {
        // The frame lives in this block, so it and its view are gone before the dialog is enabled
        // and the mail selection reopens.
        CSpecifyAddressAreaFrame frame(&dialog, m_services);
        frame.RunModal();
        // Copied out before the frame is destroyed.
        reopen = frame.m_bReopen;
    }
    dialog.Enable();
    if (reopen) dialog.RunSelectPrintMailDialog();
}

void OpenKeywordWindow(wxWindow* mainFrame, const AreaServices& services, int callerKind,
                       IKeywordWindowHost& host) {
    bool success = false;
    bool limit = false;
    {
        CSpecifyKeywordFrame frame(mainFrame, services, callerKind);
        frame.RunModal();
        success = frame.m_bSuccess;
        limit = frame.m_bLimit;
    }
    // The flow that opened the window ends before it is entered again.
    wxTheApp->CallAfter([&host, success, limit, callerKind] {
        // Split mails are shown. At the enclosure limit the flow restarts at settings as the
        // keyword window; otherwise it returns to the keyword-position entry for the original
        // caller.
        if (success) {
            host.ShowSplitMails();
        } else if (limit) {
            host.RunNewDocumentFlow(kFlowCallerKeywordWindow, kFlowEntrySettings);
        } else {
            host.RunNewDocumentFlow(callerKind, kFlowEntryKeywordPosition);
        }
    });
}

}  // namespace views
