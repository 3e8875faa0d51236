// Every command of the command table reachable by a person in English and
// in Japanese: a ribbon element in its category, an item of a ribbon
// element's menu, a context menu entry, the status bar, with its text in
// the language, or a key, pressed on the display server where it is bound
// until its effect shows. Commands the table marks missing must still be
// missing, so that the table follows the window.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>

#include <memory>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "document/fennocdoc.h"
#include "fennocshell/commandtable.h"
#include "fennocshell/ribbon/element.h"
#include "fennocshell/ribbon/elements.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "views/pagecommandids.h"
#include "views/thumbnailview.h"
#include "win32/text.h"

namespace {

using shell::CommandRow;
using shell::ReachKind;

// A text with words to translate (not a letter or a figure alone).
bool HasWords(const wxString& text) {
    int letters = 0;
    for (const wxUniChar c : text) {
        if (wxIsalpha(c)) ++letters;
    }
    return letters > 1;
}

// The ribbon button bar under root that holds the button.
wxRibbonButtonBar* ButtonBarOf(wxWindow* root, int id) {
    if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(root)) {
        if (bar->GetItemById(id) != nullptr) return bar;
    }
    for (wxWindow* child : root->GetChildren()) {
        if (wxRibbonButtonBar* found = ButtonBarOf(child, id)) return found;
    }
    return nullptr;
}

// A ribbon element or button of the id in the category's page.
bool InCategory(CMainFrame& frame, std::size_t category, int id) {
    wxRibbonPage* page = frame.GetRibbonBar()->GetCategory(category);
    if (page == nullptr) return false;
    return !shell::ribbon::FindElements(page, id).empty() || ButtonBarOf(page, id) != nullptr;
}

// A menu button of the category drops the menu.
bool DropsMenu(CMainFrame& frame, std::size_t category, unsigned int menuId) {
    wxRibbonPage* page = frame.GetRibbonBar()->GetCategory(category);
    if (page == nullptr) return false;
    for (auto* button : shell::ribbon::ElementsOf<shell::ribbon::CRibbonPopMenuButton>(page)) {
        if (button->MenuId() == menuId) return true;
    }
    return false;
}

// The text of the menu's item of the command; empty when it has none.
wxString MenuText(unsigned int menuId, int id) {
    const std::unique_ptr<wxMenu> menu(langres::LoadMenu(menuId));
    if (menu == nullptr) return {};
    // Items carry their command id, or its window id beyond the window ids.
    wxMenuItem* item = menu->FindItem(id);
    if (item == nullptr) item = menu->FindItem(langres::WindowId(static_cast<UINT>(id)));
    return item != nullptr ? item->GetItemLabelText() : wxString();
}

bool InMenu(unsigned int menuId, int id) {
    return !MenuText(menuId, id).empty();
}

// Where a person finds the command now; empty when found, else why not.
std::string Find(CMainFrame& frame, const CommandRow& row) {
    switch (row.reach) {
        case ReachKind::Ribbon:
        case ReachKind::RibbonBuilt:
            return InCategory(frame, row.category, row.id) ? "" : "no element in its category";
        case ReachKind::RibbonMenu:
            if (!InMenu(row.where, row.id)) return "no item in its menu";
            return DropsMenu(frame, row.category, row.where) ? "" : "no element drops the menu";
        case ReachKind::ContextMenu:
            return InMenu(row.where, row.id) ? "" : "no entry in its context menu";
        case ReachKind::StatusBar:
            return shell::FindElement(&frame, row.id) != nullptr ? "" : "not on the status bar";
        case ReachKind::Key:
            return row.where != 0 ? "" : "no key";
        case ReachKind::Disabled:
        case ReachKind::UpdateOnly:
        case ReachKind::Missing:
            return "not reachable";
    }
    return "unknown reach";
}

// Whether some element carries the id anywhere in the window or its menus.
bool AnywhereInWindow(CMainFrame& frame, int id) {
    for (std::size_t category = 0; category <= shell::CATEGORY_CONTEXT; ++category) {
        if (InCategory(frame, category, id)) return true;
    }
    return shell::FindElement(&frame, id) != nullptr;
}

