#include "menuhand.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <vector>

#include "framedriver.h"
#include "pointerhand.h"

namespace framedriver {

namespace {

// The keys after Home: the Downs to the entry, Right into each submenu on
// the way; false when the menu holds no enabled entry of the id.
bool WalkTo(const wxMenu& menu, int id, std::vector<unsigned long>& keys) {
    int before = 0;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator() || !item->IsEnabled()) continue;
        std::vector<unsigned long> inside;
        const bool found = item->GetId() == id && !item->IsSubMenu();
        if (found || (item->IsSubMenu() && WalkTo(*item->GetSubMenu(), id, inside))) {
            keys.insert(keys.end(), static_cast<std::size_t>(before), XK_Down);
            if (!found) {
                // A submenu opened by the keyboard has its first entry chosen.
                keys.push_back(XK_Right);
                keys.insert(keys.end(), inside.begin(), inside.end());
            }
            return true;
        }
        ++before;
    }
    return false;
}

// The hand on the menu that the click opens: a timer of the menu's own loop
// that walks it once it shows; the menu closes under the walk's keys.
class MenuWalk final : public wxTimer {
public:
    MenuWalk(wxWindow& owner, int id) : m_owner(owner), m_id(id) {
        m_owner.Bind(wxEVT_MENU_OPEN, &MenuWalk::OnOpen, this);
        m_owner.Bind(wxEVT_MENU_CLOSE, &MenuWalk::OnClose, this);
        Start(kPeriodMs);
    }
    ~MenuWalk() override {
        Stop();
        m_owner.Unbind(wxEVT_MENU_OPEN, &MenuWalk::OnOpen, this);
        m_owner.Unbind(wxEVT_MENU_CLOSE, &MenuWalk::OnClose, this);
    }
    MenuWalk(const MenuWalk&) = delete;
    MenuWalk& operator=(const MenuWalk&) = delete;

    bool Opened() const { return m_shown != nullptr; }
    bool Closed() const { return m_closed; }

    void Notify() override {
        if (m_shown != nullptr && !m_walked) Walk();
    }

private:
    static constexpr int kPeriodMs = 20;

    void OnOpen(wxMenuEvent& event) {
        // The menu itself, not a submenu the keys open.
        if (m_shown == nullptr && event.GetMenu() != nullptr &&
            event.GetMenu()->GetParent() == nullptr) {
            m_shown = event.GetMenu();
        }
        event.Skip();
    }
    void OnClose(wxMenuEvent& event) {
        if (m_shown != nullptr && event.GetMenu() == m_shown) m_closed = true;
        event.Skip();
    }

    // The keys, each taken by the menu before the next: the menu closes on
    // the last while its loop handles it.
    void Walk() {
        m_walked = true;
        std::vector<unsigned long> keys = KeysToMenuEntry(*m_shown, m_id);
        if (keys.empty()) {
            ADD_FAILURE() << "the menu has no enabled entry " << m_id;
            keys = {XK_Escape};
        }
        EXPECT_TRUE(KeysByHand(keys)) << "the display took no keys";
        if (m_closed) return;
        ADD_FAILURE() << "the menu stays open after its keys";
        KeysByHand({XK_Escape, XK_Escape, XK_Escape});
    }

    wxWindow& m_owner;
    int m_id;
    wxMenu* m_shown = nullptr;
    bool m_walked = false;
    bool m_closed = false;
};

}  // namespace

std::vector<unsigned long> KeysToMenuEntry(const wxMenu& menu, int id) {
    std::vector<unsigned long> keys{XK_Home};
    if (!WalkTo(menu, id, keys)) return {};
    keys.push_back(XK_Return);
    return keys;
}

void ChooseFromMenu(wxWindow& owner, const wxPoint& at, HandButton button, int id) {
    const MenuWalk walk(owner, id);
    // The click's handler shows the menu and runs its loop, in which the
    // walk chooses the entry, until it closes: once the application took
    // the click, the menu came and went, or none opened.
    ASSERT_TRUE(ClickByHand(at, button)) << "the display took no click";
    EXPECT_TRUE(walk.Opened()) << "no menu opened";
    EXPECT_TRUE(!walk.Opened() || walk.Closed()) << "the menu stays open after the click";
    Settle();
}

}  // namespace framedriver