// The faults of every row in the current language; english: the texts of
// the English library, to tell a Japanese text from its English fallback.
std::vector<std::string> ReachFaults(CMainFrame& frame,
                                     const std::vector<wxString>* english = nullptr,
                                     std::vector<wxString>* texts = nullptr) {
    std::vector<std::string> faults;
    std::size_t index = 0;
    for (const CommandRow& row : shell::CommandTable()) {
        const std::string name = std::to_string(row.id) + " " + row.name;
        const UINT labelId = row.label == shell::kOwnLabel ? static_cast<UINT>(row.id) : row.label;
        const bool inMenu =
            row.reach == ReachKind::RibbonMenu || row.reach == ReachKind::ContextMenu;
        const wxString label = row.label == shell::kNoLabel ? wxString()
                               : inMenu                     ? MenuText(row.where, row.id)
                                                            : langres::WxString(labelId);
        if (texts != nullptr) texts->push_back(label);
        const bool reachable = row.reach != ReachKind::Missing &&
                               row.reach != ReachKind::Disabled &&
                               row.reach != ReachKind::UpdateOnly;
        if (!reachable) {
            // Marked missing: an element of it means the table is behind.
            if (row.reach == ReachKind::Missing && AnywhereInWindow(frame, row.id)) {
                faults.push_back(name + ": marked missing but reachable");
            }
            ++index;
            continue;
        }
        if (const std::string why = Find(frame, row); !why.empty()) {
            faults.push_back(name + ": ");
            faults.back() += why;
        }
        if (row.label != shell::kNoLabel && row.reach != ReachKind::Key &&
            row.reach != ReachKind::StatusBar) {
            if (label.empty()) {
                faults.push_back(name + ": no text");
            } else if (english != nullptr && index < english->size() && HasWords(label) &&
                       label == (*english)[index]) {
                faults.push_back(name + ": no Japanese text");
            }
        }
        ++index;
    }
    return faults;
}

class CommandReach : public framedriver::StartedApp {
protected:
    // Each key-bound command's key pressed on the window it is bound to,
    // on what it acts on: the faults where its effect did not show.
    std::vector<std::string> KeyFaults() {
        std::vector<std::string> faults;
        for (const CommandRow& row : shell::CommandTable()) {
            if (row.reach != ReachKind::Key) continue;
            const std::string name = std::to_string(row.id) + " " + row.name;
            if (row.id != static_cast<int>(ID_EDIT_CLEAR)) {
                faults.push_back(name + ": this test does not press its key yet");
                continue;
            }
            if (const std::string why = DeleteKeyFault(static_cast<int>(row.where)); !why.empty()) {
                faults.push_back(std::string(name).append(": ").append(why));
            }
        }
        return faults;
    }

private:
    // The page list's Delete key on the first page of a mail, chosen with
    // a click: the page goes after the question.
    std::string DeleteKeyFault(int key) {
        MakeEnvelopeMails();
        if (HasFatalFailure()) return "no mails to delete a page of";
        m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ENVELOPE_PAGES);
        m_frame->ShowMailNavigation();
        framedriver::Settle();
        const std::size_t before = Document().PagesForTests().GetGroup(0).size();
        framedriver::ClickThumbnail(*m_frame, 1);
        const framedriver::BoxCatcher question;
        framedriver::PressKeyOn(m_frame->GetThumbnailView()->GetList(), key);
        const std::size_t after = Document().PagesForTests().GetGroup(0).size();
        Document().SetModifiedFlag(FALSE);
        if (question.texts.empty()) return "no question before the pages go";
        if (after != before - 1) {
            return "the mail kept " + std::to_string(after) + " of " + std::to_string(before) +
                   " pages";
        }
        return "";
    }
};

TEST_F(CommandReach, EveryCommandIsReachableInEnglishAndJapanese) {
    std::vector<wxString> english;
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_EQ(ReachFaults(*m_frame, nullptr, &english), std::vector<std::string>());
        EXPECT_EQ(KeyFaults(), std::vector<std::string>());
        m_session.reset();
        m_frame = nullptr;
        framedriver::Settle();
    }
    const windowtest::SeparateResources resources;
    m_session = std::make_unique<shell::AppSession>(
        win32::Utf8ToUtf16(windowtest::JapaneseLibrary().string()));
    ASSERT_EQ(m_session->Start({"Fennoc"}).outcome, shell::StartResult::Outcome::Started);
    ASSERT_TRUE(m_session->IsJapaneseUI());
    m_frame = m_session->Frame();
    EXPECT_EQ(ReachFaults(*m_frame, &english), std::vector<std::string>());
    EXPECT_EQ(KeyFaults(), std::vector<std::string>());
    m_session.reset();
    m_frame = nullptr;
    framedriver::Settle();
}

}  // namespace
